#include "frame_search.h"

#include "morse_code.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <map>

namespace vornak::listening {

namespace {

constexpr float kImpossible = -1e30f;
// Gaps between letters, in quarter dots so they scale with stepsPerDot: a
// letter gap of 3 dots and a word gap of 7, each with room for uneven keying.
// Anything between is neither: a letter slipped into a word gap must sit
// where its own letter gaps put it, not on the strongest noise nearby.
struct GapWindow {
    int FromQuarters;
    int ToQuarters;
};
constexpr std::array<GapWindow, 2> kGaps{{{10, 14}, {22, 36}}};
constexpr std::array<int, 2> kNominalGapDots{kLetterGapDots, kWordGapDots};
// The beacon keys by machine: a gap off its 3 or 7 dots costs this many
// nats for each square dot it is off (half a dot: 1 nat). Without it, deep
// in the noise a rival letter moved a little to sit on a noise peak costs
// nothing, and takes the margin of the letter keyed where it belongs; what
// keying jitter moves a gap by (a tenth of a dot) costs next to nothing.
constexpr double kGapOffCost = 4;

// A letter on the dot lattice: where its dots and dashes start, and how many
// dots it spans.
struct LetterShape {
    char Letter = 0;
    std::vector<int> DotsAt;
    std::vector<int> DashesAt;
    int Dots = 0;
};

LetterShape ShapeOf(char letter)
{
    LetterShape shape{letter, {}, {}, 0};
    for (const LetterMark& mark : MarksOf(letter)) {
        (mark.Dots == kDashDots ? shape.DashesAt : shape.DotsAt).push_back(mark.At);
        shape.Dots = mark.At + mark.Dots;
    }
    return shape;
}

// A gap of K steps, and what it costs.
struct GapShift {
    int K = 0;
    float Penalty = 0;
};

// Four floats the compiler keeps in one vector register.
using FourFloats = float __attribute__((vector_size(16)));

// out[t] = max(out[t], in[t - K] - Penalty) over the shifts (behind), or
// in[t + K] (ahead), for t in [low, high]. Tiles of out stay in registers
// over all shifts: shift by shift over the whole range, the loads and
// stores of out were most of the search's time.
void ShiftedMaxInto(const std::vector<float>& in, std::span<const GapShift> shifts, bool ahead, int low, int high, std::vector<float>& out)
{
    if (shifts.empty())
        return;
    const int n = static_cast<int>(in.size());
    const float* source = in.data();
    float* target = out.data();
    int nearest = n;
    int furthest = 0;
    for (const GapShift& shift : shifts) {
        nearest = std::min(nearest, shift.K);
        furthest = std::max(furthest, shift.K);
    }
    const int from = std::max({0, low, ahead ? 0 : nearest});
    const int to = std::min({n, high + 1, ahead ? n - nearest : n}); // past the last t any shift reaches
    // Where every shift stays inside `in`.
    const int inFrom = std::max(from, ahead ? 0 : furthest);
    const int inTo = std::min(to, ahead ? n - furthest : n);
    auto one = [&](int t) {
        float best = target[t];
        for (const GapShift& shift : shifts) {
            const int at = ahead ? t + shift.K : t - shift.K;
            if (at >= 0 && at < n)
                best = std::max(best, source[at] - shift.Penalty);
        }
        target[t] = best;
    };
    int t = from;
    for (; t < std::min(inFrom, to); ++t)
        one(t);
    constexpr int kVectors = 8; // of the 16 registers
    constexpr int kTile = 4 * kVectors;
    for (; t + kTile <= inTo; t += kTile) {
        FourFloats tile[kVectors];
        std::memcpy(tile, target + t, sizeof tile);
        for (const GapShift& shift : shifts) {
            const float* shifted = source + (ahead ? t + shift.K : t - shift.K);
            for (int j = 0; j < kVectors; ++j) {
                FourFloats value;
                std::memcpy(&value, shifted + 4 * j, sizeof value);
                value -= shift.Penalty;
                tile[j] = tile[j] < value ? value : tile[j]; // std::max, lane by lane
            }
        }
        std::memcpy(target + t, tile, sizeof tile);
    }
    for (; t < to; ++t)
        one(t);
}

// The greatest of a[t] + b[t] + c[t] over t < n (each sum added in that
// order) and the first t that reaches it. This scan over every letter at
// every start was most of the search's time as one running maximum, which
// waits on each comparison; a pyramid of the greater of each pair runs
// several to a step, and the first t reaching the top is found by walking
// down it, left wherever the left half reaches it.
class BestOfSums {
public:
    float Best(const float* a, const float* b, const float* c, std::size_t n)
    {
        if (n == 0)
            return kImpossible;
        Level(0, n);
        float* sums = levels_[0].data();
        for (std::size_t t = 0; t < n; ++t)
            sums[t] = a[t] + b[t] + c[t];
        used_ = 1;
        for (std::size_t size = n; size > 1; size = (size + 1) / 2, ++used_) {
            const float* below = levels_[used_ - 1].data();
            float* above = Level(used_, (size + 1) / 2);
            const std::size_t pairs = size / 2;
            for (std::size_t t = 0; t < pairs; ++t)
                above[t] = std::max(below[2 * t], below[2 * t + 1]);
            if (size % 2 != 0)
                above[pairs] = below[size - 1];
        }
        return levels_[used_ - 1][0];
    }
    // The first t whose sum is what Best just returned.
    std::size_t First() const
    {
        const float best = levels_[used_ - 1][0];
        std::size_t at = 0;
        for (std::size_t level = used_ - 1; level > 0; --level)
            at = levels_[level - 1][2 * at] == best ? 2 * at : 2 * at + 1;
        return at;
    }

private:
    // Level `level`, holding at least `size` values; kept between calls so
    // that the search allocates once.
    float* Level(std::size_t level, std::size_t size)
    {
        if (levels_.size() <= level)
            levels_.resize(level + 1);
        if (levels_[level].size() < size)
            levels_[level].resize(size);
        return levels_[level].data();
    }

    std::vector<std::vector<float>> levels_;
    std::size_t used_ = 0;
};

} // namespace

std::vector<float> DashEvidence(std::span<const float> dots, int stepsPerDot)
{
    const std::size_t steps = dots.size();
    const auto grid = static_cast<std::size_t>(stepsPerDot);
    std::vector<float> dashes(steps);
    for (std::size_t t = 0; t < steps; ++t)
        dashes[t] = dots[t] + (t + grid < steps ? dots[t + grid] : 0.0f) + (t + 2 * grid < steps ? dots[t + 2 * grid] : 0.0f);
    return dashes;
}

std::vector<float> LetMarksSlip(std::span<const float> evidence, int stepsPerDot)
{
    std::vector<float> slipped(evidence.begin(), evidence.end());
    const int reach = stepsPerDot / 4;
    const auto steps = static_cast<int>(evidence.size());
    for (int shift = -reach; shift <= reach; ++shift) {
        if (shift == 0)
            continue;
        const double dots = static_cast<double>(shift) / stepsPerDot;
        const auto cost = static_cast<float>(kMarkSlipCost * dots * dots);
        for (int t = std::max(0, -shift); t < steps && t + shift < steps; ++t)
            slipped[static_cast<std::size_t>(t)] =
                std::max(slipped[static_cast<std::size_t>(t)], evidence[static_cast<std::size_t>(t + shift)] - cost);
    }
    return slipped;
}

FrameReading SearchFrame(std::span<const float> evidence, std::span<const float> dashes, int stepsPerDot, std::span<const GrammarSlot> positions)
{
    FrameReading reading;
    const std::size_t count = positions.size();
    const auto steps = static_cast<int>(evidence.size());
    if (count == 0 || steps == 0)
        return reading;

    // Every letter the grammar uses, with its score at every start step.
    std::array<int, 128> index{};
    index.fill(-1);
    std::vector<LetterShape> shapes;
    for (const GrammarSlot& slot : positions)
        for (std::string_view letters : {slot.Letters, slot.Rivals})
            for (char c : letters)
                if (index[static_cast<unsigned char>(c)] < 0) {
                index[static_cast<unsigned char>(c)] = static_cast<int>(shapes.size());
                shapes.push_back(ShapeOf(c));
            }
    // Summed mark by mark over all starts at once (the same order at each
    // start as mark after mark), which the compiler vectorises.
    std::vector<std::vector<float>> score(shapes.size(), std::vector<float>(evidence.size(), kImpossible));
    for (std::size_t l = 0; l < shapes.size(); ++l) {
        const int starts = steps - shapes[l].Dots * stepsPerDot + 1;
        if (starts <= 0)
            continue;
        float* sum = score[l].data();
        std::fill(sum, sum + starts, 0.0f);
        auto add = [&](std::span<const float> marks, int dot) {
            const float* mark = marks.data() + dot * stepsPerDot;
            for (int t = 0; t < starts; ++t)
                sum[t] += mark[t];
        };
        for (int dot : shapes[l].DotsAt)
            add(evidence, dot);
        for (int dash : shapes[l].DashesAt)
            add(dashes, dash);
    }
    auto spanOf = [&](int l) { return shapes[static_cast<std::size_t>(l)].Dots * stepsPerDot; };
    // What each position may hold, by span: the best of its letters of each
    // span at every start. A reading's score grows with its letter's score,
    // float sums included, so the passes below weigh each span once, not
    // each letter (24 letters, 10 spans).
    struct SpanBest {
        int Span = 0;
        std::vector<float> Scores;
    };
    std::vector<std::vector<SpanBest>> spanSets;
    std::vector<std::size_t> spanSetOf(count);
    std::map<std::string_view, std::size_t> spanSetOfLetters;
    for (std::size_t i = 0; i < count; ++i) {
        const auto [known, added] = spanSetOfLetters.try_emplace(positions[i].Letters, spanSets.size());
        spanSetOf[i] = known->second;
        if (!added)
            continue;
        std::vector<SpanBest>& set = spanSets.emplace_back();
        for (char c : positions[i].Letters) {
            const auto l = static_cast<std::size_t>(index[static_cast<unsigned char>(c)]);
            const int span = spanOf(static_cast<int>(l));
            auto same = std::find_if(set.begin(), set.end(), [&](const SpanBest& b) { return b.Span == span; });
            if (same == set.end()) {
                set.push_back({span, score[l]});
                continue;
            }
            for (std::size_t t = 0; t < score[l].size(); ++t)
                same->Scores[t] = std::max(same->Scores[t], score[l][t]);
        }
    }
    auto quarters = [&](int q) { return (q * stepsPerDot + 2) / 4; };
    // out[t] = max over both gap windows behind (or ahead of) t, the one
    // the layout does not expect there penalised; `out` holds kImpossible.
    std::array<std::vector<GapShift>, 2> gapShifts; // after a letter gap, after a word gap
    for (bool wordGap : {false, true})
        for (std::size_t g = 0; g < kGaps.size(); ++g) {
            const double layout = (g == 1) != wordGap ? kLayoutPenalty : 0.0;
            for (int k = quarters(kGaps[g].FromQuarters); k <= quarters(kGaps[g].ToQuarters) && k < steps + 1; ++k) {
                const double off = static_cast<double>(k) / stepsPerDot - kNominalGapDots[g];
                gapShifts[wordGap ? 1 : 0].push_back({k, static_cast<float>(layout + kGapOffCost * off * off)});
            }
        }
    auto gapMax = [&](const std::vector<float>& in, bool ahead, bool wordGap, int low, int high, std::vector<float>& out) {
        ShiftedMaxInto(in, gapShifts[wordGap ? 1 : 0], ahead, low, high, out);
    };
    const std::size_t width = evidence.size() + 1; // end steps run to `steps`

    // Forward: best score of positions before i with position i starting at t.
    std::vector<std::vector<float>> forward(count, std::vector<float>(width, kImpossible));
    std::fill(forward[0].begin(), forward[0].end(), 0.0f);
    // Where each position can start at all: a reading reaches later
    // positions only later, and the loops skip what no reading reaches.
    auto firstPossible = [](const std::vector<float>& values) {
        const auto it = std::find_if(values.begin(), values.end(), [](float v) { return v > kImpossible / 2; });
        return static_cast<int>(it - values.begin());
    };
    std::vector<int> earliest(count, 0);
    // ... and where each can end at the latest: what follows it must still
    // fit, at its shortest letters and gaps.
    std::vector<int> shortest(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        shortest[i] = std::numeric_limits<int>::max();
        for (char c : positions[i].Letters)
            shortest[i] = std::min(shortest[i], spanOf(index[static_cast<unsigned char>(c)]));
    }
    int shortestGap = quarters(kGaps[0].FromQuarters);
    for (const GapWindow& gap : kGaps)
        shortestGap = std::min(shortestGap, quarters(gap.FromQuarters));
    std::vector<int> lastEnd(count, steps);
    for (std::size_t i = count - 1; i > 0; --i)
        lastEnd[i - 1] = lastEnd[i] - shortest[i] - shortestGap;
    std::vector<float> ends(width);
    for (std::size_t i = 0; i + 1 < count; ++i) {
        std::fill(ends.begin(), ends.end(), kImpossible);
        earliest[i] = firstPossible(forward[i]);
        for (const SpanBest& letters : spanSets[spanSetOf[i]]) {
            const int span = letters.Span;
            for (int t = earliest[i]; t + span <= lastEnd[i]; ++t) {
                const float s = forward[i][static_cast<std::size_t>(t)] + letters.Scores[static_cast<std::size_t>(t)];
                float& e = ends[static_cast<std::size_t>(t + span)];
                e = std::max(e, s);
            }
        }
        gapMax(ends, false, positions[i].WordGapAfter, earliest[i], lastEnd[i + 1] - shortest[i + 1], forward[i + 1]);
    }
    earliest[count - 1] = firstPossible(forward[count - 1]);

    // Backward: best score of positions after i given position i ends at u,
    // and (`from`) of position i and those after it given i starts at t.
    std::vector<std::vector<float>> after(count, std::vector<float>(width, kImpossible));
    std::fill(after[count - 1].begin(), after[count - 1].end(), 0.0f);
    std::vector<std::vector<float>> from(count, std::vector<float>(width, kImpossible));
    for (std::size_t i = count; i-- > 0;) {
        std::vector<float>& starts = from[i];
        for (const SpanBest& letters : spanSets[spanSetOf[i]]) {
            const int span = letters.Span;
            for (int t = earliest[i]; t + span <= lastEnd[i]; ++t) {
                const float s = letters.Scores[static_cast<std::size_t>(t)] + after[i][static_cast<std::size_t>(t + span)];
                float& b = starts[static_cast<std::size_t>(t)];
                b = std::max(b, s);
            }
        }
        if (i > 0)
            gapMax(starts, true, positions[i - 1].WordGapAfter, earliest[i - 1], lastEnd[i - 1], after[i - 1]);
    }
    // The best whole reading; the first position has nothing before it.
    const float whole = *std::max_element(from[0].begin(), from[0].end());

    // A position's own letters are searched only at starts some reading
    // through which comes within kUnweighedMargin of the best: the rest
    // cannot change a margin below it. Rivals from outside the grammar may
    // beat the best anywhere, and are searched everywhere.
    std::vector<std::pair<int, int>> near(count, {0, -1});
    if (whole > kImpossible / 2) {
        const float lowest = whole - static_cast<float>(kUnweighedMargin);
        for (std::size_t i = 0; i < count; ++i) {
            int first = -1;
            int last = -1;
            for (int t = earliest[i]; t < lastEnd[i]; ++t)
                if (forward[i][static_cast<std::size_t>(t)] + from[i][static_cast<std::size_t>(t)] >= lowest) {
                    first = first < 0 ? t : first;
                    last = t;
                }
            if (first >= 0)
                near[i] = {first, last};
        }
    }

    // Each position's best letter against its best rival, over whole readings.
    BestOfSums sums;
    // The best whole reading with letter l (span steps) at position i, and
    // (for its own letters, `own`) the step the letter starts at in the first such.
    auto bestStartOf = [&](std::size_t i, int l, int span, bool own) -> std::pair<float, std::size_t> {
        const int first = own ? near[i].first : earliest[i];
        const int to = std::min(lastEnd[i] - span, own ? near[i].second : lastEnd[i]); // the last start
        if (to < first)
            return {kImpossible, 0};
        const auto at = static_cast<std::size_t>(first);
        const float best = sums.Best(forward[i].data() + at, score[static_cast<std::size_t>(l)].data() + at,
                                     after[i].data() + at + static_cast<std::size_t>(span), static_cast<std::size_t>(to - first + 1));
        if (!(best > kImpossible))
            return {kImpossible, 0};
        return {best, own ? at + sums.First() : 0};
    };
    reading.Letters.assign(count, '?');
    reading.Margins.assign(count, 0.0);
    reading.Weakest.assign(count, 0.0);
    reading.Starts.assign(count, 0);
    reading.Score = kImpossible;
    for (std::size_t i = 0; i < count; ++i) {
        float best = kImpossible;
        float rival = kImpossible;
        std::size_t bestStart = 0;
        int bestSpan = 0;
        for (char c : positions[i].Letters) {
            const int l = index[static_cast<unsigned char>(c)];
            const int span = spanOf(l);
            const auto [letterBest, letterStart] = bestStartOf(i, l, span, true);
            if (letterBest > best) {
                rival = best;
                best = letterBest;
                reading.Letters[i] = c;
                bestStart = letterStart;
                bestSpan = span;
            } else {
                rival = std::max(rival, letterBest);
            }
        }
        const std::string_view letters = positions[i].Letters;
        for (char c : positions[i].Rivals) {
            if (letters.find(c) != std::string_view::npos)
                continue;
            const int l = index[static_cast<unsigned char>(c)];
            rival = std::max(rival, bestStartOf(i, l, spanOf(l), false).first);
        }
        reading.Margins[i] = rival > kImpossible ? double(best) - double(rival) : std::numeric_limits<double>::infinity();
        reading.Starts[i] = bestStart;
        if (best <= kImpossible / 2) {
            reading.Weakest[i] = kImpossible; // nothing fits here at all
        } else {
            const LetterShape& shape = shapes[static_cast<std::size_t>(index[static_cast<unsigned char>(reading.Letters[i])])];
            double weakest = 1e30;
            for (int dot : shape.DotsAt)
                weakest = std::min(weakest, double(evidence[bestStart + static_cast<std::size_t>(dot * stepsPerDot)]));
            for (int dash : shape.DashesAt)
                for (int k = 0; k < kDashDots; ++k)
                    weakest = std::min(weakest, double(evidence[bestStart + static_cast<std::size_t>((dash + k) * stepsPerDot)]));
            reading.Weakest[i] = weakest;
        }
        if (i == 0) {
            reading.Score = best;
            reading.FirstStep = bestStart;
        }
        if (i + 1 == count)
            reading.EndStep = bestStart + static_cast<std::size_t>(bestSpan);
    }
    return reading;
}

} // namespace vornak::listening
