// The presenter's decisions about frames, kept apart from GL so that any order and timing of
// the window's events can be played to them: when a frame goes out, and whether it may redraw
// and send only the changed part of the window. A GL drawable may take the window's size at
// the first drawing after a swap, so a frame drawn after a resize the window thread had not
// heard of yet shows the picture moved and cut; after any change of the window a second whole
// frame follows the first, and a whole frame goes out at least once a second even when nothing
// changed: a wrong frame never stays.
#pragma once

#include <chrono>

class FramePlan {
 public:
  using Time = std::chrono::steady_clock::time_point;

  // The window was resized, mapped, unmapped, covered or uncovered: what it showed may be gone,
  // now or when the server's exposure follows.
  void WindowChanged(Time now);
  // Frame timer: whether to look for a changed image now (at most one frame per interval).
  bool MayLook(Time now) const;
  // Frame timer: the image changed and its frame was asked for.
  void ImageChanged(Time now);
  // Frame timer: whether a whole frame is due although the image did not change: a second one
  // after a change of the window, or the one of each second.
  bool WholeFrameDue(Time now) const;
  // Display: whether a frame the timer asked for may be partial, for a window of this size
  // (the caller adds what only it knows: the damage, a dialog, the copy being available).
  bool MayBePartial(Time now, int width, int height) const;
  // Display: a frame went out, whole or partial, for a window of this size.
  void Shown(Time now, bool whole, int width, int height);

 private:
  Time lastFrame{};
  bool changePosted = false;
  Time wholeUntil = Time::max();
  Time windowChanged{};
  int wholeSinceChange = 2;  // whole frames since the window last changed (two settle it)
  Time lastWholeFrame{};
  int wholeWidth = 0;  // the window's size at the last whole frame
  int wholeHeight = 0;
};
