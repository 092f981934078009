#pragma once

#include <QString>

// Received lines used across the window tests, with what they decode to.
namespace sample {

// Error Code 1 = 1, Main Bus 3.46 V, Status 1/2/3 = A5/0F/F0, Batt A Temp -1.13 C,
// 2015-07-13 12:44:49.
inline const QString kFrame1 = QStringLiteral("QZ9K/B T5A3B2C1 TW TT TT TTTT AE A5 0F F0 ZN ZN 5H 5H TT W W TT TT TT TT");
// Error Code 1 = 2, Main Bus 3.58 V, Status 0F/F0/A5, Batt A Temp -61.10 C,
// Batt B Temp 120.94 C, RX 153, 2015-07-13 12:45:05.
inline const QString kFrame2 = QStringLiteral("QZ9K/B T5A3B2D1 TU TT TT TTTW B4 0F F0 A5 ZS ZH TT FF TU W S 1A TW NN TT");
// Error Code 1 = 3, Main Bus 3.06 V, every status bit clear, 2015-07-13 12:45:21.
inline const QString kFrame3 = QStringLiteral("QZ9K/B T5A3B2E1 TS TT TT TTTU 9A TT TT TT ZN ZN 7H 6H TS W H 2A TU 8A TT");

inline const QString kThreeFrames = kFrame1 + QStringLiteral("\r\n") + kFrame2 + QStringLiteral("\r\n") + kFrame3;

} // namespace sample
