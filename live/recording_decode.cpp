/*
 * Decodes a recording on a worker thread and reports back through signals emitted on the owner's
 * thread. Start ends any earlier decode, then launches Run, which feeds the reader's blocks to the
 * listener and collects its lines. Each run posts one closing result: finished, failed or
 * cancelled. The threads share the atomic cancel flag; lines and progress travel by value in
 * queued calls.
 */
#include "recording_decode.h"

#include "clock_text.h"
#include "decoding/heard_line.h"
#include "recording/recording_reader.h"

#include <QFile>
#include <QThread>

#include <exception>
#include <vector>

namespace vornak::live {

RecordingDecode::RecordingDecode(QObject* parent)
    : QObject(parent)
{
    qRegisterMetaType<RecordingLines>();
}

RecordingDecode::~RecordingDecode()
{
    // Cancelling first keeps the wait short; otherwise it would last until the whole recording was
    // decoded.
    Cancel();
    Join();
}

void RecordingDecode::Start(const QString& path, listening::ListenHints hints)
{
    Cancel();
    Join();
    // Cleared only after the old thread has ended, or that thread could miss its cancellation and
    // decode on.
    cancel_ = false;
    thread_ = QThread::create([this, path, hints] { Run(path, hints); });
    thread_->setObjectName(QStringLiteral("recording"));
    // Runs on this object's thread once the decode is over and its results posted.
    QThread* thread = thread_;
    // By the time this queued call runs, Start may have joined that thread and put another in its
    // place, hence the comparison.
    connect(thread_, &QThread::finished, this, [this, thread] {
        if (thread_ == thread)
            Join();
    });
    thread_->start();
}

void RecordingDecode::Cancel()
{
    // Only raises the flag; Run looks at it between blocks, so Running stays true until the thread
    // is joined.
    cancel_ = true;
}

void RecordingDecode::Join()
{
    if (thread_ == nullptr)
        return;
    // Blocks the caller until Run has returned; deleting a QThread that still runs would be fatal.
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
}

void RecordingDecode::Run(const QString& path, listening::ListenHints hints)
{
    // Results reach the window's thread as queued calls; none arrives once
    // this object is gone.
    auto post = [this](auto call) { QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection); };
    auto fail = [&](const QString& message) { post([this, message] { emit Failed(message); }); };

    recording::RecordingReader reader;
    const recording::RecordingStatus opened = reader.OpenFile(QFile::encodeName(path).toStdString());
    // A status tests true when it carries a failure.
    if (opened) {
        fail(tr("Cannot read the recording %1: %2.").arg(path, QString::fromStdString(opened.Reason)));
        return;
    }

    RecordingLines result;
    try {
        listening::Listener listener(reader.SampleRate(), hints, [&result](const listening::Transmission& heard) {
            const std::string line = HeardLine(ElapsedClockText(heard.StartSeconds), heard.Text);
            result.Lines << QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
            result.Doubtful += heard.Certain ? 0 : 1;
        });
        std::vector<float> block;
        // Starting at -1 lets the first block report even 0. Later calls are posted only when the
        // value changes: 0.1234 and 0.1238 both give 123.
        int shownPermille = -1;
        for (;;) {
            if (cancel_) {
                post([this] { emit Cancelled(); });
                return;
            }
            const recording::RecordingStatus read = reader.ReadBlock(block);
            if (read) {
                // What was heard before the break is the user's: it is kept,
                // with the transmission under way decoded as far as it came.
                result.BrokeOff = QString::fromStdString(read.Reason);
                // Frames over rate gives seconds: 480000 frames at 48000 Hz is 10.
                result.BrokeOffSeconds = static_cast<double>(reader.FramesRead()) / reader.SampleRate();
                break;
            }
            // An empty block without a failure is the end of the recording.
            if (block.empty())
                break;
            listener.Feed(block);
            const int permille = static_cast<int>(reader.Progress().value_or(0.0) * 1000.0);
            if (permille != shownPermille) {
                shownPermille = permille;
                post([this, permille] { emit Progress(permille); });
            }
        }
        listener.Finish();
    } catch (const std::exception& error) {
        fail(tr("Cannot decode the recording %1: %2.").arg(path, QString::fromUtf8(error.what())));
        return;
    }
    // A cancel during the last block or Finish is caught here, so it is not reported as finished.
    if (cancel_) {
        post([this] { emit Cancelled(); });
        return;
    }
    post([this, result] { emit Finished(result); });
}

} // namespace vornak::live
