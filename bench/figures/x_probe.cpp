// Measuring aid for bench/cpu_figures.sh: whole-process CPU of a running program, and delays
// seen on the X server itself (a POLE.DAT write to the changed pixel, a key to the menu drawn),
// read with XGetImage so that the figure ends when the server holds the pixel.
//   x_probe cpu PID SECONDS                     percent of one core over SECONDS
//   x_probe writer FILE INTERVAL_MS SECONDS     a sale every INTERVAL_MS into POLE.DAT
//   x_probe pole FILE X Y COUNT                 write-to-pixel delays at root pixel (X, Y), ms
//   x_probe menu X Y COUNT                      Alt+F to the drop-down's pixel at (X, Y), ms
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// utime + stime of every thread of the process, in clock ticks.
long long ProcessTicks(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string all;
  std::getline(stat, all);
  const auto close = all.rfind(')');
  if (close == std::string::npos) return -1;
  std::vector<std::string> fields;
  std::string field;
  for (size_t i = close + 2; i <= all.size(); ++i) {
    if (i == all.size() || all[i] == ' ') {
      fields.push_back(field);
      field.clear();
    } else {
      field += all[i];
    }
  }
  // Fields after the name start at state (3); utime is 14, stime 15.
  if (fields.size() < 13) return -1;
  return std::stoll(fields[11]) + std::stoll(fields[12]);
}

int Cpu(int pid, double seconds) {
  const long long before = ProcessTicks(pid);
  const auto start = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const long long after = ProcessTicks(pid);
  const double elapsed = Ms(Clock::now() - start) / 1000;
  if (before < 0 || after < 0) return 1;
  std::printf("%.1f\n", 100.0 * static_cast<double>(after - before) /
                            static_cast<double>(sysconf(_SC_CLK_TCK)) / elapsed);
  return 0;
}

// The till's way: records 1 and 2 written in place, the counter (record 3) last.
struct Till {
  int fd = -1;
  int16_t counter = 0;
  explicit Till(const char* path) { fd = open(path, O_RDWR | O_CREAT, 0644); }
  void Sale(bool blocks) {
    std::string text1(20, blocks ? '\xDB' : ' ');
    std::string text2 = "        12.99       ";
    text2[15] = 0;
    ++counter;
    std::string counterRecord(20, '\0');
    std::memcpy(&counterRecord[18], &counter, 2);
    [[maybe_unused]] auto a = pwrite(fd, text1.data(), 20, 0);
    [[maybe_unused]] auto b = pwrite(fd, text2.data(), 20, 20);
    [[maybe_unused]] auto c = pwrite(fd, counterRecord.data(), 20, 40);
  }
};

int Writer(const char* path, int intervalMs, double seconds) {
  Till till(path);
  if (till.fd < 0) return 1;
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(seconds));
  bool blocks = false;
  auto next = Clock::now();
  while (Clock::now() < end) {
    till.Sale(blocks = !blocks);
    next += std::chrono::milliseconds(intervalMs);
    std::this_thread::sleep_until(next);
  }
  return 0;
}

unsigned long PixelAt(Display* display, int x, int y) {
  XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return 0;
  const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFFul;
  XDestroyImage(image);
  return pixel;
}

// Polls the pixel until `done` says so; the delay since `start` in ms (-1 after 2 s).
template <typename Done>
double AwaitPixel(Display* display, int x, int y, Clock::time_point start, Done done) {
  for (;;) {
    if (done(PixelAt(display, x, y))) return Ms(Clock::now() - start);
    if (Clock::now() - start > std::chrono::seconds(2)) return -1;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

void Report(std::vector<double> delays) {
  std::vector<double> ok;
  int lost = 0;
  for (double d : delays) (d < 0 ? ++lost : (ok.push_back(d), 0));
  std::sort(ok.begin(), ok.end());
  if (ok.empty()) {
    std::printf("none seen\n");
    return;
  }
  auto at = [&](double q) {
    return ok[static_cast<size_t>(q * static_cast<double>(ok.size() - 1))];
  };
  std::printf("median %.1f p90 %.1f max %.1f (n=%zu, lost %d)\n", at(0.5), at(0.9), ok.back(),
              ok.size(), lost);
}

int Pole(const char* path, int x, int y, int count) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  Till till(path);
  if (till.fd < 0) return 1;
  std::mt19937 random(7);
  std::uniform_int_distribution<int> gap(60, 160);
  std::vector<double> delays;
  bool blocks = (PixelAt(display, x, y) & 0x00FF00ul) < 0x008000ul;
  for (int i = 0; i < count + 1; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(gap(random)));
    const auto start = Clock::now();
    till.Sale(blocks);
    const bool wantGreen = blocks;
    const double d = AwaitPixel(display, x, y, start, [&](unsigned long p) {
      return ((p & 0x00FF00ul) >= 0x008000ul) == wantGreen;
    });
    if (i > 0) delays.push_back(d);  // the first only puts the pixel in a known state
    blocks = !blocks;
  }
  Report(delays);
  XCloseDisplay(display);
  return 0;
}

void Key(Display* display, KeySym sym, bool down) {
  XTestFakeKeyEvent(display, XKeysymToKeycode(display, sym), down ? True : False, 0);
  XFlush(display);
}

int Menu(int x, int y, int count) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  const unsigned long closed = PixelAt(display, x, y);
  std::mt19937 random(11);
  std::uniform_int_distribution<int> gap(60, 160);
  std::vector<double> delays;
  for (int i = 0; i < count; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(gap(random)));
    Key(display, XK_Alt_L, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto start = Clock::now();
    Key(display, XK_f, true);
    delays.push_back(
        AwaitPixel(display, x, y, start, [&](unsigned long p) { return p != closed; }));
    Key(display, XK_f, false);
    Key(display, XK_Alt_L, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    Key(display, XK_Escape, true);
    Key(display, XK_Escape, false);
    AwaitPixel(display, x, y, Clock::now(), [&](unsigned long p) { return p == closed; });
  }
  Report(delays);
  XCloseDisplay(display);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "cpu" && argc == 4) return Cpu(std::atoi(argv[2]), std::atof(argv[3]));
  if (mode == "writer" && argc == 5) return Writer(argv[2], std::atoi(argv[3]), std::atof(argv[4]));
  if (mode == "pole" && argc == 6)
    return Pole(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
  if (mode == "menu" && argc == 5)
    return Menu(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
  std::fprintf(stderr, "usage: x_probe cpu|writer|pole|menu ...\n");
  return 2;
}
