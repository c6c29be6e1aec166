// The presenter's frame decisions played against a window server and a GL drawable that behave
// as Xvfb's software GL does: the back buffer takes the window's size at the first drawing after
// a swap, and a copy of part of it does not let go of that size. A frame drawn after the window
// was resized under such a buffer shows the picture at the old size (moved and cut), so the
// window must not be left with it whatever the order of the window's events.
#include "platform/window/frame_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace {

using Ms = std::chrono::milliseconds;

struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size&) const = default;
};

// What happens at a moment, in milliseconds: the program draws a new image, the server resizes
// the window, the resize's notice reaches the window thread, or the server exposes the window
// (part of it lost its pixels, as when a window that covered it goes).
enum class What { Image, ServerResize, Notice, Expose };
struct Event {
  int at = 0;
  What what = What::Image;
  Size size;
};
Event Image(int at) { return {at, What::Image, {}}; }
Event Resize(int at, Size size) { return {at, What::ServerResize, size}; }
Event Notice(int at, Size size) { return {at, What::Notice, size}; }
Event Expose(int at) { return {at, What::Expose, {}}; }

// The presenter's loop (freeglut's: the window's events, the frame timer every 4 ms, then the
// display) with the fake server and drawable. Time moves 1 ms a step.
class Simulation {
 public:
  Simulation(std::vector<Event> events, Size window)
      : events_(std::move(events)), window_(window), server_(window), buffer_(window) {
    // Mapped at 0: the first whole frame; the image drawn at 0.
    plan_.WindowChanged(Now());
    posted_ = true;
  }

  void RunUntil(int endMs) {
    for (; ms_ <= endMs; ++ms_) Step();
  }
  // Whether the window shows the latest image, all of it, at the window's size.
  bool Right() const { return shownRight_ && shownImage_ == image_; }
  int Frames() const { return frames_; }
  int PartialFrames() const { return partialFrames_; }
  // When the whole frames went out, in milliseconds.
  const std::vector<int>& WholeFrames() const { return wholeFrames_; }

 private:
  FramePlan::Time Now() const { return FramePlan::Time{} + std::chrono::hours(1) + Ms(ms_); }

  void Step() {
    for (const Event& e : events_) {
      if (e.at != ms_) continue;
      switch (e.what) {
        case What::Image:
          ++image_;
          imageChanged_ = true;
          break;
        case What::ServerResize:
          server_ = e.size;
          shownRight_ = false;  // cut or uncovered
          break;
        case What::Notice:
          window_ = e.size;
          plan_.WindowChanged(Now());
          posted_ = true;
          break;
        case What::Expose:
          shownRight_ = false;
          exposed_ = true;
          posted_ = true;
          break;
      }
    }
    if (ms_ % 4 == 0) Timer();
    if (posted_) Display();
  }

  void Timer() {
    if (plan_.MayLook(Now()) && imageChanged_) {
      imageChanged_ = false;
      uploaded_ = image_;
      damaged_ = true;
      plan_.ImageChanged(Now());
      posted_ = true;
    } else if (plan_.WholeFrameDue(Now())) {
      posted_ = true;
    }
  }

  // Drawing takes the window's size on the server once after each swap.
  void Draw() {
    if (!bufferValid_) buffer_ = server_;
    bufferValid_ = true;
  }

  void Display() {
    posted_ = false;
    ++frames_;
    // As the presenter does: an exposure read from the connection makes the window changed.
    if (exposed_) plan_.WindowChanged(Now());
    exposed_ = false;
    const bool partial = plan_.MayBePartial(Now(), window_.width, window_.height) && damaged_;
    damaged_ = false;
    if (partial) {
      Draw();
      // The copy is refused when the server's window is not of the size drawn for.
      if (server_ == window_) {
        ++partialFrames_;
        shownRight_ = shownRight_ && buffer_ == server_;
        shownImage_ = uploaded_;
        plan_.Shown(Now(), false, window_.width, window_.height);
        return;
      }
    }
    Draw();
    shownRight_ = buffer_ == server_ && window_ == server_;
    shownImage_ = uploaded_;
    bufferValid_ = false;
    wholeFrames_.push_back(ms_);
    plan_.Shown(Now(), true, window_.width, window_.height);
  }

  std::vector<Event> events_;
  FramePlan plan_;
  int ms_ = 0;
  // The program's image.
  int image_ = 1;
  bool imageChanged_ = true;
  // The presenter: what it uploaded, what it knows of the window.
  int uploaded_ = 0;
  bool damaged_ = false;
  bool posted_ = false;
  bool exposed_ = false;
  Size window_;
  // The server and the drawable.
  Size server_;
  Size buffer_;
  bool bufferValid_ = false;
  // What the window shows.
  bool shownRight_ = false;
  int shownImage_ = 0;
  int frames_ = 0;
  int partialFrames_ = 0;
  std::vector<int> wholeFrames_;
};

constexpr Size kDisplay{800, 600};
constexpr Size kMainScreen{800, 516};
constexpr Size kFullScreen{1024, 768};

struct Order {
  std::string name;
  std::vector<Event> events;
  Size window = kDisplay;  // at the start
};

// Before each order: the display at 800 x 600 with its clock changing once a second (whole and
// partial frames); the changes of interest come from 2300 ms on.
std::vector<Event> WithClock(std::vector<Event> rest) {
  std::vector<Event> events;
  for (int at = 1000; at <= 2000; at += 250) events.push_back(Image(at));
  events.insert(events.end(), rest.begin(), rest.end());
  return events;
}

// Orders beyond one resize: back and forth, from full screen, and exposures.
const std::vector<Order> kOrders = {
    {"back and forth before the notices arrive",
     WithClock({Image(2300), Resize(2320, kMainScreen), Image(2350), Resize(2360, kDisplay),
                Notice(2400, kMainScreen), Notice(2401, kDisplay)})},
    {"from full screen to the main screen, image first",
     WithClock({Image(2300), Resize(2330, kMainScreen), Notice(2331, kMainScreen)}), kFullScreen},
    {"an exposure with a new image, long after any resize", WithClock({Image(4000), Expose(4000)})},
    {"an exposure read just before a new image", WithClock({Expose(4001), Image(4002)})},
    {"an exposure after the frames of a resize",
     WithClock({Resize(2330, kMainScreen), Notice(2331, kMainScreen), Image(2340), Expose(3400),
                Image(3400)})},
};

// How long after the last event the window must show the image: the settling frame waits for
// 100 ms of quiet, and a frame goes out at most every 16 ms.
constexpr int kShownWithin = 150;

TEST(FramePlanTest, WindowShowsTheImageSoonWhateverTheOrderOfItsEvents) {
  std::vector<Order> orders = kOrders;
  // One resize and its notice with the new image before, between or after them.
  for (int image : {2300, 2320, 2329, 2331, 2345, 2700}) {
    for (int notice : {2331, 2370, 2900}) {
      orders.push_back(
          {"image at " + std::to_string(image) + ", notice at " + std::to_string(notice),
           WithClock({Image(image), Resize(2330, kMainScreen), Notice(notice, kMainScreen)})});
    }
  }
  for (const Order& order : orders) {
    SCOPED_TRACE(order.name);
    int last = 0;
    for (const Event& e : order.events) last = std::max(last, e.at);
    Simulation sim(order.events, order.window);
    sim.RunUntil(last + kShownWithin);
    EXPECT_TRUE(sim.Right()) << kShownWithin << " ms after the last event";
    sim.RunUntil(last + 5000);
    EXPECT_TRUE(sim.Right()) << "five seconds after the last event";
  }
}

// The frame that settles the window goes out once its events have been quiet, however many
// whole frames went out in between: here the change's own frame and a new image's 20 ms later.
TEST(FramePlanTest, SettlingFrameFollowsTheQuietWhateverFramesCameBetween) {
  for (int image : {2351, 2380, 2420}) {
    SCOPED_TRACE("image at " + std::to_string(image));
    Simulation sim(WithClock({Resize(2330, kMainScreen), Notice(2331, kMainScreen), Image(image)}),
                   kDisplay);
    sim.RunUntil(3000);
    std::vector<int> settling;
    for (int at : sim.WholeFrames()) {
      if (at >= 2431 && at <= 2431 + 40) settling.push_back(at);
    }
    EXPECT_FALSE(settling.empty()) << "no whole frame 100 to 140 ms after the notice";
  }
}

TEST(FramePlanTest, IdleWindowGetsNoFramesAndChangesStayPartial) {
  // Changes 100 ms apart for a second, then nothing for ten.
  std::vector<Event> events = {Notice(1500, kDisplay)};
  for (int at = 3000; at <= 4000; at += 100) events.push_back(Image(at));
  Simulation sim(events, kDisplay);
  sim.RunUntil(4100);
  EXPECT_EQ(sim.PartialFrames(), 11);
  const int before = sim.Frames();
  sim.RunUntil(14100);
  EXPECT_TRUE(sim.Right());
  EXPECT_EQ(sim.Frames() - before, 0) << "frames in ten idle seconds";
}

}  // namespace
