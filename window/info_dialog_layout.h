#pragma once

#include "twips.h"

namespace vornak::window {

// Places of the Info dialog's controls in twips, named for what they show.
inline constexpr TwipRect kInfoClientArea{0, 0, 8685, 3315};
inline constexpr TwipRect kInfoTitlePlace{120, 240, 5295, 375};
inline constexpr TwipRect kInfoCreditPlace{120, 840, 3255, 255};
inline constexpr TwipRect kInfoCallPlace{120, 1200, 735, 255};
inline constexpr TwipRect kInfoBetaPlace{3360, 1320, 3495, 495};
inline constexpr TwipRect kInfoVersionFramePlace{120, 1560, 3135, 615};
inline constexpr TwipRect kInfoVersionPlace{120, 240, 2895, 255}; // inside the version frame
inline constexpr TwipRect kInfoHomePageCaptionPlace{120, 2280, 855, 255};
inline constexpr TwipRect kInfoHomePagePlace{1080, 2280, 1815, 255};
inline constexpr TwipRect kInfoEmailCaptionPlace{120, 2640, 615, 255};
inline constexpr TwipRect kInfoEmailPlace{1080, 2640, 1815, 255};
inline constexpr TwipRect kInfoPicturePlace{5520, 120, 3000, 3000};

inline constexpr double kInfoPoints = 8.25;
inline constexpr double kInfoBannerPoints = 13.5; // the title and the BETA banner

} // namespace vornak::window
