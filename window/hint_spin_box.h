#pragma once

#include <QSpinBox>

#include <optional>

namespace vornak::window {

// A hint the user may give the decoder, or leave to it: the lowest value
// (set with the range) shows as "find", the decoder finding it itself; a box
// cleared, or with "find" typed in whatever case, means the same.
class HintSpinBox : public QSpinBox {
    Q_OBJECT

public:
    explicit HintSpinBox(QWidget* parent);

    // Empty for "find".
    std::optional<int> Hint() const;

protected:
    QValidator::State validate(QString& text, int& pos) const override;
    int valueFromText(const QString& text) const override;
    void fixup(QString& input) const override;

private:
    // The text without the suffix and blanks: what the user typed.
    QString Typed(const QString& text) const;
    bool MeansFind(const QString& typed) const;
};

} // namespace vornak::window
