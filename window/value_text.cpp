#include "value_text.h"

#include <cmath>
#include <limits>

namespace vornak::window {

int IntegerPart(double value)
{
    // Decoded values are 32-bit field readings; anything else is no reading at all.
    const double whole = std::floor(value);
    if (!std::isfinite(whole) || whole < std::numeric_limits<int>::min() ||
        whole > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(whole);
}

QString IntegerPartText(double value)
{
    return QString::number(IntegerPart(value));
}

QString TwoDecimalsText(double value, const QLocale& locale)
{
    // A tiny negative rounds to zero, and "-0.00" would read as a reading below zero.
    if (std::abs(value) < 0.005)
        value = 0.0;
    // Only the decimal separator follows the locale: digits and minus sign stay
    // ASCII, so every value box reads alike whatever the language.
    QString text = QString::number(value, 'f', 2);
    const qsizetype point = text.lastIndexOf(QLatin1Char('.'));
    if (point >= 0)
        text.replace(point, 1, locale.decimalPoint());
    return text;
}

QString ValueText(std::size_t channel, double value, const QLocale& locale)
{
    switch (Channels.at(channel).Display) {
    case DisplayClass::TwoDecimals:
        return TwoDecimalsText(value, locale);
    case DisplayClass::Integer:
    case DisplayClass::IntegerAndFlags:
        break;
    }
    return IntegerPartText(value);
}

} // namespace vornak::window
