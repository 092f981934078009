/*
 * Drives a real Form1 through Form1Probe to check how a status byte is spelled out in the eight
 * flag labels. A test pastes sample frames, clicks a channel's option button and then moves the
 * scroll bar, because the labels are rewritten on a record change and not on the click. Channels
 * 5, 6 and 7 select status bytes 1, 2 and 3; with channel 4 chosen the labels must be empty. The
 * last test needs no window and checks the wording of the flag tables themselves.
 */
#include "form1_probe.h"
#include "sample_frames.h"
#include "window/status_flags.h"

#include <QTest>

using vornak::window::Form1;

class StatusFlagsTest : public QObject {
    Q_OBJECT

private slots:
    // Label3(k) stands for bit k (value 2^k) of the status byte.
    void selectedStatusChannelSpellsOutEachBit_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("channel");
        QTest::addColumn<QStringList>("labels"); // Label3(0) .. Label3(7)

        // A5 is 1010 0101, so bits 0, 2, 5 and 7 are set and read FAULT, while the four clear bits
        // read OK.
        QTest::newRow("status 1 = A5") << sample::kFrame1 << 5
                                       << QStringList{"ADCS state = FAULT", "CAM state = OK", "PL 5V state = FAULT",
                                                      "PL 3V3 state = OK", "COM 3V3 state = OK",
                                                      "CDHS BSW state = FAULT", "CDHS B state = OK",
                                                      "CDHS A state = FAULT"};
        QTest::newRow("status 1 = 0F") << sample::kFrame2 << 5
                                       << QStringList{"ADCS state = FAULT", "CAM state = FAULT",
                                                      "PL 5V state = FAULT", "PL 3V3 state = FAULT",
                                                      "COM 3V3 state = OK", "CDHS BSW state = OK",
                                                      "CDHS B state = OK", "CDHS A state = OK"};
        QTest::newRow("status 1 = 00, PL 5V has its short OK text")
            << sample::kFrame3 << 5
            << QStringList{"ADCS state = OK", "CAM state = OK", "PL 5V = OK", "PL 3V3 state = OK",
                           "COM 3V3 state = OK", "CDHS BSW state = OK", "CDHS B state = OK", "CDHS A state = OK"};
        // The low four bits are set in 0F, yet their labels stay empty because this byte has no
        // flags there; bits 7 to 4 are clear and read OK.
        QTest::newRow("status 2 = 0F uses only bits 7 to 4")
            << sample::kFrame1 << 6
            << QStringList{"", "", "", "", "Batt B discharging = OK", "Batt B charging = OK",
                           "Batt A discharging = OK", "Batt A charging = OK"};
        QTest::newRow("status 2 = F0") << sample::kFrame2 << 6
                                       << QStringList{"", "", "", "", "Batt B discharging = FAULT",
                                                      "Batt B charging = FAULT", "Batt A discharging = FAULT",
                                                      "Batt A charging = FAULT"};
        QTest::newRow("status 3 = F0") << sample::kFrame1 << 7
                                       << QStringList{"12V B regulator = OK", "12V A regulator = OK",
                                                      "5V B regulator = OK", "5V A regulator = OK",
                                                      "3V3 B regulator = FAULT", "3V3 A regulator = FAULT",
                                                      "SPB B regulator = FAULT", "SPB A regulator = FAULT"};
        QTest::newRow("status 3 = A5") << sample::kFrame2 << 7
                                       << QStringList{"12V B regulator = FAULT", "12V A regulator = OK",
                                                      "5V B regulator = FAULT", "5V A regulator = OK",
                                                      "3V3 B regulator = OK", "3V3 A regulator = FAULT",
                                                      "SPB B regulator = OK", "SPB A regulator = FAULT"};
    }
    void selectedStatusChannelSpellsOutEachBit()
    {
        QFETCH(QString, line);
        QFETCH(int, channel);
        QFETCH(QStringList, labels);
        Form1 form;
        Form1Probe probe(form);
        // The empty line before the break becomes record 1, so going to record 2 below is a real
        // record change.
        probe.Paste(QStringLiteral("\r\n") + line); // the frame is record 2
        // The click must come before the scroll: the labels take the channel that is selected when
        // the record changes.
        probe.Option1(channel)->click();
        probe.HScroll1()->setValue(2);
        QCOMPARE(probe.FlagTexts(), labels);
    }

    void flagsFollowANewChoiceOnlyAtTheNextRecordChange()
    {
        Form1 form;
        Form1Probe probe(form);
        probe.Paste(sample::kThreeFrames);
        probe.Option1(5)->click();
        // The click alone has written nothing; all eight labels are still empty until the scroll
        // below.
        QCOMPARE(probe.FlagTexts(), QStringList(8, QString()));
        probe.HScroll1()->setValue(2);
        QCOMPARE(probe.Label3(0)->text(), QStringLiteral("ADCS state = FAULT"));
    }

    void anyOtherChannelLeavesTheFlagLabelsEmpty()
    {
        Form1 form;
        Form1Probe probe(form);
        probe.Paste(sample::kThreeFrames);
        probe.Option1(5)->click();
        probe.HScroll1()->setValue(2);
        // Record 2 was shown with status 1 selected, which filled the labels. Moving on to record
        // 3 with a voltage channel selected must clear those texts, not leave them standing.
        probe.Option1(4)->click();
        probe.HScroll1()->setValue(3);
        QCOMPARE(probe.FlagTexts(), QStringList(8, QString()));
    }

    void everyStatusTableUsesDistinctTexts()
    {
        for (const auto* table : {&vornak::window::kStatus1Flags, &vornak::window::kStatus2Flags,
                                  &vornak::window::kStatus3Flags}) {
            QSet<QString> seen;
            for (const auto& flag : *table) {
                // Bits without a meaning, such as the low four of status 2, have no texts to
                // check.
                if (!flag.Used())
                    continue;
                QVERIFY(flag.Fault.ends_with(" = FAULT"));
                QVERIFY(flag.Ok.ends_with(" = OK"));
                // The set is new for each table, so a Fault text has to be unique within its own
                // table only. The length is passed explicitly, so the conversion does not rely on
                // a terminating zero.
                QVERIFY(!seen.contains(QString::fromUtf8(flag.Fault.data(), flag.Fault.size())));
                seen.insert(QString::fromUtf8(flag.Fault.data(), flag.Fault.size()));
            }
        }
    }
};

QTEST_MAIN(StatusFlagsTest)
#include "status_flags_test.moc"
