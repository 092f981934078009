/*
 * Checks how a channel's number is turned into text. TwoDecimalsText and IntegerPartText are
 * tested directly with tables of values, then ValueText is tested for choosing between the two
 * forms by channel number. The locale is passed in each time, so the results do not depend on the
 * machine's settings.
 */
#include "window/value_text.h"

#include <QTest>

using vornak::window::IntegerPartText;
using vornak::window::TwoDecimalsText;
using vornak::window::ValueText;

class ValueTextTest : public QObject {
    Q_OBJECT

private slots:
    void twoDecimalsUseTheLocaleSeparatorWithoutGrouping_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        const QLocale c = QLocale::c();
        const QLocale german(QLocale::German, QLocale::Germany);
        QTest::newRow("padded") << 12.3 << c << "12.30";
        QTest::newRow("negative") << -61.1 << c << "-61.10";
        QTest::newRow("rounded") << 3.4626 << c << "3.46";
        QTest::newRow("leading zero") << 0.05 << c << "0.05";
        QTest::newRow("no group separator") << 12345.678 << c << "12345.68";
        // Rounding -0.001 to two decimals would leave a negative zero; the minus sign must not
        // survive as "-0.00".
        QTest::newRow("tiny negative is zero") << -0.001 << c << "0.00";
        QTest::newRow("german comma") << 3.4626 << german << "3,46";
        QTest::newRow("german no grouping") << 1234.5 << german << "1234,50";
        // Only the separator is the locale's: no typographic minus, no native digits.
        QTest::newRow("swedish minus") << -61.1 << QLocale(QLocale::Swedish, QLocale::Sweden) << "-61,10";
        QTest::newRow("arabic digits stay ASCII")
            << 3.4626 << QLocale(QLocale::Arabic, QLocale::Egypt) << QString::fromUtf8("3\u066B46");
    }
    void twoDecimalsUseTheLocaleSeparatorWithoutGrouping()
    {
        QFETCH(double, value);
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        QCOMPARE(TwoDecimalsText(value, locale), text);
    }

    void integerPartRoundsDown_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 153.0 << "153";
        QTest::newRow("fraction") << 7.9 << "7";
        // Tells rounding down from cutting off the fraction: -1.5 becomes -2, where a plain cast
        // to an integer would give -1.
        QTest::newRow("negative fraction") << -1.5 << "-2";
        QTest::newRow("large") << 65535.0 << "65535";
    }
    void integerPartRoundsDown()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(IntegerPartText(value), text);
    }

    void eachChannelUsesItsDisplayClass()
    {
        const QLocale c = QLocale::c();
        QCOMPARE(ValueText(3, 12.75, c), QStringLiteral("12"));    // Time in Safe Mode: integer
        QCOMPARE(ValueText(5, 165.0, c), QStringLiteral("165"));   // Status 1: integer and flags
        QCOMPARE(ValueText(4, 3.4626, c), QStringLiteral("3.46")); // Main Bus Voltage: two decimals
        // The channel decides the form, not the value: 153.0 is whole but keeps its two decimals
        // here, while 165.0 on channel 5 shows none.
        QCOMPARE(ValueText(17, 153.0, c), QStringLiteral("153.00"));
    }
};

// Only strings and locales are used, so no GUI application, and hence no display, is needed.
QTEST_GUILESS_MAIN(ValueTextTest)
#include "value_text_test.moc"
