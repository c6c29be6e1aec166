// The presenter's decisions about frames: see frame_plan.h.
#include "platform/window/frame_plan.h"

namespace {

// Presents at most one frame per interval (about 60 a second, well above the 30 the program
// relies on): a change shows within a few milliseconds unless a frame has just gone out.
constexpr auto kFrameInterval = std::chrono::milliseconds(16);
// Frames are whole for this long after a change of the window. Every loss of its pixels is
// heard of as a change, and the settling frame mends a drawable sized late: this is a margin,
// which costs no more than whole frames for the image's changes in that second.
constexpr auto kWholeAfterChange = std::chrono::seconds(1);
// How long the window's events must have been quiet before the frame that settles it: a
// resize, its notice and the exposures come in a burst.
constexpr auto kSettle = std::chrono::milliseconds(100);

}  // namespace

void FramePlan::WindowChanged(Time now) {
  wholeUntil = now + kWholeAfterChange;
  windowChanged = now;
  swappedSinceChange = false;
  settled = false;
}

bool FramePlan::MayLook(Time now) const { return now - lastFrame >= kFrameInterval; }

void FramePlan::ImageChanged(Time now) {
  lastFrame = now;
  changePosted = true;
}

bool FramePlan::WholeFrameDue(Time now) const { return !settled && now - windowChanged >= kSettle; }

bool FramePlan::MayBePartial(Time now, int width, int height) const {
  return changePosted && settled && now >= wholeUntil && width == wholeWidth &&
         height == wholeHeight;
}

void FramePlan::Shown(Time now, bool whole, int width, int height) {
  changePosted = false;
  if (!whole) return;
  wholeWidth = width;
  wholeHeight = height;
  // Whatever frames went out in between: this one comes once the events were quiet, and after
  // a swap since the change, so the drawable had the window's size of now.
  if (swappedSinceChange && now - windowChanged >= kSettle) settled = true;
  swappedSinceChange = true;
}
