// The presenter's decisions about frames, kept apart from GL so that any order and timing of
// the window's events can be played to them: when a frame goes out, and whether it may redraw
// and send only the changed part of the window.
//
// A GL drawable may take the window's size at the first drawing after a swap, so a frame drawn
// after a resize the window thread had not heard of yet shows the picture moved and cut. Every
// change of the window is heard of (resize, map, visibility, exposure), and frames are whole
// for a while after one; once the window's events have been quiet for a moment, one more whole
// frame goes out, drawn after a swap and so at the window's settled size: a wrong frame never
// stays. A window that does not change and an image that does not change cost no frame at all.
#pragma once

#include <chrono>

class FramePlan {
 public:
  using Time = std::chrono::steady_clock::time_point;

  // The window was resized, mapped, unmapped, covered, uncovered or exposed: what it showed
  // may be gone, now or when the server's exposure follows.
  void WindowChanged(Time now);
  // Frame timer: whether to look for a changed image now (at most one frame per interval).
  bool MayLook(Time now) const;
  // Frame timer: the image changed and its frame was asked for.
  void ImageChanged(Time now);
  // Frame timer: whether a whole frame is due although the image did not change: the one that
  // settles the window once its events have been quiet.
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
  bool swappedSinceChange = true;  // a whole frame went out since the window last changed
  bool settled = true;             // and one went out after it, once its events were quiet
  int wholeWidth = 0;              // the window's size at the last whole frame
  int wholeHeight = 0;
};
