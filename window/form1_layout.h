#pragma once

#include "twips.h"

#include <array>
#include <cstddef>

namespace vornak::window {

// Places of Form1's controls in twips, relative to their container, named for
// what each control shows.
inline constexpr TwipRect kClientArea{0, 0, 10215, 9765};
inline constexpr TwipRect kInputBoxPlace{120, 0, 9975, 1335};
inline constexpr TwipRect kTelemetryFramePlace{120, 1440, 9975, 3135};
inline constexpr TwipRect kRawLinePlace{120, 2760, 5775, 255};
inline constexpr TwipRect kFrameTimePlace{6840, 2640, 2775, 255};
inline constexpr TwipRect kChartBoxPlace{120, 4680, 9975, 4335};
inline constexpr TwipRect kChartPlace{120, 240, 9735, 3975}; // inside the chart box
inline constexpr TwipRect kLogPathPlace{120, 9240, 7575, 255};
// The counter is wider than 735 twips so that "#100 / 100" fits in the sans face.
inline constexpr TwipRect kCounterPlace{7920, 9240, 900, 285};
inline constexpr TwipRect kRecordScrollPlace{8880, 9240, 1215, 375};

// Channel rows inside the telemetry frame: channels 0-8 in the left column,
// 9-17 in the right.
inline constexpr int kRowsPerColumn = 9;
inline constexpr int kFirstRowTop = 360;
inline constexpr int kRowPitch = 240;

struct RowColumn {
    int OptionLeft;
    int NameLeft;
    int ValueLeft;
    int UnitLeft;
};

// The value boxes are 120 twips wider than first drawn, and the unit labels
// moved right by as much: "-61.10" and "65535" need that room in the sans face.
inline constexpr std::array<RowColumn, 2> kRowColumns{{
    {120, 480, 2040, 2760},
    {3480, 3840, 5400, 6120},
}};

inline constexpr int kOptionWidth = 255, kOptionHeight = 255;
inline constexpr int kNameWidth = 1455, kNameHeight = 255;
inline constexpr int kValueWidth = 615, kValueHeight = 285;
inline constexpr int kUnitWidth = 375, kUnitHeight = 255;

inline constexpr int kFlagLeft = 6840, kFlagWidth = 2895, kFlagHeight = 255;

// Point sizes of the layout's fonts.
inline constexpr double kWindowPoints = 9.75; // bold: the window's own face and the chart box caption
inline constexpr double kPlainPoints = 8.25;
inline constexpr double kInputBoxPoints = 9.0;
inline constexpr double kFrameTimePoints = 12.0;
inline constexpr double kMenuPoints = 9.0;

constexpr int RowTop(std::size_t channel)
{
    return kFirstRowTop + kRowPitch * static_cast<int>(channel % kRowsPerColumn);
}

constexpr const RowColumn& ColumnOf(std::size_t channel)
{
    return kRowColumns[channel / kRowsPerColumn];
}

constexpr TwipRect OptionPlace(std::size_t channel)
{
    return {ColumnOf(channel).OptionLeft, RowTop(channel), kOptionWidth, kOptionHeight};
}
constexpr TwipRect NamePlace(std::size_t channel)
{
    return {ColumnOf(channel).NameLeft, RowTop(channel), kNameWidth, kNameHeight};
}
constexpr TwipRect ValuePlace(std::size_t channel)
{
    return {ColumnOf(channel).ValueLeft, RowTop(channel), kValueWidth, kValueHeight};
}
constexpr TwipRect UnitPlace(std::size_t channel)
{
    return {ColumnOf(channel).UnitLeft, RowTop(channel), kUnitWidth, kUnitHeight};
}

constexpr TwipRect FlagPlace(int bit)
{
    return {kFlagLeft, kFirstRowTop + kRowPitch * bit, kFlagWidth, kFlagHeight};
}

} // namespace vornak::window
