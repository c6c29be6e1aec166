// The presenter's decisions about frames: see frame_plan.h.
#include "platform/window/frame_plan.h"

namespace {

// Presents at most one frame per interval (about 60 a second, well above the 30 the program
// relies on): a change shows within a few milliseconds unless a frame has just gone out.
constexpr auto kFrameInterval = std::chrono::milliseconds(16);
// Frames are whole for this long after a change of the window.
constexpr auto kWholeAfterChange = std::chrono::seconds(1);
// A partial frame needs a whole frame less than this long ago, and a whole frame goes out at
// least this often.
constexpr auto kWholeFrameEvery = std::chrono::seconds(1);
// The second whole frame after a change of the window waits this long for the rest of a burst
// of the window's events.
constexpr auto kSettle = std::chrono::milliseconds(100);

}  // namespace

void FramePlan::WindowChanged(Time now) {
  wholeUntil = now + kWholeAfterChange;
  windowChanged = now;
  wholeSinceChange = 0;
}

bool FramePlan::MayLook(Time now) const { return now - lastFrame >= kFrameInterval; }

void FramePlan::ImageChanged(Time now) {
  lastFrame = now;
  changePosted = true;
}

bool FramePlan::WholeFrameDue(Time now) const {
  return (wholeSinceChange < 2 && now - windowChanged >= kSettle) ||
         now - lastWholeFrame >= kWholeFrameEvery;
}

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
  if (wholeSinceChange < 2) ++wholeSinceChange;
}
