// The presenter's decisions about frames: see frame_plan.h.
#include "platform/window/frame_plan.h"

namespace {

// Presents at most one frame per interval (about 60 a second, well above the 30 the program
// relies on): a change shows within a few milliseconds unless a frame has just gone out.
constexpr auto kFrameInterval = std::chrono::milliseconds(16);
// Frames are whole for this long after a change of the window.
constexpr auto kWholeAfterChange = std::chrono::seconds(1);
// A partial frame needs a whole frame less than this long ago.
constexpr auto kWholeFrameEvery = std::chrono::seconds(1);

}  // namespace

void FramePlan::WindowChanged(Time now) { wholeUntil = now + kWholeAfterChange; }

bool FramePlan::MayLook(Time now) const { return now - lastFrame >= kFrameInterval; }

void FramePlan::ImageChanged(Time now) {
  lastFrame = now;
  changePosted = true;
}

bool FramePlan::WholeFrameDue(Time) const { return false; }

bool FramePlan::MayBePartial(Time now, int width, int height) const {
  return changePosted && now >= wholeUntil && width == wholeWidth && height == wholeHeight &&
         now - lastWholeFrame < kWholeFrameEvery;
}

void FramePlan::Shown(Time now, bool whole, int width, int height) {
  changePosted = false;
  if (!whole) return;
  wholeWidth = width;
  wholeHeight = height;
  lastWholeFrame = now;
}
