// Test seams of the images: counting and saving them, and the reset.
#pragma once

#include <string>

#include "platform/base/types.h"

int CountLiveImages();  // off-screen images and the screen
bool SaveImagePng(ImageHandle image, const std::string& path);

// Every image freed and a new 800x600 screen, the drawing target.
void ResetGraphicsForTests();
