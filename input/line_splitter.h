#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace vornak {

// Longest line kept whole. Beacon lines are under a hundred characters; a
// longer line is cut here so that a file with no line breaks at all still
// reads in bounded memory. A cut line can never be a frame.
inline constexpr std::size_t kMaxLineBytes = 1 << 20;

// Finds the line breaks of one chunk with memchr, remembering the next CR and
// the next LF it has seen, so each byte is searched at most once per kind:
// no quadratic search on CR-only or LF-only text, and one memchr per line for
// LF files, two for CR LF files.
class LineBreakFinder {
public:
    explicit LineBreakFinder(std::string_view text) : text_(text) {}

    // The first CR or LF at or after `from`, or npos.
    std::size_t Next(std::size_t from)
    {
        // npos stays valid for the rest of the text: no break of that kind follows.
        if (!searched_ || (nextLf_ < from && nextLf_ != std::string_view::npos))
            nextLf_ = Find('\n', from);
        if (!searched_ || (nextCr_ < from && nextCr_ != std::string_view::npos))
            nextCr_ = Find('\r', from);
        searched_ = true;
        return nextLf_ < nextCr_ ? nextLf_ : nextCr_;
    }

private:
    std::size_t Find(char c, std::size_t from) const
    {
        if (from >= text_.size())
            return std::string_view::npos;
        const void* at = std::memchr(text_.data() + from, c, text_.size() - from);
        return at == nullptr ? std::string_view::npos
                             : static_cast<std::size_t>(static_cast<const char*>(at) - text_.data());
    }

    std::string_view text_;
    std::size_t nextLf_ = 0;
    std::size_t nextCr_ = 0;
    bool searched_ = false;
};

struct SplitLine {
    std::string_view Text;
    bool Cut = false; // the line was longer than kMaxLineBytes and Text is its start
};

// What an input that ends with a line break means.
enum class FinalBreak {
    OpensEmptyLine, // pasted text: "A\r\n" is two lines, the second empty
    EndsLastLine,   // files: "A\n" is one line
};

// Hands a line on; a handler that returns bool stops the reading with false.
template <class OnLine>
bool HandLineOn(OnLine& onLine, const SplitLine& line)
{
    if constexpr (std::is_same_v<std::invoke_result_t<OnLine&, const SplitLine&>, bool>) {
        return onLine(line);
    } else {
        onLine(line);
        return true;
    }
}

// Splits bytes fed in chunks into lines. CR LF, LF and CR each end a line, and
// CR LF counts once even when a chunk ends between the two. Lines that lie
// wholly inside one chunk are handed on without a copy. This is the one place
// that splits lines, for pasted text and files alike, and the one place that
// cuts an over-long line.
class LineSplitter {
public:
    // False when the handler asked to stop; the splitter is then spent.
    template <class OnLine>
    bool Feed(std::string_view chunk, OnLine&& onLine)
    {
        if (chunk.empty())
            return true;
        sawInput_ = true;
        std::size_t begin = 0;
        if (pendingCr_) {
            pendingCr_ = false;
            if (chunk.front() == '\n')
                begin = 1;
        }
        LineBreakFinder breaks(chunk);
        while (begin < chunk.size()) {
            const std::size_t end = breaks.Next(begin);
            if (end == std::string_view::npos) {
                Keep(chunk.substr(begin));
                return true;
            }
            if (!Emit(chunk.substr(begin, end - begin), onLine))
                return false;
            begin = end + 1;
            if (chunk[end] == '\r') {
                if (begin == chunk.size())
                    pendingCr_ = true;
                else if (chunk[begin] == '\n')
                    ++begin;
            }
        }
        endedWithBreak_ = true;
        return true;
    }

    template <class OnLine>
    void Finish(FinalBreak rule, OnLine&& onLine)
    {
        if (!partial_.empty() || partialCut_)
            Emit({}, onLine);
        else if (sawInput_ && endedWithBreak_ && rule == FinalBreak::OpensEmptyLine)
            HandLineOn(onLine, SplitLine{});
        *this = LineSplitter{};
    }

private:
    void Keep(std::string_view piece)
    {
        endedWithBreak_ = false;
        const std::size_t room = kMaxLineBytes - partial_.size();
        if (piece.size() > room) {
            partialCut_ = true;
            piece = piece.substr(0, room);
        }
        partial_.append(piece);
    }

    template <class OnLine>
    bool Emit(std::string_view tail, OnLine& onLine)
    {
        if (partial_.empty() && !partialCut_) {
            if (tail.size() > kMaxLineBytes)
                return HandLineOn(onLine, SplitLine{tail.substr(0, kMaxLineBytes), true});
            return HandLineOn(onLine, SplitLine{tail, false});
        }
        Keep(tail);
        const bool go = HandLineOn(onLine, SplitLine{partial_, partialCut_});
        partial_.clear();
        partialCut_ = false;
        return go;
    }

    std::string partial_; // the start of a line that a chunk boundary split
    bool partialCut_ = false;
    bool pendingCr_ = false;
    bool sawInput_ = false;
    bool endedWithBreak_ = false;
};

} // namespace vornak
