// The embedded pictures and the routines that unpack and show them.
#pragma once

#include <string>
#include <string_view>

#include "app/flow.h"

// Writes the picture's bytes to fileName in the current folder, loads it and makes it the
// screen. The file stays; each caller deletes it at its own moment.
void UnpackPicture(const std::string& fileName, std::string_view hexText);

void ShowWelcome();
void ShowDisclaimer();
void ShowSecondDisclaimer();
void ShowInvalidPathNotice(const std::string& path);
void ShowFirstPage();
void ShowDisplayBackdrop();
Next AboutBox();
