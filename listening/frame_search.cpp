#include "frame_search.h"

#include "morse_code.h"

#include <algorithm>
#include <array>
#include <deque>
#include <limits>

namespace vornak::listening {

namespace {

constexpr float kImpossible = -1e30f;
constexpr int kShortestGapDots = 2;
constexpr int kLongestGapDots = 10;

// A letter on the dot lattice: which dots are keyed, and how many dots it spans.
struct LetterShape {
    char Letter = 0;
    std::vector<int> KeyedDots;
    int Dots = 0;
};

LetterShape ShapeOf(char letter)
{
    LetterShape shape{letter, {}, 0};
    const std::string_view code = MorseCodeOf(letter);
    int at = 0;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (i > 0)
            ++at; // gap inside the letter
        const int length = code[i] == '-' ? kDashDots : 1;
        for (int k = 0; k < length; ++k)
            shape.KeyedDots.push_back(at + k);
        at += length;
    }
    shape.Dots = at;
    return shape;
}

// out[t] = max of in[t + from .. t + to] (clipped to the array), for all t.
void WindowMaxAhead(const std::vector<float>& in, int from, int to, std::vector<float>& out)
{
    const int n = static_cast<int>(in.size());
    out.assign(in.size(), kImpossible);
    std::deque<int> candidates; // indices with decreasing values
    int next = n - 1;
    for (int t = n - 1; t >= 0; --t) {
        // Bring in indices down to t + from.
        while (next >= t + from && next >= 0) {
            if (next < n) {
                while (!candidates.empty() && in[static_cast<std::size_t>(candidates.back())] <= in[static_cast<std::size_t>(next)])
                    candidates.pop_back();
                candidates.push_back(next);
            }
            --next;
        }
        while (!candidates.empty() && candidates.front() > t + to)
            candidates.pop_front();
        if (!candidates.empty())
            out[static_cast<std::size_t>(t)] = in[static_cast<std::size_t>(candidates.front())];
    }
}

// out[t] = max of in[t - to .. t - from], for all t.
void WindowMaxBehind(const std::vector<float>& in, int from, int to, std::vector<float>& out)
{
    const int n = static_cast<int>(in.size());
    out.assign(in.size(), kImpossible);
    std::deque<int> candidates;
    int next = 0;
    for (int t = 0; t < n; ++t) {
        while (next <= t - from) {
            while (!candidates.empty() && in[static_cast<std::size_t>(candidates.back())] <= in[static_cast<std::size_t>(next)])
                candidates.pop_back();
            candidates.push_back(next);
            ++next;
        }
        while (!candidates.empty() && candidates.front() < t - to)
            candidates.pop_front();
        if (!candidates.empty())
            out[static_cast<std::size_t>(t)] = in[static_cast<std::size_t>(candidates.front())];
    }
}

} // namespace

FrameReading SearchFrame(std::span<const float> evidence, int stepsPerDot, std::span<const GrammarSlot> positions)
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
    std::vector<std::vector<float>> score(shapes.size(), std::vector<float>(evidence.size(), kImpossible));
    for (std::size_t l = 0; l < shapes.size(); ++l) {
        const int span = shapes[l].Dots * stepsPerDot;
        for (int t = 0; t + span <= steps; ++t) {
            float sum = 0;
            for (int dot : shapes[l].KeyedDots)
                sum += evidence[static_cast<std::size_t>(t + dot * stepsPerDot)];
            score[l][static_cast<std::size_t>(t)] = sum;
        }
    }
    auto spanOf = [&](int l) { return shapes[static_cast<std::size_t>(l)].Dots * stepsPerDot; };
    const int gapFrom = kShortestGapDots * stepsPerDot;
    const int gapTo = kLongestGapDots * stepsPerDot;
    const std::size_t width = evidence.size() + 1; // end steps run to `steps`

    // Forward: best score of positions before i with position i starting at t.
    std::vector<std::vector<float>> forward(count, std::vector<float>(width, kImpossible));
    std::fill(forward[0].begin(), forward[0].end(), 0.0f);
    std::vector<float> ends(width);
    for (std::size_t i = 0; i + 1 < count; ++i) {
        std::fill(ends.begin(), ends.end(), kImpossible);
        for (char c : positions[i].Letters) {
            const int l = index[static_cast<unsigned char>(c)];
            const int span = spanOf(l);
            for (int t = 0; t + span <= steps; ++t) {
                const float s = forward[i][static_cast<std::size_t>(t)] + score[static_cast<std::size_t>(l)][static_cast<std::size_t>(t)];
                float& e = ends[static_cast<std::size_t>(t + span)];
                e = std::max(e, s);
            }
        }
        WindowMaxBehind(ends, gapFrom, gapTo, forward[i + 1]);
    }

    // Backward: best score of positions after i given position i ends at u.
    std::vector<std::vector<float>> after(count, std::vector<float>(width, kImpossible));
    std::fill(after[count - 1].begin(), after[count - 1].end(), 0.0f);
    std::vector<float> starts(width);
    for (std::size_t i = count - 1; i > 0; --i) {
        std::fill(starts.begin(), starts.end(), kImpossible);
        for (char c : positions[i].Letters) {
            const int l = index[static_cast<unsigned char>(c)];
            const int span = spanOf(l);
            for (int t = 0; t + span <= steps; ++t) {
                const float s = score[static_cast<std::size_t>(l)][static_cast<std::size_t>(t)] + after[i][static_cast<std::size_t>(t + span)];
                float& b = starts[static_cast<std::size_t>(t)];
                b = std::max(b, s);
            }
        }
        WindowMaxAhead(starts, gapFrom, gapTo, after[i - 1]);
    }

    // Each position's best letter against its best rival, over whole readings.
    reading.Letters.assign(count, '?');
    reading.Margins.assign(count, 0.0);
    reading.Score = kImpossible;
    for (std::size_t i = 0; i < count; ++i) {
        float best = kImpossible;
        float rival = kImpossible;
        std::size_t bestStart = 0;
        int bestSpan = 0;
        for (char c : positions[i].Letters) {
            const int l = index[static_cast<unsigned char>(c)];
            const int span = spanOf(l);
            float letterBest = kImpossible;
            std::size_t letterStart = 0;
            for (int t = 0; t + span <= steps; ++t) {
                const auto at = static_cast<std::size_t>(t);
                const float s = forward[i][at] + score[static_cast<std::size_t>(l)][at] + after[i][at + static_cast<std::size_t>(span)];
                if (s > letterBest) {
                    letterBest = s;
                    letterStart = at;
                }
            }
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
            const int span = spanOf(l);
            for (int t = 0; t + span <= steps; ++t) {
                const auto at = static_cast<std::size_t>(t);
                rival = std::max(rival, forward[i][at] + score[static_cast<std::size_t>(l)][at] + after[i][at + static_cast<std::size_t>(span)]);
            }
        }
        reading.Margins[i] = rival > kImpossible ? double(best) - double(rival) : std::numeric_limits<double>::infinity();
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
