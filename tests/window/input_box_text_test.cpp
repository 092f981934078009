/*
 * Checks ReadInputBox, which turns the paragraphs of a text document into LF-separated UTF-8. It
 * reads up to headLines paragraphs, starting at paragraph `first`, and counts the lines that
 * follow them. No window is needed: each row of the table is set as plain text in a document of
 * its own.
 */
#include "window/input_box_text.h"

#include <QTest>
#include <QTextDocument>

using vornak::window::ReadInputBox;

class InputBoxTextTest : public QObject {
    Q_OBJECT

private slots:
    void boxTextReachesTheDecoderAsLfSeparatedUtf8_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("headLines");
        QTest::addColumn<int>("first"); // the first paragraph read
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<qulonglong>("beyond");
        QTest::newRow("empty") << QString() << 3 << 0 << QByteArray() << 0ull;
        QTest::newRow("CR LF, LF and CR") << "a\r\nb\nc\rd" << 5 << 0 << QByteArray("a\nb\nc\nd") << 0ull;
        QTest::newRow("ends in a break") << "a\r\n" << 5 << 0 << QByteArray("a\n") << 0ull;
        // Five paragraphs with a head of 2: a and b are read, and c, d and e are the 3 beyond.
        QTest::newRow("longer than the head") << "a\nb\nc\nd\ne" << 2 << 0 << QByteArray("a\nb") << 3ull;
        // beyond the head only lines that hold something count, as for a log
        QTest::newRow("empty lines beyond") << "a\nb\n\n\n" << 2 << 0 << QByteArray("a\nb") << 0ull;
        // The paragraphs after a and b are an empty one, c and another empty one; only c counts,
        // so 1.
        QTest::newRow("empty lines, then text beyond") << "a\nb\n\nc\n" << 2 << 0 << QByteArray("a\nb") << 1ull;
        // The limit counts paragraphs, not lines of output: the soft break splits the first
        // paragraph, so a head of 2 gives three lines, and only e is beyond.
        QTest::newRow("soft break and no-break space in the head")
            << QStringLiteral("a\u2028b\u00a0c\nd\ne") << 2 << 0 << QByteArray("a\nb c\nd") << 1ull;
        // heard lines past the store's room: the records show a later page
        QTest::newRow("from a later paragraph") << "a\nb\nc\nd\ne" << 2 << 2 << QByteArray("c\nd") << 1ull;
        QTest::newRow("from the last paragraph") << "a\nb\nc" << 2 << 2 << QByteArray("c") << 0ull;
        // A start past the last paragraph is no error: nothing is read and nothing counts as
        // beyond.
        QTest::newRow("from past the end") << "a\nb" << 2 << 5 << QByteArray() << 0ull;
        // One character, two bytes in UTF-8; the head is measured in paragraphs, so the length in
        // bytes plays no part.
        QTest::newRow("non-ASCII") << QStringLiteral("\u00e9\n\u00fc") << 1 << 0 << QByteArray("\xc3\xa9") << 1ull;
    }
    void boxTextReachesTheDecoderAsLfSeparatedUtf8()
    {
        QFETCH(QString, text);
        QFETCH(int, headLines);
        QFETCH(int, first);
        QFETCH(QByteArray, utf8);
        QFETCH(qulonglong, beyond);
        QTextDocument document;
        document.setPlainText(text);
        const auto box = ReadInputBox(document, headLines, first);
        QCOMPARE(box.Utf8, utf8);
        QCOMPARE(static_cast<qulonglong>(box.LinesBeyond), beyond);
    }

    void aShortBoxIsExactlyItsPlainText()
    {
        QTextDocument document;
        document.setPlainText(QStringLiteral("x\u2028y\u00a0z\r\nw"));
        // Paragraphs and soft breaks become LF; a no-break space becomes a blank.
        QCOMPARE(ReadInputBox(document, 100).Utf8, QByteArray("x\ny z\nw"));
    }
};

QTEST_MAIN(InputBoxTextTest)
#include "input_box_text_test.moc"
