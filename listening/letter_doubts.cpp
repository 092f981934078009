#include "letter_doubts.h"

#include "keying_envelope.h"
#include "morse_code.h"
#include "percentile.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <optional>
#include <string>
#include <string_view>

namespace vornak::listening {

namespace {

constexpr double kFadedFraction = 0.5; // -3 dB
constexpr double kFadeSpreads = 2;
constexpr double kStrongDash = 60;
// A gap of this many dots or more is a word gap (letter gaps are 3, word gaps 7).
constexpr double kWordGapWithin = 5;
// How far a word gap may stray from its 7 dots: uneven keying moves it by
// a fraction of a dot.
constexpr double kWordGapSlackDots = 1.0;
// A letter whose marks average this far over the noise (15 dB in a dot)
// would still be heard with a mark faded well below them.
constexpr double kFadeProofMarkSnr = 30;
// Measured on strong passes in Rayleigh fading (+30 dB, 20 recordings):
// 4 (6 dB) cost 60 % of the frames, 8 (9 dB) 30 % and no wrong frame, 16
// let one through.
constexpr double kNullFall = 8;
constexpr double kFaintPairFraction = 0.5;
// A dot this far over the noise (10 dB in a dot) stands clear of it: its
// phase is known to within a fifth of a radian.
constexpr double kClearDotSnr = 10;
// ... and one this far (6 dB) to within a third of a radian: enough to
// tell a null's half circle between two dim dots from no turn at all.
constexpr double kDimPhaseSnr = 4;
// Between the two, the dots either side of a gap in a strong letter whose
// phases must show no null between them (8 dB: within 0.3 radian). From
// kClearDotSnr, that took Rayleigh fading with drift at +10 dB from 184
// sure frames to 187 over seeds 1 to 20, 189 to 194 over 21 to 40 and 197
// to 206 over 41 to 60, and at 0 dB over 21 to 40 from 42 to 43, with no
// other count moved and no new wrong frame; from kDimPhaseSnr it let one
// through.
constexpr double kSteadyPhaseSnr = 6;
// A level this far (17 dB) under the strongest in the reading: deeper than
// a slow fade's trough (10 to 15 dB), where a Rayleigh fade's nulls reach.
constexpr double kDeepFade = 50;
// A dash keyed through a fade keeps at least this share of its ends' power
// midway between them, where two dots leave the gap to noise.
constexpr double kKeyedThroughShare = 0.5;
// The letters either side whose marks measure the carrier's steady turn.
constexpr std::size_t kTurnLetters = 3;
constexpr double kQuietGapShare = 0.25;
// Noise alone holds this many times its mean power once in e^20: a gap
// louder than that holds a mark.
constexpr double kLoudGapSnr = 20;
// Inside the frame a letter cut short moves the next one, and the next
// letter's marks weigh against it; at the frame's free end only the place
// of the missing mark does, and one dot that noise dimmed turns a 5 into a
// sure H. There that place must read as silence by half as much again as
// the sure margin (4 nats). Over 20 recordings at -9 dB, 8 cost 7 frames
// of 152 and 6 costs 3.
constexpr double kFreeEndSilence = 6;
// Where one or two further marks would lie after the frame's last letter
// (a dot, its gap and a dot, or a dash, and a dot more).
constexpr int kFurtherMarksDots = 5;

// The step of letter i's dot place `dot` (in dots from its start), which may
// lie past the recording's end ...
std::size_t PlaceOf(const ReadingOnGrid& read, std::size_t i, int dot)
{
    return read.Reading.Starts[i] + static_cast<std::size_t>(dot * read.StepsPerDot);
}

// ... and the last step heard, where it does.
std::size_t StepOf(const ReadingOnGrid& read, std::size_t i, int dot)
{
    return std::min(read.Power.size() - 1, PlaceOf(read, i, dot));
}

// The reading may put a word gap where the layout has a letter gap, or the
// other way round, if that pays for itself: where a fade swallowed a
// letter's first marks, what is left reads as a shorter letter after a
// longer gap (D as E). The layout is fixed, so such a gap says the letters
// on both sides of it are not what was keyed. A word gap stretched well
// past its 7 dots is the same sign.
std::vector<bool> OffLayout(const ReadingOnGrid& read)
{
    const FrameReading& best = read.Reading;
    const int grid = read.StepsPerDot;
    std::vector<bool> off(best.Letters.size(), false);
    for (std::size_t i = 1; i < best.Letters.size() && i < read.Slots.size(); ++i) {
        const std::size_t end = PlaceOf(read, i - 1, LetterDots(best.Letters[i - 1]));
        const double gap = (static_cast<double>(best.Starts[i]) - static_cast<double>(end)) / grid;
        const bool wordGap = gap >= kWordGapWithin;
        if (wordGap != read.Slots[i - 1].WordGapAfter || (wordGap && std::abs(gap - kWordGapDots) > kWordGapSlackDots))
            off[i - 1] = off[i] = true;
    }
    return off;
}

// The signal power (noise taken off) heard at letter i's dot place `dot`.
double HeardAt(const ReadingOnGrid& read, std::size_t i, int dot)
{
    return double(read.Power[StepOf(read, i, dot)]) - read.Noise;
}

// Letter i's marks average so far over the noise that a mark faded well
// below them would still be heard.
bool FadeProof(const ReadingOnGrid& read, std::size_t i)
{
    const std::vector<int> keyed = KeyedDots(read.Reading.Letters[i]);
    double heard = 0;
    for (int dot : keyed)
        heard += HeardAt(read, i, dot);
    return heard / static_cast<double>(keyed.size()) > kFadeProofMarkSnr * read.Noise;
}

// How far a mark's power (noise taken off) strays from `level` in noise of
// power `noise`.
double MarkPowerVariance(double level, double noise)
{
    return 2 * level * noise + noise * noise;
}

// Marks heard at `heard` in all, where the level says `expected`, fell short
// of it by more than noise of `variance` moves them: the level is wrong there.
bool FellShort(double heard, double expected, double variance)
{
    return heard < kFadedFraction * expected - kFadeSpreads * std::sqrt(variance);
}

// A letter whose own marks come in weaker than the level around them sits
// in a fade the level did not follow: there a faded mark reads as a sure
// silence, so the letter cannot be sure. Unless it is fade-proof.
bool InFade(const ReadingOnGrid& read, std::size_t i)
{
    if (FadeProof(read, i))
        return false;
    const double noise = read.Noise;
    double heard = 0;
    double expected = 0;
    double variance = 0;
    for (int dot : KeyedDots(read.Reading.Letters[i])) {
        const double level = read.Level[StepOf(read, i, dot)];
        heard += HeardAt(read, i, dot);
        expected += level;
        variance += MarkPowerVariance(level, noise);
    }
    // Noise alone moves a letter's power by its spread: only a shortfall
    // beyond that says the level is wrong here (one faint dot of an E is
    // often just noise).
    return FellShort(heard, expected, variance);
}

// How the carrier's phase turns over two dots near letter i: summed over
// every two of the keyed dot places two dots apart in the letters around it
// but the pair `a`, `b` itself. The tone left after mixing turns it steadily;
// a pair each side of a null turns by half a circle more, but weighs little,
// its marks being faint.
std::complex<double> TurnOverTwoDots(const ReadingOnGrid& read, std::size_t i, std::size_t a, std::size_t b)
{
    const FrameReading& best = read.Reading;
    const auto apart = static_cast<std::size_t>(2 * read.StepsPerDot);
    std::complex<double> turn;
    const std::size_t last = std::min(best.Letters.size() - 1, i + kTurnLetters);
    for (std::size_t j = i > kTurnLetters ? i - kTurnLetters : 0; j <= last; ++j) {
        const std::vector<int> keyed = KeyedDots(best.Letters[j]);
        for (int dot : keyed) {
            const std::size_t from = PlaceOf(read, j, dot);
            const std::size_t to = from + apart;
            if (to >= read.Phasor.size() || (from == a && to == b) || std::find(keyed.begin(), keyed.end(), dot + 2) == keyed.end())
                continue;
            turn += std::complex<double>(read.Phasor[to]) * std::conj(std::complex<double>(read.Phasor[from]));
        }
    }
    return turn;
}

// Whether the carrier's phase turned from step `a` to step `b`, two dots on
// in letter i, within a quarter circle of its steady turn there; nothing
// where the phase or its steady turn was not measured.
std::optional<bool> TurnsSteadily(const ReadingOnGrid& read, std::size_t i, std::size_t a, std::size_t b)
{
    if (b >= read.Phasor.size())
        return std::nullopt;
    const std::complex<double> turn = std::complex<double>(read.Phasor[b]) * std::conj(std::complex<double>(read.Phasor[a]));
    const std::complex<double> steady = TurnOverTwoDots(read, i, a, b);
    if (std::abs(steady) <= 0)
        return std::nullopt;
    return (turn * std::conj(steady)).real() > 0;
}

// The step of the last dot place of the dash starting at step `at`.
std::size_t DashEnd(const ReadingOnGrid& read, std::size_t at)
{
    return at + static_cast<std::size_t>((kDashDots - 1) * read.StepsPerDot);
}

// The power (noise taken off) heard at the weaker end of the dash starting
// at step `at`, and the least heard between its ends; nothing where the
// dash runs past the recording.
struct PowerAcrossADash {
    double WeakerEnd;
    double LeastInside;
};

std::optional<PowerAcrossADash> PowerAcross(const ReadingOnGrid& read, std::size_t at)
{
    const std::size_t end = DashEnd(read, at);
    if (end >= read.Power.size())
        return std::nullopt;
    const auto inside = read.Power.subspan(at + 1, end - at - 1);
    return PowerAcrossADash{std::min(double(read.Power[at]), double(read.Power[end])) - read.Noise,
                            double(*std::min_element(inside.begin(), inside.end())) - read.Noise};
}

// Two dots could have been keyed where the dash starting at step `at`
// was read: both its ends stand over the noise as dim dots do, and its
// power falls under the weaker end's somewhere between them. A sure silence
// read where the power holds up is the carrier's phase read wrong, not a gap.
bool DipsBetweenDots(const ReadingOnGrid& read, std::size_t at)
{
    const std::optional<PowerAcrossADash> power = PowerAcross(read, at);
    return power && power->WeakerEnd >= kDimPhaseSnr * read.Noise && power->LeastInside < power->WeakerEnd;
}

// ... and the power between them falls as low as in a gap.
bool GapBetweenDots(const ReadingOnGrid& read, std::size_t at)
{
    const std::optional<PowerAcrossADash> power = PowerAcross(read, at);
    return power && power->LeastInside < kQuietGapShare * power->WeakerEnd;
}

// The dash starting at step `at` was keyed through: its ends stand clear of
// the noise and its middle keeps a good share of their power. Weighed
// against a level a fade left too high, such a dash's middle reads as a
// gap. Between two dots the middle dot's worth holds noise alone, and
// seldom that much. Only the middle is weighed: asking as much of every
// step between the ends cleared fewer (over seeds 1 to 20 of Rayleigh
// fading at +30 dB, 237 sure frames against 245).
bool KeyedThrough(const ReadingOnGrid& read, std::size_t at)
{
    const std::size_t middle = at + static_cast<std::size_t>(read.StepsPerDot);
    const std::size_t end = DashEnd(read, at);
    if (end >= read.Power.size())
        return false;
    const double ends = std::min(double(read.Power[at]), double(read.Power[end])) - read.Noise;
    return ends >= kClearDotSnr * read.Noise && double(read.Power[middle]) - read.Noise >= kKeyedThroughShare * ends;
}

// A dash is weighed at its three dot places only, so two dots moved by
// keying jitter onto those places pass for it (5 read as B or F), as do
// two dots a position's letters leave no other reading for. A real dash
// keys down all through: every place between its ends must hear it, as a
// mark or, where a fade took the evidence, as power. Clearing a dash keyed
// through took Rayleigh fading at +30 dB from 201 sure frames to 245 over
// seeds 1 to 20; with the dim pair check below, no new wrong frame.
//
// A sure silence inside says two dots only where both ends were heard as
// dots would be, and where the carrier's phase holds across: a fade's null
// inside a dash turns it (see NoNullBetween), two dots keep it. In Rayleigh
// fading with drift at +10 dB that took seeds 1 to 20 from 161 sure frames
// to 176 and seeds 21 to 40 from 167 to 182, with no new wrong frame.
bool DashSplit(const ReadingOnGrid& read, std::size_t i)
{
    const int grid = read.StepsPerDot;
    const std::size_t steps = read.Evidence.size();
    for (const LetterMark& mark : MarksOf(read.Reading.Letters[i])) {
        if (mark.Dots != kDashDots)
            continue;
        const std::size_t at = PlaceOf(read, i, mark.At);
        std::vector<float> inside;
        for (std::size_t k = 1; k < static_cast<std::size_t>(mark.Dots - 1) * grid && at + k < steps; ++k)
            inside.push_back(read.Evidence[at + k]);
        if (inside.empty())
            continue;
        // Where the dash is strong, noise moves its evidence by about the
        // square root of twice its size; a dip to a quarter of its middle is
        // a gap between two dots, not noise.
        const float lowest = *std::min_element(inside.begin(), inside.end());
        const double middle = Percentile(inside, 0.5);
        const bool silenceBetweenDots =
            lowest < kFaintestMark && DipsBetweenDots(read, at) &&
            TurnsSteadily(read, i, at, DashEnd(read, at)).value_or(true);
        // Keying jitter can move a letter's first dot late and shorten the
        // gap after it: a dash read over both dots then keeps half its
        // ends' power at its middle place, on the first dot's slope, and
        // passes for keyed through, though the power between falls to a few
        // percent of the ends (5 read as B and H as D, every letter sure). A
        // null that deep would turn the carrier's phase by most of a half
        // circle; where the phase holds, the dip is a gap. Over seeds 1 to
        // 20 with jitter of a tenth of a dot, that took +20 dB from 7 wrong
        // frames in 77 sure to none and +10 dB from 3 in 83 to none, with no
        // sure frame lost; over 21 to 40 it cost one frame at 22 WPM and one
        // in Rayleigh fading with drift at 0 dB.
        if (silenceBetweenDots && GapBetweenDots(read, at))
            return true;
        if ((silenceBetweenDots || (middle > kStrongDash && lowest < 0.25 * middle)) && !KeyedThrough(read, at))
            return true;
    }
    return false;
}

// The place `gap` dots into letter i holds little of the power of the
// places either side of it, as a gap between two marks does: the matched
// filter catches only a few percent of them off the grid, where a dash's
// middle holds about as much as its ends.
bool QuietGap(const ReadingOnGrid& read, std::size_t i, int gap)
{
    return HeardAt(read, i, gap) < kQuietGapShare * std::min(HeardAt(read, i, gap - 1), HeardAt(read, i, gap + 1));
}

// The gap after a letter must be silent: marks heard there belong to it (a
// jittered 5 read as S with its last dots left in the gap). So must the
// gaps inside it: H laid over a W whose dashes a fade thinned keys its dots
// on the dashes, and its gaps fall inside them.
bool GapHeard(const ReadingOnGrid& read, std::size_t i)
{
    const FrameReading& best = read.Reading;
    const int grid = read.StepsPerDot;
    const std::size_t steps = read.Evidence.size();
    const std::vector<LetterMark> letterMarks = MarksOf(best.Letters[i]);
    std::vector<float> marks;
    for (int dot : KeyedDots(best.Letters[i]))
        if (const std::size_t t = PlaceOf(read, i, dot); t < steps)
            marks.push_back(read.Evidence[t]);
    // After the last letter the reading ends freely: a letter gap's worth
    // there must be silent too, or the last letter lost its tail (5 as H).
    const std::size_t next = i + 1 < best.Starts.size() ? best.Starts[i + 1]
                                                          : best.EndStep + static_cast<std::size_t>(kLetterGapDots + 1) * grid;
    const double loud = std::max(-kFaintestMark, 0.25 * Percentile(marks, 0.5));
    // The gap after each mark but the last, inside the letter: weighed as
    // a mark, and against the marks either side, since a level set too high
    // by loud marks nearby weighs a dash's middle as a sure gap (A as S).
    for (std::size_t k = 0; k + 1 < letterMarks.size(); ++k) {
        const int gap = letterMarks[k].At + letterMarks[k].Dots;
        const std::size_t t = PlaceOf(read, i, gap);
        if (t >= steps)
            continue;
        if (read.Evidence[t] > loud || (!QuietGap(read, i, gap) && HeardAt(read, i, gap) > kLoudGapSnr * read.Noise))
            return true;
    }
    // A dot past the last mark on; the next letter's window starts a dot
    // before it ends.
    const std::size_t at = PlaceOf(read, i, letterMarks.back().At + letterMarks.back().Dots + 1);
    for (std::size_t t = at - grid / 2; t + grid + grid / 2 <= next && t < steps; ++t)
        if (read.Evidence[t] > loud)
            return true;
    return false;
}

// Position i may hold a letter keyed as `code`.
bool MayHold(const ReadingOnGrid& read, std::size_t i, std::string_view code)
{
    const char letter = LetterOfCode(code);
    return letter != 0 && read.Slots[i].Letters.find(letter) != std::string_view::npos;
}

// Letter i's marks k and k + 1 are two dots that, with the gap between them
// keyed down, make a dash of a letter its position may hold.
bool DashCouldFill(const ReadingOnGrid& read, std::size_t i, std::size_t k)
{
    const std::vector<LetterMark> marks = MarksOf(read.Reading.Letters[i]);
    if (k + 1 >= marks.size() || marks[k].Dots != 1 || marks[k + 1].Dots != 1)
        return false;
    const std::string_view code = MorseCodeOf(read.Reading.Letters[i]);
    return MayHold(read, i, std::string(code.substr(0, k)) + "-" + std::string(code.substr(k + 2)));
}

// No fade's null lies between letter i's dot place `from` and the one two
// dots on, and the place between them is a real gap. The fade's complex
// gain runs almost straight through a null, and its phase turns by
// 2 atan(r) across it, where r is how far the ends stand over the bottom in
// amplitude: a turn within a quarter circle of the steady one leaves the
// middle at most 3 dB under the ends. Both ends must stand clear of the
// noise for their phases to say so. And where the middle still holds a good
// share of the ends' power, a dash keyed through it, weighed against a level
// set too high by loud marks nearby, passes for a gap.
bool NoNullBetween(const ReadingOnGrid& read, std::size_t i, int from, double clearSnr)
{
    const std::size_t a = PlaceOf(read, i, from);
    const std::size_t b = PlaceOf(read, i, from + 2);
    if (b >= read.Phasor.size())
        return false;
    const auto clear = [&](std::size_t t) { return double(read.Power[t]) > clearSnr * read.Noise; };
    return clear(a) && clear(b) && QuietGap(read, i, from + 1) && TurnsSteadily(read, i, a, b).value_or(false);
}

// A fade's null can take the middle of a dash, and the dash then reads as
// two dots with a sure gap between them (F as 5, C as 6): next to a mark at
// full strength a faint value reads as silence. The fade check above lets
// strong letters through, so for them the two dots either side of a gap a
// dash could fill must each come within kNullFall of the letter's strongest
// mark, unless their phases and the gap's silence say no null lay there:
// across a letter a fade moves the marks by far more than 9 dB. With that
// exception, and the gap's power and the fading free end weighed as above,
// Rayleigh fading at +30 dB went from 138 sure frames to 201 over seeds 1
// to 20 (159 to 220 over 21 to 40), with drift at +10 dB from 117 to 156
// (132 to 161), with no new wrong frame; the exception alone let through
// three that those two checks now stop.
bool NullInAGap(const ReadingOnGrid& read, std::size_t i)
{
    if (i >= read.Slots.size() || !FadeProof(read, i))
        return false; // the fade check weighs letters that are not
    double strongest = 0;
    for (int dot : KeyedDots(read.Reading.Letters[i]))
        strongest = std::max(strongest, HeardAt(read, i, dot));
    const std::vector<LetterMark> marks = MarksOf(read.Reading.Letters[i]);
    for (std::size_t k = 0; k + 1 < marks.size(); ++k)
        if (DashCouldFill(read, i, k) && std::min(HeardAt(read, i, marks[k].At), HeardAt(read, i, marks[k + 1].At)) < strongest / kNullFall &&
            !NoNullBetween(read, i, marks[k].At, kSteadyPhaseSnr))
            return true;
    return false;
}

// A letter too faint for the null check above, deep in a fade: its two
// dots that a dash could fill may be that dash's ends with a null between
// them (B as 5, C as 6), and at a few times the noise nothing in their
// power tells. Their phases still do: no half circle's turn between them,
// and a quiet gap. With the dash keyed through above, seeds 1 to 40 of
// Rayleigh fading with drift printed 3 wrong frames fewer (B as 5 among
// them) and, at 0 dB, 6 sure frames fewer of 80.
bool DimPairInAFade(const ReadingOnGrid& read, std::size_t i, double strongestLevel)
{
    if (i >= read.Slots.size() || FadeProof(read, i))
        return false;
    const std::vector<LetterMark> marks = MarksOf(read.Reading.Letters[i]);
    for (std::size_t k = 0; k + 1 < marks.size(); ++k)
        if (DashCouldFill(read, i, k) && read.Level[StepOf(read, i, marks[k].At + 1)] < strongestLevel / kDeepFade &&
            !NoNullBetween(read, i, marks[k].At, kDimPhaseSnr))
            return true;
    return false;
}

// At the frame's end the level has marks on one side only, and where a fade
// deepens there it stands too high: the last letter's dash whose middle
// faded reads as two faint dots with a sure gap between them (C as 6). Two
// dots that a dash could fill, both heard at under half the level, leave
// the last letter in doubt; the null check above weighs strong letters.
bool FaintPairAtTheEnd(const ReadingOnGrid& read, std::size_t i)
{
    if (i + 1 != read.Reading.Letters.size() || i >= read.Slots.size() || FadeProof(read, i))
        return false;
    const std::vector<LetterMark> marks = MarksOf(read.Reading.Letters[i]);
    const auto faint = [&](int dot) { return HeardAt(read, i, dot) < kFaintPairFraction * read.Level[StepOf(read, i, dot)]; };
    for (std::size_t k = 0; k + 1 < marks.size(); ++k)
        if (DashCouldFill(read, i, k) && faint(marks[k].At) && faint(marks[k + 1].At))
            return true;
    return false;
}

// The frame's last letter, where one more mark would make another letter
// its position may hold (H and 5, S and H, T and N or M), needs a clear
// silence where that mark would start; a recording that ends before that
// place cannot tell.
bool CutShortAtTheEnd(const ReadingOnGrid& read, std::size_t i)
{
    if (i + 1 != read.Reading.Letters.size() || i >= read.Slots.size())
        return false;
    const std::string code(MorseCodeOf(read.Reading.Letters[i]));
    if (!MayHold(read, i, code + ".") && !MayHold(read, i, code + "-"))
        return false;
    const LetterMark last = MarksOf(read.Reading.Letters[i]).back();
    const int further = last.At + last.Dots + 1;
    const std::size_t at = PlaceOf(read, i, further);
    if (at >= read.Evidence.size() || read.Evidence[at] > -kFreeEndSilence)
        return true;
    // Power plainly over the noise where one or two further marks would lie
    // is a mark, however the level weighs it: a fade deepening at the end
    // left a D's dots at 10 and 28 times the noise under a level of 157,
    // and the D read as a sure T.
    for (int dot = further; dot < further + kFurtherMarksDots; ++dot)
        if (HeardAt(read, i, dot) > kLoudGapSnr * read.Noise)
            return true;
    // Where a fade deepens at the frame's end, the level, measured on the
    // marks before, stands far over a further mark, which then weighs as a
    // sure silence (B as D). Where the last mark fell short of the level by
    // more than its noise explains, the place must also read as silence
    // weighed at the power the fall from the mark before to the last one
    // leads to. Near the noise a mark falls that short by chance, and there
    // the test cost sure frames in every condition.
    const double lastHeard = HeardAt(read, i, further - 2);
    const double level = read.Level[StepOf(read, i, further - 2)];
    if (!FellShort(lastHeard, level, MarkPowerVariance(level, read.Noise)))
        return false;
    double expected = std::max(lastHeard, 0.0);
    if (const double before = further >= 4 ? HeardAt(read, i, further - 4) : 0.0; before > lastHeard)
        expected *= lastHeard / before;
    if (MarkLogLikelihood(read.Power[at], expected, read.Noise) > -kFreeEndSilence)
        return true;
    // A further dash is weighed whole: one fading in starts faint (an E
    // whose A-making dash came in at 5, 14 and 15 times the noise).
    if (!MayHold(read, i, code + "-"))
        return false;
    double dash = 0;
    for (int dot = further; dot < further + kDashDots; ++dot)
        dash += MarkLogLikelihood(read.Power[StepOf(read, i, dot)], expected, read.Noise);
    return dash > -kFreeEndSilence;
}

} // namespace

std::vector<bool> LettersInDoubt(const ReadingOnGrid& read)
{
    std::vector<bool> doubt = OffLayout(read);
    const FrameReading& best = read.Reading;
    const std::size_t end = std::min(best.EndStep, read.Level.size());
    const double strongest =
        best.FirstStep < end ? double(*std::max_element(read.Level.begin() + static_cast<std::ptrdiff_t>(best.FirstStep),
                                                         read.Level.begin() + static_cast<std::ptrdiff_t>(end)))
                             : 0.0;
    for (std::size_t i = 0; i < doubt.size(); ++i)
        if (!doubt[i])
            doubt[i] = InFade(read, i) || DashSplit(read, i) || GapHeard(read, i) || NullInAGap(read, i) ||
                       DimPairInAFade(read, i, strongest) || FaintPairAtTheEnd(read, i) || CutShortAtTheEnd(read, i);
    return doubt;
}

} // namespace vornak::listening
