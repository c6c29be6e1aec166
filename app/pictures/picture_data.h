// The pictures as constant hex texts, generated at build time from app/pictures/art.
#pragma once

#include <string_view>

extern const std::string_view kWelcomePictureHex;           // 820x520 PNG, RGBA
extern const std::string_view kDisclaimerPictureHex;        // 800x480 PNG, RGB
extern const std::string_view kSecondDisclaimerPictureHex;  // 805x485 PNG, RGB
extern const std::string_view kInvalidPathPictureHex;       // 805x423 baseline JPEG
extern const std::string_view kFirstPagePictureHex;         // 800x516 PNG, RGBA
extern const std::string_view kDisplayBackdropPictureHex;   // 800x600 PNG, RGBA
extern const std::string_view kAboutPictureHex;             // 800x154 PNG, RGB
