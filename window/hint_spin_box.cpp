/*
 * Reserves the spin box's minimum for "find" and carries that meaning through editing: validate
 * judges the text as typed, fixup completes a half-typed word, and valueFromText turns it into the
 * minimum, which Hint reports as no value.
 */
#include "hint_spin_box.h"

namespace vornak::window {

HintSpinBox::HintSpinBox(QWidget* parent)
    : QSpinBox(parent)
{
    setSpecialValueText(tr("find"));
}

std::optional<int> HintSpinBox::Hint() const
{
    // A typed number equal to the minimum also gives no hint, so the range must start below the
    // lowest usable one.
    if (value() == minimum())
        return std::nullopt;
    return value();
}

QString HintSpinBox::Typed(const QString& text) const
{
    QString typed = text;
    // The trimmed suffix still matches once its blank is deleted: with " Hz", "12Hz" gives "12".
    if (!suffix().isEmpty() && typed.endsWith(suffix().trimmed()))
        typed.chop(suffix().trimmed().size());
    return typed.trimmed();
}

bool HintSpinBox::MeansFind(const QString& typed) const
{
    return typed.isEmpty() || typed.compare(specialValueText(), Qt::CaseInsensitive) == 0;
}

QValidator::State HintSpinBox::validate(QString& text, int& pos) const
{
    const QString typed = Typed(text);
    // Comes before the prefix test, which empty text and the whole word would also pass, leaving
    // them Intermediate.
    if (MeansFind(typed))
        return QValidator::Acceptable;
    // "f", "fi", "fin" on the way to "find".
    if (specialValueText().startsWith(typed, Qt::CaseInsensitive))
        return QValidator::Intermediate;
    return QSpinBox::validate(text, pos);
}

int HintSpinBox::valueFromText(const QString& text) const
{
    if (MeansFind(Typed(text)))
        return minimum();
    return QSpinBox::valueFromText(text);
}

void HintSpinBox::fixup(QString& input) const
{
    // Left half-way to "find", the box finds.
    const QString typed = Typed(input);
    if (!typed.isEmpty() && specialValueText().startsWith(typed, Qt::CaseInsensitive)) {
        input = specialValueText();
        return;
    }
    QSpinBox::fixup(input);
}

} // namespace vornak::window
