#include "frame_posterior.h"

#include "log_sum.h"
#include "morse_code.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <utility>

namespace vornak::listening {

namespace {

// A letter on the dot lattice: its marks (start in dots, dash or not) and
// how many dots it spans.
struct LetterShape {
    char Letter = 0;
    std::vector<LetterMark> Marks;
    int Dots = 0;
};

// A mark's evidence with the mark free to sit a little off its place: the
// log of the prior-weighted sum over where it sits (past the grid's ends
// nothing sits).
std::vector<float> Slipped(const std::vector<float>& evidence, int stepsPerDot, double spreadDots)
{
    const int reach = std::max(0, stepsPerDot / 4);
    std::vector<float> prior;
    double total = 0;
    for (int s = -reach; s <= reach; ++s) {
        const double dots = static_cast<double>(s) / stepsPerDot;
        total += std::exp(-0.5 * dots * dots / (spreadDots * spreadDots));
    }
    for (int s = -reach; s <= reach; ++s) {
        const double dots = static_cast<double>(s) / stepsPerDot;
        prior.push_back(static_cast<float>(-0.5 * dots * dots / (spreadDots * spreadDots) - std::log(total)));
    }
    const auto steps = static_cast<int>(evidence.size());
    std::vector<float> top(evidence.size(), kNoWay);
    std::vector<float> sum(evidence.size(), 0.0f);
    for (int s = -reach; s <= reach; ++s) {
        const float p = prior[static_cast<std::size_t>(s + reach)];
        for (int t = std::max(0, -s); t < steps && t + s < steps; ++t)
            top[static_cast<std::size_t>(t)] = std::max(top[static_cast<std::size_t>(t)], evidence[static_cast<std::size_t>(t + s)] + p);
    }
    for (int s = -reach; s <= reach; ++s) {
        const float p = prior[static_cast<std::size_t>(s + reach)];
        for (int t = std::max(0, -s); t < steps && t + s < steps; ++t)
            sum[static_cast<std::size_t>(t)] += ExpOfNonPositive(evidence[static_cast<std::size_t>(t + s)] + p - top[static_cast<std::size_t>(t)]);
    }
    std::vector<float> slipped(evidence.size());
    for (std::size_t t = 0; t < slipped.size(); ++t)
        slipped[t] = LogOfSum(top[t], sum[t]);
    return slipped;
}

// A mark's evidence bounded in proportion to its length, so that a dash
// and the three dots that could fill its time are bounded alike.
std::vector<float> Clipped(std::span<const float> evidence, float most)
{
    std::vector<float> clipped(evidence.begin(), evidence.end());
    for (float& e : clipped)
        e = std::clamp(e, -most, most);
    return clipped;
}

// The probability of a gap of k steps between two letters: a letter gap or
// a word gap, as likely one as the other, each spread around its nominal
// length.
struct GapPrior {
    int First = 0;
    std::vector<double> Probability; // [k - First]
};

GapPrior MakeGapPrior(int stepsPerDot, const KeyingTiming& timing)
{
    const double g = stepsPerDot;
    const auto lowest = static_cast<int>(std::floor(2.25 * g));
    const auto highest = static_cast<int>(std::ceil(9.5 * g));
    GapPrior prior{lowest, std::vector<double>(static_cast<std::size_t>(highest - lowest + 1), 0.0)};
    auto add = [&](double nominalDots, double spreadDots, double from, double to) {
        std::vector<double> shape(prior.Probability.size(), 0.0);
        double total = 0;
        for (int k = lowest; k <= highest; ++k) {
            const double dots = k / g;
            if (dots < from || dots > to)
                continue;
            const double off = (dots - nominalDots) / spreadDots;
            shape[static_cast<std::size_t>(k - lowest)] = std::exp(-0.5 * off * off);
            total += shape[static_cast<std::size_t>(k - lowest)];
        }
        for (std::size_t k = 0; k < shape.size(); ++k)
            prior.Probability[k] += 0.5 * shape[k] / total;
    };
    add(kLetterGapDots, timing.LetterGapSpreadDots, 2.25, 4.5);
    add(kWordGapDots, timing.WordGapSpreadDots, 5.0, 9.5);
    return prior;
}

// What a position may hold, letters of one span together: at each start,
// the log of the prior-weighted sum of their likelihood ratios (for the
// sums over readings) and of the largest (for the best reading).
struct SpanSum {
    int Span = 0; // steps
    std::vector<float> LogSum;
    std::vector<float> LogBest;
};

// Readings whose every placement of a position lies this many nats under
// the best reading's add nothing a decision could feel, and are skipped.
constexpr float kBeamNats = 40;

class Lattice {
public:
    Lattice(const MarkEvidence& evidence, std::span<const FramePosition> positions, const KeyingTiming& timing)
        : g_(evidence.StepsPerDot), steps_(static_cast<int>(evidence.Dot.size())), gaps_(MakeGapPrior(evidence.StepsPerDot, timing))
    {
        const float most = evidence.MostPerDot;
        const std::vector<float> dots = Slipped(Clipped(evidence.Dot, most), g_, timing.SlipSpreadDots);
        const std::vector<float> dashes = Slipped(Clipped(evidence.Dash, most * kDashDots), g_, timing.SlipSpreadDots);
        index_.fill(-1);
        for (const FramePosition& position : positions)
            for (char c : position.Letters)
                if (index_[static_cast<unsigned char>(c)] < 0) {
                    index_[static_cast<unsigned char>(c)] = static_cast<int>(shapes_.size());
                    LetterShape shape{c, MarksOf(c), LetterDots(c)};
                    logScores_.push_back(LetterScores(shape, dots, dashes));
                    shapes_.push_back(std::move(shape));
                }
        for (const double p : gaps_.Probability)
            logGaps_.push_back(p > 0 ? static_cast<float>(std::log(p)) : kNoWay);
    }

    int Steps() const { return steps_; }
    int StepsPerDot() const { return g_; }
    const std::vector<float>& LogGaps() const { return logGaps_; }
    int FirstGap() const { return gaps_.First; }
    const LetterShape& Shape(char c) const { return shapes_[Index(c)]; }
    int Span(char c) const { return Shape(c).Dots * g_; }
    // The log-likelihood ratio of the letter starting at each step (kNoWay
    // where it does not fit before the grid ends).
    const std::vector<float>& LogScore(char c) const { return logScores_[Index(c)]; }

    static double Prior(const FramePosition& position, char c)
    {
        const auto count = static_cast<double>(position.Letters.size());
        if (position.Expected == 0)
            return 1.0 / count;
        return c == position.Expected ? 1.0 - kUnexpectedLetterPrior : kUnexpectedLetterPrior / std::max(1.0, count - 1);
    }

    // The span sums of a position, or of only `only` there.
    std::vector<SpanSum> Sums(const FramePosition& position, char only = 0) const
    {
        std::vector<SpanSum> sums;
        if (only != 0) {
            const auto logPrior = static_cast<float>(std::log(Prior(position, only)));
            SpanSum& sole = sums.emplace_back(SpanSum{Span(only), LogScore(only), {}});
            for (float& v : sole.LogSum)
                v += logPrior;
            sole.LogBest = sole.LogSum;
            return sums;
        }
        const auto steps = static_cast<std::size_t>(steps_);
        // A position expecting one letter weighs the rest at one small prior
        // each: their sums, at a prior of 1, are shared by every such
        // position, and the expected letter is added on top with what its
        // prior has beyond theirs.
        if (position.Expected != 0) {
            const std::vector<SpanSum>& rest = Unweighted(position.Letters);
            const auto logOther = static_cast<float>(std::log(Prior(position, position.Expected == position.Letters[0] ? position.Letters[1] : position.Letters[0])));
            const auto logExpected = static_cast<float>(std::log(Prior(position, position.Expected) - std::exp(static_cast<double>(logOther))));
            const int expectedSpan = Span(position.Expected);
            const std::vector<float>& expected = LogScore(position.Expected);
            for (const SpanSum& group : rest) {
                SpanSum& mine = sums.emplace_back(SpanSum{group.Span, group.LogSum, group.LogBest});
                for (std::size_t t = 0; t < steps; ++t) {
                    mine.LogSum[t] += logOther;
                    mine.LogBest[t] += logOther;
                }
                if (group.Span != expectedSpan)
                    continue;
                for (std::size_t t = 0; t < steps; ++t) {
                    const float own = expected[t] + logExpected;
                    const float top = std::max(own, mine.LogSum[t]);
                    mine.LogSum[t] = LogOfSum(SafeTop(top), ExpOfNonPositive(own - SafeTop(top)) + ExpOfNonPositive(mine.LogSum[t] - SafeTop(top)));
                    mine.LogBest[t] = std::max(mine.LogBest[t], own);
                }
            }
            return sums;
        }
        return WeightedSums(position.Letters, [&](char c) { return std::log(Prior(position, c)); });
    }

private:
    std::size_t Index(char c) const { return static_cast<std::size_t>(index_[static_cast<unsigned char>(c)]); }

    // The letters' sums at a prior of 1 each, made once for each set.
    const std::vector<SpanSum>& Unweighted(std::string_view letters) const
    {
        auto [it, added] = unweighted_.try_emplace(letters);
        if (added)
            it->second = WeightedSums(letters, [](char) { return 0.0; });
        return it->second;
    }

    template <typename LogPrior>
    std::vector<SpanSum> WeightedSums(std::string_view letters, LogPrior logPriorOf) const
    {
        std::vector<SpanSum> sums;
        const auto steps = static_cast<std::size_t>(steps_);
        for (char c : letters) {
            const int span = Span(c);
            if (std::find_if(sums.begin(), sums.end(), [&](const SpanSum& s) { return s.Span == span; }) == sums.end())
                sums.push_back({span, std::vector<float>(steps, kNoWay), std::vector<float>(steps, kNoWay)});
        }
        std::vector<float> sum(steps);
        for (SpanSum& group : sums) {
            std::fill(sum.begin(), sum.end(), 0.0f);
            std::vector<float>& top = group.LogBest;
            for (int pass = 0; pass < 2; ++pass)
                for (char c : letters) {
                    if (Span(c) != group.Span)
                        continue;
                    const auto logPrior = static_cast<float>(logPriorOf(c));
                    const float* score = LogScore(c).data();
                    if (pass == 0)
                        for (std::size_t t = 0; t < steps; ++t)
                            top[t] = std::max(top[t], score[t] + logPrior);
                    else
                        for (std::size_t t = 0; t < steps; ++t)
                            sum[t] += ExpOfNonPositive(score[t] + logPrior - SafeTop(top[t]));
                }
            for (std::size_t t = 0; t < steps; ++t)
                group.LogSum[t] = LogOfSum(SafeTop(top[t]), sum[t]);
        }
        return sums;
    }

    std::vector<float> LetterScores(const LetterShape& shape, const std::vector<float>& dots, const std::vector<float>& dashes) const
    {
        std::vector<float> score(static_cast<std::size_t>(steps_), kNoWay);
        const int starts = steps_ - shape.Dots * g_ + 1;
        if (starts <= 0)
            return score;
        std::fill(score.begin(), score.begin() + starts, 0.0f);
        for (const LetterMark& mark : shape.Marks) {
            const float* evidence = (mark.Dots == kDashDots ? dashes : dots).data() + mark.At * g_;
            for (int t = 0; t < starts; ++t)
                score[static_cast<std::size_t>(t)] += evidence[t];
        }
        return score;
    }

    int g_;
    int steps_;
    GapPrior gaps_;
    std::vector<float> logGaps_;
    std::array<int, 128> index_{};
    std::vector<LetterShape> shapes_;
    std::vector<std::vector<float>> logScores_;
    mutable std::map<std::string_view, std::vector<SpanSum>> unweighted_;
};

// Each position's span sums; positions that may hold the same share them.
using PositionSums = std::vector<const std::vector<SpanSum>*>;

// The steps each position may start at.
struct Beam {
    std::vector<int> Low;
    std::vector<int> High; // inclusive
};

// Log-values along the grid, each stored less its position's largest, so
// that floats hold them to a hundredth of a nat however loud the signal.
struct Scaled {
    std::vector<std::vector<float>> Values;
    std::vector<double> Offset; // what was taken off each position's values
};

// One step of a pass, combining terms a[t] + b[t] (or + a constant) into
// out at t + shift, as a maximum (the best reading) or a log-sum (all of
// them). The sums take the maximum first, then the exponentials of what
// lies under it, so that no term overflows.
class Combiner {
public:
    Combiner(bool best, std::size_t size) : best_(best), top_(size), sum_(size) {}

    void Start(int low, int high)
    {
        low_ = std::max(0, low);
        high_ = std::min(static_cast<int>(top_.size()) - 1, high);
        for (int t = low_; t <= high_; ++t) {
            top_[static_cast<std::size_t>(t)] = kNoWay;
            sum_[static_cast<std::size_t>(t)] = 0.0f;
        }
        terms_.clear();
    }
    // out[u] gets a[u - shift] + b[u - shift] for source indices in [from, to].
    void AddTerm(const float* a, const float* b, float constant, int shift, int from, int to)
    {
        from = std::max(from, low_ - shift);
        to = std::min(to, high_ - shift);
        if (to < from)
            return;
        terms_.push_back({a, b, constant, shift, from, to});
        float* top = top_.data() + shift;
        if (b != nullptr) {
            for (int t = from; t <= to; ++t)
                top[t] = std::max(top[t], a[t] + b[t]);
        } else {
            for (int t = from; t <= to; ++t)
                top[t] = std::max(top[t], a[t] + constant);
        }
    }
    // Writes the combined values into out over [low, high].
    void Finish(float* out)
    {
        if (best_) {
            for (int t = low_; t <= high_; ++t)
                out[t] = top_[static_cast<std::size_t>(t)];
            return;
        }
        for (int t = low_; t <= high_; ++t)
            top_[static_cast<std::size_t>(t)] = SafeTop(top_[static_cast<std::size_t>(t)]);
        for (const Term& term : terms_) {
            const float* top = top_.data() + term.Shift;
            float* sum = sum_.data() + term.Shift;
            if (term.B != nullptr) {
                for (int t = term.From; t <= term.To; ++t)
                    sum[t] += ExpOfNonPositive(term.A[t] + term.B[t] - top[t]);
            } else {
                for (int t = term.From; t <= term.To; ++t)
                    sum[t] += ExpOfNonPositive(term.A[t] + term.Constant - top[t]);
            }
        }
        for (int t = low_; t <= high_; ++t)
            out[t] = LogOfSum(top_[static_cast<std::size_t>(t)], sum_[static_cast<std::size_t>(t)]);
    }

private:
    struct Term {
        const float* A;
        const float* B;
        float Constant;
        int Shift;
        int From;
        int To;
    };
    bool best_;
    std::vector<float> top_;
    std::vector<float> sum_;
    std::vector<Term> terms_;
    int low_ = 0;
    int high_ = -1;
};

int ShortestSpan(const std::vector<SpanSum>& sums)
{
    int shortest = std::numeric_limits<int>::max();
    for (const SpanSum& s : sums)
        shortest = std::min(shortest, s.Span);
    return shortest;
}

int LongestSpan(const std::vector<SpanSum>& sums)
{
    int longest = 0;
    for (const SpanSum& s : sums)
        longest = std::max(longest, s.Span);
    return longest;
}

// Takes each position's largest off its values (a position nothing
// reaches keeps them as they are, all impossible).
double Rescale(std::vector<float>& values)
{
    const float top = *std::max_element(values.begin(), values.end());
    if (top == kNoWay)
        return 0;
    for (float& v : values)
        v -= top;
    return top;
}

// A pass over the positions, forward or backward: the best reading (max)
// or the sum over all (log-sum). Forward: Values[i][t] covers the
// positions before i, with i starting at t. Backward: Values[i][t] covers
// i and those after it, with i starting at t; `ends` then receives, for
// each i, the positions after it given that it ends at e. Only starts
// inside `beam` (every start without one).
Scaled Pass(const Lattice& lattice, const PositionSums& sums, const Beam* beam, bool forward, bool best,
            std::vector<std::vector<float>>* ends = nullptr)
{
    const int steps = lattice.Steps();
    const std::size_t count = sums.size();
    const std::vector<float>& logGaps = lattice.LogGaps();
    const int firstGap = lattice.FirstGap();
    const int lastGap = firstGap + static_cast<int>(logGaps.size()) - 1;
    auto low = [&](std::size_t i) { return beam ? beam->Low[i] : 0; };
    auto high = [&](std::size_t i) { return beam ? beam->High[i] : steps - 1; };
    auto letters = [&](const SpanSum& s) -> const std::vector<float>& { return best ? s.LogBest : s.LogSum; };
    Scaled out{std::vector<std::vector<float>>(count, std::vector<float>(static_cast<std::size_t>(steps), kNoWay)),
               std::vector<double>(count, 0.0)};
    std::vector<float> edge(static_cast<std::size_t>(steps) + 1, kNoWay);
    Combiner combine(best, static_cast<std::size_t>(steps) + 1);
    if (forward) {
        // Any start as likely as any other.
        for (int t = low(0); t <= high(0); ++t)
            out.Values[0][static_cast<std::size_t>(t)] = 0.0f;
        out.Offset[0] = -std::log(static_cast<double>(std::max(steps, 1)));
        for (std::size_t i = 0; i + 1 < count; ++i) {
            // Where position i ends.
            std::fill(edge.begin(), edge.end(), kNoWay);
            combine.Start(low(i) + ShortestSpan(*sums[i]), high(i) + LongestSpan(*sums[i]));
            for (const SpanSum& s : *sums[i])
                combine.AddTerm(out.Values[i].data(), letters(s).data(), 0.0f, s.Span, low(i), std::min(high(i), steps - s.Span));
            combine.Finish(edge.data());
            // Where position i + 1 starts.
            combine.Start(low(i + 1), high(i + 1));
            for (int k = firstGap; k <= lastGap; ++k)
                combine.AddTerm(edge.data(), nullptr, logGaps[static_cast<std::size_t>(k - firstGap)], k, 0, steps);
            combine.Finish(out.Values[i + 1].data());
            out.Offset[i + 1] = out.Offset[i] + Rescale(out.Values[i + 1]);
        }
        return out;
    }
    std::fill(edge.begin(), edge.end(), 0.0f); // after the last position: any end
    for (std::size_t i = count; i-- > 0;) {
        if (ends != nullptr)
            (*ends)[i] = edge;
        combine.Start(low(i), high(i));
        for (const SpanSum& s : *sums[i])
            combine.AddTerm(letters(s).data(), edge.data() + s.Span, 0.0f, 0, low(i), std::min(high(i), steps - s.Span));
        combine.Finish(out.Values[i].data());
        out.Offset[i] = (i + 1 < count ? out.Offset[i + 1] : 0.0) + Rescale(out.Values[i]);
        if (i == 0)
            break;
        // edge[e]: positions i onward, given that i - 1 ends at e.
        std::fill(edge.begin(), edge.end(), kNoWay);
        combine.Start(low(i - 1) + ShortestSpan(*sums[i - 1]), high(i - 1) + LongestSpan(*sums[i - 1]));
        for (int k = firstGap; k <= lastGap; ++k)
            combine.AddTerm(out.Values[i].data(), nullptr, logGaps[static_cast<std::size_t>(k - firstGap)], -k, k, steps - 1);
        combine.Finish(edge.data());
    }
    return out;
}

// The best reading through each position's start at each step (max-sum,
// forward and backward), and from it the beam; empty when nothing fits.
std::optional<Beam> FindBeam(const Lattice& lattice, const PositionSums& sums)
{
    const int steps = lattice.Steps();
    const std::size_t count = sums.size();
    const Scaled forward = Pass(lattice, sums, nullptr, true, true);
    const Scaled backward = Pass(lattice, sums, nullptr, false, true);
    // Through position 0 every reading passes: its best is the best of all.
    double best = -std::numeric_limits<double>::infinity();
    for (int t = 0; t < steps; ++t)
        best = std::max(best, static_cast<double>(forward.Values[0][static_cast<std::size_t>(t)]) + forward.Offset[0] +
                                  static_cast<double>(backward.Values[0][static_cast<std::size_t>(t)]) + backward.Offset[0]);
    if (!std::isfinite(best))
        return std::nullopt;
    Beam beam{std::vector<int>(count, 0), std::vector<int>(count, -1)};
    for (std::size_t i = 0; i < count; ++i) {
        const double floor = best - kBeamNats - forward.Offset[i] - backward.Offset[i];
        for (int t = 0; t < steps; ++t) {
            const double through = static_cast<double>(forward.Values[i][static_cast<std::size_t>(t)]) +
                                   static_cast<double>(backward.Values[i][static_cast<std::size_t>(t)]);
            if (through >= floor) {
                beam.Low[i] = beam.High[i] < 0 ? t : beam.Low[i];
                beam.High[i] = t;
            }
        }
        if (beam.High[i] < 0)
            return std::nullopt;
    }
    return beam;
}

// The log of the sum over readings: through position 0, where every reading passes.
double LogEvidenceOf(const Scaled& forward, const Scaled& backward)
{
    float top = kNoWay;
    const std::vector<float>& f = forward.Values[0];
    const std::vector<float>& b = backward.Values[0];
    for (std::size_t t = 0; t < f.size(); ++t)
        top = std::max(top, f[t] + b[t]);
    if (top == kNoWay)
        return -std::numeric_limits<double>::infinity();
    double sum = 0;
    for (std::size_t t = 0; t < f.size(); ++t)
        sum += ExpOfNonPositive(f[t] + b[t] - top);
    return static_cast<double>(top) + std::log(sum) + forward.Offset[0] + backward.Offset[0];
}

} // namespace

FramePosterior ReadFramePosterior(const MarkEvidence& evidence, std::span<const FramePosition> positions, const KeyingTiming& timing)
{
    FramePosterior result;
    const std::size_t count = positions.size();
    if (count == 0 || evidence.Dot.empty() || evidence.Dash.size() != evidence.Dot.size())
        return result;
    const Lattice lattice(evidence, positions, timing);
    const auto steps = static_cast<std::size_t>(lattice.Steps());

    // Positions of the same kind share their sums.
    std::map<std::pair<std::string_view, char>, std::size_t> known;
    std::vector<std::vector<SpanSum>> shared;
    shared.reserve(count);
    PositionSums sums(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto key = std::make_pair(positions[i].Letters, positions[i].Expected);
        auto [it, added] = known.try_emplace(key, shared.size());
        if (added)
            shared.push_back(lattice.Sums(positions[i]));
        sums[i] = &shared[it->second];
    }
    const std::optional<Beam> beam = FindBeam(lattice, sums);
    if (!beam)
        return result;
    std::vector<std::vector<float>> after(count);
    const Scaled forward = Pass(lattice, sums, &*beam, true, false);
    const Scaled backward = Pass(lattice, sums, &*beam, false, false, &after);
    const double logEvidence = LogEvidenceOf(forward, backward);
    if (!std::isfinite(logEvidence))
        return result;

    result.Fits = true;
    result.LogEvidence = logEvidence;
    result.Best.assign(count, '?');
    result.BestProbability.assign(count, 0.0);
    result.Runner.assign(count, '?');
    result.RunnerProbability.assign(count, 0.0);
    result.StartStep.assign(count, 0.0);
    result.EndStep.assign(count, 0.0);
    std::vector<double> keyDown(steps + 1, 0.0); // differences: a mark adds at its start, takes off at its end
    std::vector<float> weights(steps);
    const int g = lattice.StepsPerDot();
    for (std::size_t i = 0; i < count; ++i) {
        // The posterior of each letter at each start, less the position's
        // total (alpha * from), which every reading through it shares.
        const auto offset = static_cast<float>(logEvidence - forward.Offset[i] - (i + 1 < count ? backward.Offset[i + 1] : 0.0));
        const float* alpha = forward.Values[i].data();
        const float* rest = after[i].data();
        const int low = beam->Low[i];
        double bestWeight = -1;
        double runnerWeight = -1;
        double total = 0;
        double start = 0;
        double end = 0;
        for (char c : positions[i].Letters) {
            const float* score = lattice.LogScore(c).data();
            const int span = lattice.Span(c);
            const auto logPrior = static_cast<float>(std::log(Lattice::Prior(positions[i], c)));
            const int high = std::min(beam->High[i], static_cast<int>(steps) - span);
            double weight = 0;
            for (int t = low; t <= high; ++t) {
                const float w = ExpOfNonPositive(std::min(0.0f, alpha[t] + logPrior + score[t] + rest[t + span] - offset));
                weights[static_cast<std::size_t>(t)] = w;
                weight += w;
            }
            if (weight <= 0)
                continue;
            const LetterShape& shape = lattice.Shape(c);
            for (int t = low; t <= high; ++t) {
                const double w = weights[static_cast<std::size_t>(t)];
                if (w == 0)
                    continue;
                start += w * t;
                end += w * (t + span);
                for (const LetterMark& mark : shape.Marks) {
                    const auto on = static_cast<std::size_t>(t + mark.At * g);
                    keyDown[on] += w;
                    keyDown[std::min(steps, on + static_cast<std::size_t>(mark.Dots * g))] -= w;
                }
            }
            total += weight;
            if (weight > bestWeight) {
                runnerWeight = bestWeight;
                result.Runner[i] = result.Best[i];
                bestWeight = weight;
                result.Best[i] = c;
            } else if (weight > runnerWeight) {
                runnerWeight = weight;
                result.Runner[i] = c;
            }
        }
        if (total > 0) {
            result.BestProbability[i] = std::clamp(bestWeight / total, 0.0, 1.0);
            result.RunnerProbability[i] = std::clamp(runnerWeight / total, 0.0, 1.0);
            result.StartStep[i] = start / total;
            result.EndStep[i] = end / total;
        }
    }
    result.KeyDown.resize(steps);
    double running = 0;
    for (std::size_t t = 0; t < steps; ++t) {
        running += keyDown[t];
        result.KeyDown[t] = static_cast<float>(std::clamp(running, 0.0, 1.0));
    }

    // The best letters as one reading: its own sum over where they lie,
    // against the sum over everything.
    std::vector<std::vector<SpanSum>> own(count);
    PositionSums only(count);
    for (std::size_t i = 0; i < count; ++i) {
        own[i] = lattice.Sums(positions[i], result.Best[i]);
        only[i] = &own[i];
    }
    const double readingEvidence = LogEvidenceOf(Pass(lattice, only, &*beam, true, false), Pass(lattice, only, &*beam, false, false));
    result.ReadingProbability = std::isfinite(readingEvidence) ? std::min(1.0, std::exp(readingEvidence - logEvidence)) : 0.0;
    return result;
}

} // namespace vornak::listening
