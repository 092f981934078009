#include "window_placement.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace vornak::window {
namespace {

// One axis of a placement: where the main window starts and where and how
// long the second is, along x or along y.
struct Span {
    int MainStart;
    int SecondStart;
    int SecondLength;
    int Moved; // how far the main window moved
};

// The second after the main window (after = true) or before it along one
// axis, its length cut to what is left but not below `least`; the main
// window is pushed back only as far as needed. The second may still
// overlap the main window where even `least` does not fit beside it.
Span Along(int areaStart, int areaLength, int mainStart, int mainLength, int wanted, int least, bool after)
{
    const int room = areaLength - mainLength;
    const int length = std::clamp(room, std::min(least, wanted), wanted);
    const int areaEnd = areaStart + areaLength;
    int main = mainStart;
    int second = 0;
    if (length <= room) {
        if (after) {
            main = std::clamp(mainStart, areaStart, areaEnd - mainLength - length);
            second = main + mainLength;
        } else {
            main = std::clamp(mainStart, areaStart + length, areaEnd - mainLength);
            second = main - length;
        }
    } else if (after) {
        // At opposite edges, overlapping by as little as the area allows.
        main = areaStart;
        second = areaEnd - length;
    } else {
        main = areaEnd - mainLength;
        second = areaStart;
    }
    return {main, second, length, std::abs(main - mainStart)};
}

// A cross axis: the second beside the main window's start, kept on the area.
int Across(int areaStart, int areaLength, int mainStart, int length)
{
    return std::clamp(mainStart, areaStart, areaStart + areaLength - length);
}

} // namespace

PairPlacement PlaceBeside(const QRect& available, const QRect& main, QSize preferred, QSize minimum)
{
    const QSize wanted = preferred.boundedTo(available.size()).expandedTo(minimum.boundedTo(available.size()));
    const QSize least = minimum.boundedTo(wanted);

    struct Candidate {
        PairPlacement Placement;
        long long Overlap;
        int Moved;
    };
    std::array<Candidate, 4> candidates{};
    for (int i = 0; i < 4; ++i) {
        const bool sideways = i < 2;
        const bool after = i % 2 == 0;
        PairPlacement placement{main, {}};
        int moved = 0;
        if (sideways) {
            const Span span = Along(available.left(), available.width(), main.left(), main.width(), wanted.width(),
                                    least.width(), after);
            placement.Main.moveLeft(span.MainStart);
            const int height = wanted.height();
            placement.Second = QRect(span.SecondStart, Across(available.top(), available.height(), main.top(), height),
                                     span.SecondLength, height);
            moved = span.Moved;
        } else {
            const Span span = Along(available.top(), available.height(), main.top(), main.height(), wanted.height(),
                                    least.height(), after);
            placement.Main.moveTop(span.MainStart);
            const int width = wanted.width();
            placement.Second = QRect(Across(available.left(), available.width(), main.left(), width), span.SecondStart,
                                     width, span.SecondLength);
            moved = span.Moved;
        }
        const QRect shared = placement.Main.intersected(placement.Second);
        const long long overlap = shared.isEmpty() ? 0 : static_cast<long long>(shared.width()) * shared.height();
        candidates[static_cast<std::size_t>(i)] = {placement, overlap, moved};
    }
    // The least overlap; then the main window moved least; then beside
    // before below, and on the right before the left, as listed.
    const auto best = std::min_element(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.Overlap != b.Overlap ? a.Overlap < b.Overlap : a.Moved < b.Moved;
    });
    return best->Placement;
}

} // namespace vornak::window
