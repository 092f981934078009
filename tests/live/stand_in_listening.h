#pragma once

// Listening in the window to a stand-in for the sound device, and reading
// back what was heard: shared by the live tests.

#include "live/sample_input.h"
#include "live/stand_in_sound.h"
#include "rendered_pass.h"
#include "window/form1.h"
#include "window/listen_window.h"

#include <QFile>
#include <QTest>

#include <functional>
#include <memory>

namespace stand_in {

constexpr int kRate = 16000;

inline QAudioFormat StereoInt16()
{
    QAudioFormat format;
    format.setSampleRate(kRate);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

struct Listening {
    vornak::window::ListenWindow* Window;
    std::shared_ptr<vornak::live::SampleInput::Progress> Input;
};

using SourceMaker = std::function<std::unique_ptr<vornak::live::SoundSource>()>;

// Listens to what `source` makes in the Listen window of `form`, with the
// first sample at noon UTC and the day log in `logFolder`.
inline vornak::window::ListenWindow* ListenTo(vornak::window::Form1& form, const QString& logFolder, SourceMaker source)
{
    vornak::window::ListenWindow* window = form.ShowListen();
    vornak::live::LiveSettings settings;
    settings.DayLogFolder = logFolder.toStdString();
    settings.StartUtc = rendered::kNoon;
    window->SetSettings(settings);
    window->SetStandIn(std::move(source));
    window->StartListening();
    return window;
}

// Listens to `bytes` (StereoInt16) handed out as a device would.
inline Listening Listen(vornak::window::Form1& form, const QString& logFolder, QByteArray bytes,
                        vornak::live::SampleInput::Options options = {})
{
    auto progress = std::make_shared<std::shared_ptr<vornak::live::SampleInput::Progress>>();
    vornak::window::ListenWindow* window = ListenTo(form, logFolder, [bytes, options, progress] {
        auto input = std::make_unique<vornak::live::SampleInput>(bytes, StereoInt16(), options);
        *progress = input->Watch();
        return std::make_unique<vornak::live::StandInSound>(std::move(input), StereoInt16());
    });
    return {window, *progress};
}

inline QStringList Lines(const QString& text)
{
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

inline QString DayLog(const QString& folder)
{
    QFile file(folder + QStringLiteral("/2026-12-13.txt"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Each heard line is "HH:MM:SS " and the text keyed; the clock is the
// transmission's start, which the decoder may place a second either way.
inline void CompareHeard(const QStringList& heard, const vornak::beacon_audio::Rendering& pass, std::size_t count)
{
    QCOMPARE(heard.size(), static_cast<qsizetype>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const auto& line = pass.Lines[i];
        const QString& got = heard[static_cast<qsizetype>(i)];
        QCOMPARE(got.mid(9), QString::fromStdString(line.Text));
        QCOMPARE(got.at(8), QLatin1Char(' '));
        const QStringList near = {rendered::ClockAfterNoon(line.StartSeconds - 1), rendered::ClockAfterNoon(line.StartSeconds),
                                  rendered::ClockAfterNoon(line.StartSeconds + 1)};
        QVERIFY2(near.contains(got.left(8)), qPrintable(got.left(8) + QStringLiteral(" is not near ") + near[1]));
    }
}

} // namespace stand_in
