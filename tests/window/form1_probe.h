/*
 * Gives the window tests one way to reach the controls of a Form1. The accessors go through Named,
 * which looks the control up by object name at each call and ends the test program when there is
 * none, so callers use the pointer without a null check. The helpers below them collect what
 * several controls or the chart show. The probe keeps only a reference, so the form must outlive
 * it.
 */
#pragma once

#include "window/channel_chart.h"
#include "window/form1.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

// Finds Form1's controls by the names users and scripts know them by.
class Form1Probe {
public:
    explicit Form1Probe(vornak::window::Form1& form) : form_(form) {}

    template <typename Widget>
    Widget* Named(const QString& name) const
    {
        // Searches all descendants and matches type as well as name: a control of another class
        // under the right name counts as missing.
        auto* widget = form_.findChild<Widget*>(name);
        if (widget == nullptr)
            qFatal("no control named %s", qPrintable(name));
        return widget;
    }

    QPlainTextEdit* Text8() const { return Named<QPlainTextEdit>(QStringLiteral("Text8")); }
    QScrollBar* HScroll1() const { return Named<QScrollBar>(QStringLiteral("HScroll1")); }
    // The index is part of the object name, parentheses included: Text1(3) looks for "Text1(3)".
    QLineEdit* Text1(int i) const { return Named<QLineEdit>(QStringLiteral("Text1(%1)").arg(i)); }
    QRadioButton* Option1(int i) const { return Named<QRadioButton>(QStringLiteral("Option1(%1)").arg(i)); }
    QLabel* Label1(int i) const { return Named<QLabel>(QStringLiteral("Label1(%1)").arg(i)); }
    QLabel* Label2(int i) const { return Named<QLabel>(QStringLiteral("Label2(%1)").arg(i)); }
    QLabel* Label3(int k) const { return Named<QLabel>(QStringLiteral("Label3(%1)").arg(k)); }
    QLabel* Label4() const { return Named<QLabel>(QStringLiteral("Label4")); }
    QLabel* Label5() const { return Named<QLabel>(QStringLiteral("Label5")); }
    QLineEdit* Text2() const { return Named<QLineEdit>(QStringLiteral("Text2")); }
    QLineEdit* Text7() const { return Named<QLineEdit>(QStringLiteral("Text7")); }
    QGroupBox* Frame1() const { return Named<QGroupBox>(QStringLiteral("Frame1")); }
    vornak::window::ChannelChart* Chart() const
    {
        return Named<vornak::window::ChannelChart>(QStringLiteral("MSChart1"));
    }
    QLabel* LoadMessage() const { return Named<QLabel>(QStringLiteral("LoadMessage")); }

    // Replaces the whole text, whereas a user's paste inserts at the cursor. An empty string
    // clears the box.
    void Paste(const QString& text) const { Text8()->setPlainText(text); }

    QStringList FlagTexts() const
    {
        QStringList texts;
        for (int k = 0; k < 8; ++k)
            texts << Label3(k)->text();
        return texts;
    }

    QList<double> ChartValues() const
    {
        QList<double> values;
        for (const QPointF& p : Chart()->DrawnPoints())
            values << p.y();
        return values;
    }

    // Records without a reading have no point, so the list can be shorter than the chart's record
    // count, and a position in it is not a record number.
    QList<double> ChartRecords() const
    {
        QList<double> records;
        for (const QPointF& p : Chart()->DrawnPoints())
            records << p.x();
        return records;
    }

    QList<int> HighlightedValueBoxes() const
    {
        QList<int> boxes;
        for (int i = 0; i < 18; ++i) {
            // Any base colour other than white counts as highlighted, whatever the colour is.
            if (Text1(i)->palette().color(QPalette::Base) != QColor(Qt::white))
                boxes << i;
        }
        return boxes;
    }

private:
    vornak::window::Form1& form_;
};
