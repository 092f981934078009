#pragma once

#include <QByteArray>

#include <cstdint>

class QTextDocument;

namespace vornak::window {

// What the decoder needs of the input box: its text as UTF-8, line ends as
// LF, from paragraph `firstParagraph` (0 for the first) on. Only `headLines`
// paragraphs are converted when there are more, since the store keeps no
// more lines than that; the others are only counted, so that a keystroke in
// a box of 100,000 lines stays cheap.
struct InputBoxText {
    QByteArray Utf8;
    std::uint64_t LinesBeyond = 0; // paragraphs after those in Utf8 that hold something
};

InputBoxText ReadInputBox(const QTextDocument& document, int headLines, int firstParagraph = 0);

} // namespace vornak::window
