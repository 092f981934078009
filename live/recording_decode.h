#pragma once

#include "listening/listener.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>

class QThread;

namespace vornak::live {

// What a recording gave: one line per transmission, the time from the
// recording's start ahead of the call sign ("00:01:23 QZ9K/B T...").
struct RecordingLines {
    QStringList Lines;
    int Doubtful = 0;
    // Set where the file broke off part way: why, and how far it was read.
    // The lines are those heard up to there.
    QString BrokeOff;
    double BrokeOffSeconds = 0;
};

// File / Open Recording: decodes a recording with the same audio road as
// `vornak-listen`, on a thread of its own, reporting progress; it can be
// cancelled at any time. One recording at a time.
class RecordingDecode : public QObject {
    Q_OBJECT

public:
    explicit RecordingDecode(QObject* parent = nullptr);
    ~RecordingDecode() override; // cancels and waits

    void Start(const QString& path, listening::ListenHints hints);
    void Cancel();
    bool Running() const { return thread_ != nullptr; }

signals:
    void Progress(int permille);
    void Finished(const vornak::live::RecordingLines& lines);
    void Failed(const QString& message);
    void Cancelled();

private:
    void Run(const QString& path, listening::ListenHints hints);
    void Join();

    QThread* thread_ = nullptr;
    std::atomic<bool> cancel_{false};
};

} // namespace vornak::live

Q_DECLARE_METATYPE(vornak::live::RecordingLines)
