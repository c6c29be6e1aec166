// Test tool: covers a rectangle of the screen with a window of one colour, as another program's
// window does, and tells whether what was under it comes back once the window goes.
//   cover_window X Y W H RRGGBB [held]
// Reads the rectangle from the screen, maps an override-redirect window of the colour over it
// and prints "mapped" once the colour shows there. At a line on stdin (or its end) it unmaps the
// window, then reads the rectangle every 5 ms until it is as it was before the cover: prints
// "back after N ms" and ends with 0, or, not back within 500 ms, says what is left and ends
// with 1.
// "held": the unmap is made while this client holds the server (XGrabServer, as window managers
// and screen grabbers do) from before one turn of the clock's second until after the next, a
// second or more after the map. A program that began a frame at the first turn waits for the
// server all that while, and then hears of the exposure in the same moment as of the second
// turn's change of its picture. The 500 ms count from the server's release.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;
constexpr Ms kLimit{500};
constexpr Ms kPoll{5};
// Held: by this long after a turn, the program has drawn the new second and begun its frame.
constexpr Ms kAfterTurn{400};
// The first turn comes at least this long after the map: for a while after a change of its
// window (the map may be one) the program's frames are whole, not of the changed part only.
constexpr Ms kAfterMap{1200};

struct Area {
  int x = 0, y = 0;
  unsigned width = 0, height = 0;
};

// The rectangle's pixels as 0xRRGGBB, row by row; empty when it could not be read.
std::vector<unsigned long> Read(Display* display, const Area& a) {
  XImage* image = XGetImage(display, DefaultRootWindow(display), a.x, a.y, a.width, a.height,
                            AllPlanes, ZPixmap);
  std::vector<unsigned long> pixels;
  if (image == nullptr) return pixels;
  pixels.reserve(static_cast<size_t>(a.width) * a.height);
  for (unsigned y = 0; y < a.height; ++y) {
    for (unsigned x = 0; x < a.width; ++x) {
      pixels.push_back(XGetPixel(image, static_cast<int>(x), static_cast<int>(y)) & 0xFFFFFF);
    }
  }
  XDestroyImage(image);
  return pixels;
}

size_t Count(const std::vector<unsigned long>& pixels, unsigned long colour) {
  size_t n = 0;
  for (const unsigned long p : pixels) n += p == colour ? 1 : 0;
  return n;
}

size_t Differ(const std::vector<unsigned long>& a, const std::vector<unsigned long>& b) {
  if (a.size() != b.size()) return a.size() + b.size();
  size_t n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i] ? 1 : 0;
  return n;
}

// Sleeps until `after` past the next turn of the wall clock's second that comes at `from` or
// later.
void SleepPastTurn(std::chrono::system_clock::time_point from) {
  const auto turn = std::chrono::ceil<std::chrono::seconds>(from);
  std::this_thread::sleep_until(turn + kAfterTurn);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: cover_window X Y W H RRGGBB [held]\n");
    return 2;
  }
  const Area area{std::atoi(argv[1]), std::atoi(argv[2]), static_cast<unsigned>(std::atoi(argv[3])),
                  static_cast<unsigned>(std::atoi(argv[4]))};
  const unsigned long colour = std::strtoul(argv[5], nullptr, 16);
  const bool held = argc > 6 && std::strcmp(argv[6], "held") == 0;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr || area.width == 0 || area.height == 0) return 2;
  const std::vector<unsigned long> before = Read(display, area);
  if (before.empty() || Count(before, colour) != 0) {
    std::fprintf(stderr, "cover_window: the screen already has the colour there\n");
    return 2;
  }

  // The server paints the background itself as it maps the window: no drawing of ours.
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = colour;
  attributes.event_mask = StructureNotifyMask;
  const Window cover =
      XCreateWindow(display, DefaultRootWindow(display), area.x, area.y, area.width, area.height, 0,
                    CopyFromParent, InputOutput, CopyFromParent,
                    CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
  XMapRaised(display, cover);
  XEvent event{};
  do {
    XNextEvent(display, &event);
  } while (event.type != MapNotify);
  XSync(display, False);
  const auto mapped = std::chrono::system_clock::now();
  const std::vector<unsigned long> covered = Read(display, area);
  if (Count(covered, colour) != covered.size()) {
    std::fprintf(stderr, "cover_window: the cover does not show\n");
    return 2;
  }
  std::puts("mapped");
  std::fflush(stdout);

  std::string line;
  std::getline(std::cin, line);
  if (held) {
    SleepPastTurn(std::max(mapped + kAfterMap, std::chrono::system_clock::now()));
    XGrabServer(display);
    XSync(display, False);
    SleepPastTurn(std::chrono::system_clock::now());
    XUnmapWindow(display, cover);
    XSync(display, False);
    SleepPastTurn(std::chrono::system_clock::now());
    XUngrabServer(display);
  } else {
    XUnmapWindow(display, cover);
  }
  XSync(display, False);
  const auto gone = Clock::now();
  for (;;) {
    const bool last = Clock::now() - gone >= kLimit;
    const std::vector<unsigned long> now = Read(display, area);
    const size_t differ = Differ(now, before);
    if (differ == 0) {
      const auto ms = std::chrono::duration_cast<Ms>(Clock::now() - gone).count();
      std::printf("back after %lld ms\n", static_cast<long long>(ms));
      return 0;
    }
    if (last) {
      std::printf(
          "not back %lld ms after the window went: %zu of %zu pixels differ, %zu of "
          "them of its colour\n",
          static_cast<long long>(kLimit.count()), differ, now.size(), Count(now, colour));
      return 1;
    }
    std::this_thread::sleep_for(kPoll);
  }
}
