#pragma once

#include "decoding/channel_table.h"

#include <QLocale>
#include <QString>

namespace vornak::window {

// The integer part, rounded down; 0 for what is no reading at all (not finite,
// or beyond any 32-bit field), so that it always fits an int.
int IntegerPart(double value);

// The integer part in plain decimal: 153, -1.
QString IntegerPartText(double value);

// "0.00": at least one digit before and exactly two after the locale's decimal
// separator, never a group separator (1234.5 is 1234.50, or 1234,50 in German).
QString TwoDecimalsText(double value, const QLocale& locale);

// The text of channel `channel`'s value box.
QString ValueText(std::size_t channel, double value, const QLocale& locale);

} // namespace vornak::window
