// A fresh set of images (an 800x600 screen as target) with errors recorded, for the tests of
// drawing, text and picture loading.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/images/graphics.h"
#include "platform/testing.h"
#include "tests/support/test_support.h"

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGraphicsForTests();
    recorder_ = std::make_unique<ErrorRecorder>();
  }
  void TearDown() override {
    recorder_.reset();
    ResetGraphicsForTests();
  }
  std::vector<int> Errors() const { return recorder_->Numbers(); }

  // An image of one colour.
  static ImageHandle Filled(int width, int height, ColourArgb colour) {
    const ImageHandle before = GetDestImage();
    const ImageHandle image = NewImage(width, height);
    SetDestImage(image);
    ClearScreen(colour);
    SetDestImage(before);
    return image;
  }

  std::unique_ptr<ErrorRecorder> recorder_;
};
