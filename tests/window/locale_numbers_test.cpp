// Numbers in the user's locale wherever the main window writes them: the
// value boxes and the chart's axis alike (German: 3,58, not 3.58).
#include "form1_probe.h"
#include "sample_frames.h"

#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QScopeGuard>
#include <QTest>

using vornak::window::Form1;

namespace {

QStringList AxisLabels(vornak::window::ChannelChart* chart)
{
    QStringList labels;
    for (QGraphicsItem* item : chart->scene()->items()) {
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text != nullptr && text->isVisible())
            labels << text->toPlainText();
    }
    return labels;
}

} // namespace

class LocaleNumbersTest : public QObject {
    Q_OBJECT

private slots:
    void valueBoxesAndChartAxisWriteTheLocalesDecimals()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
        Form1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Form1Probe probe(form);
        probe.Paste(sample::kThreeFrames);
        probe.HScroll1()->setValue(2);
        probe.Option1(4)->click();
        QCOMPARE(probe.Text1(4)->text(), QStringLiteral("3,58"));
        QTRY_VERIFY(!AxisLabels(probe.Chart()).isEmpty());
        const QStringList labels = AxisLabels(probe.Chart());
        // The value axis has decimals; none of them with a point.
        QVERIFY2(std::any_of(labels.begin(), labels.end(), [](const QString& label) { return label.contains(QLatin1Char(',')); }),
                 qPrintable(labels.join(QLatin1Char(' '))));
        // The record axis keeps its whole numbers.
        for (const QString& record : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")})
            QVERIFY2(labels.contains(record), qPrintable(labels.join(QLatin1Char(' '))));
        QVERIFY2(std::none_of(labels.begin(), labels.end(), [](const QString& label) { return label.contains(QLatin1Char('.')); }),
                 qPrintable(labels.join(QLatin1Char(' '))));
    }
};

QTEST_MAIN(LocaleNumbersTest)
#include "locale_numbers_test.moc"
