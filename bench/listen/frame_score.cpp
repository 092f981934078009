/*
 * Scores a decoder's printed lines against the frames that were sent. ScoreByTime and ScoreByText
 * differ in how they assign each printed line to a truth line; both hand that assignment, one
 * index per printed line or -1, to Tally, which does the counting. Texts are compared after
 * Normalised, so blanks and the call sign cost nothing, while the leading '?' is read from the raw
 * text to tell sure lines from unresolved ones.
 */
#include "frame_score.h"

#include "decoding/beacon_line.h"

#include <algorithm>
#include <limits>

namespace vornak::listen_bench {

bool Unresolved(std::string_view text)
{
    return !text.empty() && text.front() == '?';
}

std::string Normalised(std::string_view text)
{
    if (Unresolved(text))
        text.remove_prefix(1);
    return NormaliseLine(text, false);
}

std::size_t EditDistance(std::string_view a, std::string_view b)
{
    // One row of the distance table is enough: after round i, row[j] is the distance between the
    // first i characters of a and the first j of b. For "AB" against "AC" the row goes 0 1 2, then
    // 1 0 1, then 2 1 1, so the result is 1.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

namespace {

bool IsFrame(std::string_view normalised)
{
    return KindOfLine(normalised) != LineKind::Other;
}

// Fills the score from a printed line → truth line assignment (-1: none).
Score Tally(const std::vector<TruthLine>& truth, const std::vector<PrintedLine>& printed,
            const std::vector<long>& owner)
{
    Score score;
    score.Frames = truth.size();
    score.Printed = printed.size();
    std::vector<std::string> truthText;
    for (const TruthLine& line : truth) {
        truthText.push_back(Normalised(line.Text));
        score.Characters += truthText.back().size();
    }
    std::vector<std::size_t> best(truth.size(), std::numeric_limits<std::size_t>::max());
    std::vector<bool> copied(truth.size(), false);
    for (std::size_t p = 0; p < printed.size(); ++p) {
        const std::string text = Normalised(printed[p].Text);
        const bool sure = !Unresolved(printed[p].Text);
        score.Unresolved += sure ? 0 : 1;
        if (owner[p] < 0) {
            if (sure && IsFrame(text)) {
                ++score.Wrong;
                score.WrongLines.emplace_back(printed[p].Text, "");
            }
            continue;
        }
        const auto t = static_cast<std::size_t>(owner[p]);
        // Unresolved lines count here too, so a '?' line can lower the character errors though it
        // cannot mark the frame copied.
        best[t] = std::min(best[t], EditDistance(truthText[t], text));
        if (sure && text == truthText[t])
            copied[t] = true;
        else if (sure && IsFrame(text)) {
            ++score.Wrong;
            score.WrongLines.emplace_back(printed[p].Text, truth[t].Text);
        }
    }
    for (std::size_t t = 0; t < truth.size(); ++t) {
        score.Copied += copied[t] ? 1 : 0;
        // A frame that no printed line was assigned to costs all its characters.
        score.Errors += best[t] == std::numeric_limits<std::size_t>::max() ? truthText[t].size() : best[t];
    }
    return score;
}

} // namespace

Score ScoreByTime(const std::vector<TruthLine>& truth, const std::vector<PrintedLine>& printed)
{
    std::vector<long> owner;
    for (const PrintedLine& line : printed) {
        long chosen = -1;
        // Starting from zero, only a real overlap can win: a line at 10 to 14 s scores -1 against
        // a frame at 0 to 9 s and 3 against one at 11 to 15 s.
        double most = 0;
        for (std::size_t t = 0; t < truth.size(); ++t) {
            const double overlap = std::min(line.EndSeconds, truth[t].EndSeconds) -
                                   std::max(line.StartSeconds, truth[t].StartSeconds);
            if (overlap > most) {
                most = overlap;
                chosen = static_cast<long>(t);
            }
        }
        owner.push_back(chosen);
    }
    return Tally(truth, printed, owner);
}

Score ScoreByText(const std::vector<TruthLine>& truth, const std::vector<PrintedLine>& printed)
{
    std::vector<long> owner;
    for (const PrintedLine& line : printed) {
        const std::string text = Normalised(line.Text);
        long chosen = -1;
        std::size_t nearest = std::numeric_limits<std::size_t>::max();
        for (std::size_t t = 0; t < truth.size(); ++t) {
            const std::size_t distance = EditDistance(Normalised(truth[t].Text), text);
            // The first of equally near frames wins. The line then keeps it only up to half the
            // frame's length, rounded down: at 21 characters a distance of 10 stays and 11 is
            // dropped.
            if (distance < nearest) {
                nearest = distance;
                chosen = static_cast<long>(t);
            }
        }
        // Text nowhere near any frame sent is noise the decoder printed.
        if (chosen >= 0 && nearest > Normalised(truth[static_cast<std::size_t>(chosen)].Text).size() / 2)
            chosen = -1;
        owner.push_back(chosen);
    }
    return Tally(truth, printed, owner);
}

} // namespace vornak::listen_bench
