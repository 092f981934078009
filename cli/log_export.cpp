#include "log_export.h"

#include "input/line_reader.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace vornak::exporter {
namespace {

// Lines decoded together and handed on in one piece, so the two threads
// meet once per batch rather than once per line.
struct Batch {
    static constexpr std::size_t kLines = 2048;
    std::vector<DecodedLine> Lines = std::vector<DecodedLine>(kLines);
    std::vector<std::uint64_t> Numbers = std::vector<std::uint64_t>(kLines);
    std::size_t Count = 0;
};

// A queue of batches between the two threads.
class BatchQueue {
public:
    void Push(Batch* batch)
    {
        {
            const std::lock_guard lock(mutex_);
            batches_.push_back(batch);
        }
        ready_.notify_one();
    }
    // nullptr once closed and empty.
    Batch* Pop()
    {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return !batches_.empty() || closed_; });
        if (batches_.empty())
            return nullptr;
        Batch* batch = batches_.front();
        batches_.pop_front();
        return batch;
    }
    void Close()
    {
        {
            const std::lock_guard lock(mutex_);
            closed_ = true;
        }
        ready_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Batch*> batches_;
    bool closed_ = false;
};

void WriteLine(RecordWriter& writer, std::uint64_t number, const DecodedLine& line, const CutLineHandler& onCutLine)
{
    if (line.Cut && onCutLine)
        onCutLine(number);
    writer.Write(number, line);
}

} // namespace

std::error_code ExportLog(std::FILE* in, const ExportOptions& options, RecordWriter& writer,
                          const CutLineHandler& onCutLine)
{
    // Reading and decoding run on a second thread while this one formats
    // and writes, batch by batch in input order.
    constexpr std::size_t kBatches = 4;
    constexpr std::size_t kKeptLineBytes = 4096;
    std::vector<Batch> batches(kBatches);
    BatchQueue decoded;
    BatchQueue empty;
    for (Batch& batch : batches)
        empty.Push(&batch);

    std::error_code readError;
    std::jthread decoder([&] {
        Batch* batch = empty.Pop();
        std::uint64_t number = 0;
        readError = ReadLines(in, [&](const SplitLine& line) {
            ++number;
            if (batch == nullptr)
                return false; // the writer gave up
            DecodedLine& slot = batch->Lines[batch->Count];
            DecodeLineInto(line.Text, options.CutAtCallSign, line.Cut, slot);
            if (options.FramesOnly && slot.Kind == LineKind::Other && !slot.Cut)
                return true;
            batch->Numbers[batch->Count++] = number;
            if (batch->Count == Batch::kLines) {
                decoded.Push(batch);
                batch = empty.Pop();
            }
            return true;
        });
        if (batch != nullptr && batch->Count > 0)
            decoded.Push(batch);
        decoded.Close();
    });

    try {
        writer.Begin();
        while (Batch* batch = decoded.Pop()) {
            for (std::size_t i = 0; i < batch->Count; ++i) {
                if (!options.FramesOnly || batch->Lines[i].Kind != LineKind::Other)
                    WriteLine(writer, batch->Numbers[i], batch->Lines[i], onCutLine);
                else if (batch->Lines[i].Cut && onCutLine)
                    onCutLine(batch->Numbers[i]);
                // A slot that held a line cut at the length limit gives its
                // megabyte back: many such lines must not pile up in the batches.
                if (batch->Lines[i].Raw.capacity() > kKeptLineBytes)
                    std::string().swap(batch->Lines[i].Raw);
            }
            batch->Count = 0;
            empty.Push(batch);
        }
        writer.End();
    } catch (...) {
        // Let the decoder run out: it stops at its next wait for a batch.
        empty.Close();
        while (decoded.Pop() != nullptr) {
        }
        throw;
    }
    decoder.join();
    return readError;
}

void ExportText(std::string_view text, const ExportOptions& options, RecordWriter& writer,
                const CutLineHandler& onCutLine)
{
    std::uint64_t number = 0;
    DecodedLine decoded;
    auto exportLine = [&](const SplitLine& line) {
        ++number;
        DecodeLineInto(line.Text, options.CutAtCallSign, line.Cut, decoded);
        if (options.FramesOnly && decoded.Kind == LineKind::Other) {
            if (decoded.Cut && onCutLine)
                onCutLine(number);
            return;
        }
        WriteLine(writer, number, decoded, onCutLine);
    };
    writer.Begin();
    LineSplitter splitter;
    splitter.Feed(text, exportLine);
    splitter.Finish(FinalBreak::OpensEmptyLine, exportLine);
    writer.End();
}

} // namespace vornak::exporter
