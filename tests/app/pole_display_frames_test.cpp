// What the window is sent while the display runs: frames built only from the pixels that
// changed equal the screen after every pass, and a pass that changes no pixel sends nothing.
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/window/window_backend.h"
#include "tests/app/pole_display_fixture.h"

namespace {

using namespace pole;

TEST_F(PoleDisplayTest, FramesOfChangesOnlyEqualTheScreenAfterEveryPass) {
  PoleRecords r{.text1 = "MILK 2L",
                .text2 = "          2.19",
                .counter = 1,
                .net = 219,
                .tax = 17,
                .total = 236,
                .show = '1'};
  WritePole(r);
  ScreenSnapshot frame;
  std::string lastTime;
  bool wrote = true;
  int frames = 0;
  int quietPasses = 0;
  constexpr int kPasses = 200;
  Run(kPasses, [&](int pass) {
    // The screen as the last pass left it, against the frame that only took its changes.
    const bool sent = TakeScreenSnapshot(frame);
    const Capture screen = CaptureImage(GetScreenImage());
    ASSERT_EQ(frame.pixels, screen.px) << "after pass " << pass - 1;
    const std::string time = GetTimeString();
    if (!wrote && time == lastTime) {
      EXPECT_FALSE(sent) << "pass " << pass - 1 << " changed no pixel: " << frame.changed.first.x
                         << "," << frame.changed.first.y << " " << frame.changed.second.x << ","
                         << frame.changed.second.y;
      ++quietPasses;
    }
    frames += sent ? 1 : 0;
    lastTime = time;
    // The till: a new line now and then, the totals on and off, a second skipped forward.
    // (The first two passes change pixels of their own: the first draws everything, the second
    // prints the totals on the clock's black instead of the hint's grey.)
    wrote = pass <= 2 || pass % 7 == 0 || pass % 45 == 0;
    if (pass % 7 == 0) {
      ++r.counter;
      r.text1 = pass % 14 == 0 ? "BREAD" : "COFFEE BEANS 1KG";
      r.Kind(static_cast<uint8_t>(pass % 3));
      r.total += 99;
    }
    if (pass % 45 == 0) r.show = r.show == '1' ? '0' : '1';
    if (pass % 60 == 0) AdvanceTestClock(0.5);
    WritePole(r);
  });
  EXPECT_EQ(PassesRun(), kPasses + 1);  // and the one that read Esc
  EXPECT_GT(quietPasses, kPasses / 2);
  EXPECT_LT(frames, kPasses / 3);
}

}  // namespace
