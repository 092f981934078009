#include "input_box_text.h"

#include <QString>
#include <QTextBlock>
#include <QTextDocument>

namespace vornak::window {

InputBoxText ReadInputBox(const QTextDocument& document, int headLines, int firstParagraph)
{
    InputBoxText result;
    const int paragraphs = document.blockCount();
    if (firstParagraph <= 0 && paragraphs <= headLines) {
        result.Utf8 = document.toPlainText().toUtf8();
        return result;
    }

    // The box keeps CR LF, LF and CR as paragraph breaks; toPlainText() would
    // give them as LF, a soft line break as LF too and a no-break space as a
    // blank. The head is built the same way.
    QString head;
    QTextBlock block = firstParagraph > 0 ? document.findBlockByNumber(firstParagraph) : document.begin();
    for (int i = 0; i < headLines && block.isValid(); ++i, block = block.next()) {
        if (i > 0)
            head += QLatin1Char('\n');
        head += block.text();
    }
    head.replace(QChar::LineSeparator, QLatin1Char('\n'));
    head.replace(QChar::Nbsp, QLatin1Char(' '));
    result.Utf8 = head.toUtf8();
    // Beyond the head only paragraphs that hold something count, as for a
    // log (a final line break adds no line to the notice). Soft line breaks
    // are not counted: they only change the number in that notice.
    for (; block.isValid(); block = block.next())
        result.LinesBeyond += block.length() > 1 ? 1 : 0;
    return result;
}

} // namespace vornak::window
