/*
 * Checks the text shown for a record's time by decoding a raw line with DecodeLine and passing the
 * result, with an explicit locale, to RecordTimeText. A T frame must give its date and time in the
 * locale's short form, an E frame its own time characters, and a plain word nothing. One test
 * switches the time zone of the whole process, so it has to put it back for the others.
 */
#include "window/record_time_text.h"

#include "decoding/decoded_line.h"

#include <QTest>

#include <cstdlib>
#include <ctime>
#include <string>

using vornak::DecodeLine;
using vornak::window::RecordTimeText;

namespace {

// A T frame whose time field is all zeros: 2012-07-13 11:01:20 UTC.
const std::string kFirstSecondFrame(46, 'T');

} // namespace

class RecordTimeTextTest : public QObject {
    Q_OBJECT

private slots:
    void tFrameShowsShortDateAndTimeWithSecondsInTheLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("C") << QLocale::c() << "2012-07-13 11:01:20";
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "13.07.12 11:01:20";
        QTest::newRow("English (US)") << QLocale(QLocale::English, QLocale::UnitedStates) << "7/13/12 11:01:20 AM";
        QTest::newRow("English (UK)") << QLocale(QLocale::English, QLocale::UnitedKingdom) << "13/07/2012 11:01:20";
    }
    void tFrameShowsShortDateAndTimeWithSecondsInTheLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        QCOMPARE(RecordTimeText(DecodeLine(kFirstSecondFrame, false), locale), text);
    }

    void machineTimeZoneNeverShiftsTheTime()
    {
        const char* old = std::getenv("TZ");
        // Copied before setenv, which may invalidate the pointer that getenv returned.
        const std::string saved = old ? old : "";
        ::setenv("TZ", "Pacific/Kiritimati", 1);
        ::tzset();
        // Made under UTC+14, where local time would read 2012-07-14 01:01:20, but compared only
        // after TZ is restored, because a failing QCOMPARE returns at once.
        const QString text = RecordTimeText(DecodeLine(kFirstSecondFrame, false), QLocale::c());
        if (old)
            ::setenv("TZ", saved.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
        QCOMPARE(text, QStringLiteral("2012-07-13 11:01:20"));
    }

    void eFrameShowsItsTimeCharactersAndOtherLinesNothing()
    {
        const QLocale german(QLocale::German, QLocale::Germany);
        QCOMPARE(RecordTimeText(DecodeLine("E12AB34Z0123456789ABCDEF0123456789ABC", false), german),
                 QStringLiteral("12AB34Z"));
        // The bytes C3 9F are one character, so the seven shown are counted in characters, not
        // bytes.
        QCOMPARE(RecordTimeText(DecodeLine("E\xC3\x9F" "234567" + std::string(29, '0'), false), german),
                 QStringLiteral("\u00DF234567"));
        QCOMPARE(RecordTimeText(DecodeLine("hello", false), german), QString());
    }
};

QTEST_MAIN(RecordTimeTextTest)
#include "record_time_text_test.moc"
