// The program's own icon, drawn here (32 x 32: a customer pole display on a till, in the
// program's blue and the display's green on black) and set on the window as _NET_WM_ICON.
#include <cstdint>
#include <vector>

#include "platform/window/glut_backend.h"
#include "platform/window/x11_calls.h"

namespace {

constexpr int kSize = 32;

uint32_t IconPixel(int x, int y) {
  constexpr uint32_t kClear = 0x00000000;
  constexpr uint32_t kBlue = 0xFF3264C8;
  constexpr uint32_t kBlueEdge = 0xFF6496FF;
  constexpr uint32_t kBlack = 0xFF000000;
  constexpr uint32_t kGreen = 0xFF00E040;
  constexpr uint32_t kGrey = 0xFFB4B4B4;
  constexpr uint32_t kDarkGrey = 0xFF505050;
  // Rounded tile.
  const int dx = x < 3 ? 3 - x : (x > 28 ? x - 28 : 0);
  const int dy = y < 3 ? 3 - y : (y > 28 ? y - 28 : 0);
  if (dx * dx + dy * dy > 9) return kClear;
  if (dx * dx + dy * dy > 4 || x == 0 || y == 0 || x == 31 || y == 31) return kBlueEdge;
  // The display head: two rows of green text on black, in a grey frame.
  if (x >= 4 && x <= 27 && y >= 4 && y <= 14) {
    if (x == 4 || x == 27 || y == 4 || y == 14) return kGrey;
    const bool textRow = y == 7 || y == 8 || y == 11;
    const bool letter = (x - 6) % 3 != 2 && x >= 6 && x <= 25;
    return textRow && letter ? kGreen : kBlack;
  }
  // The pole.
  if (x >= 14 && x <= 17 && y >= 15 && y <= 23) return x == 14 ? kGrey : kDarkGrey;
  // The till beneath it.
  if (y >= 24 && y <= 28 && x >= 7 - (y - 24) / 2 && x <= 24 + (y - 24) / 2) {
    return y == 24 ? kGrey : kDarkGrey;
  }
  return kBlue;
}

}  // namespace

void ApplyWindowIcon() {
  // Format 32 property data is an array of long, whatever its size.
  std::vector<unsigned long> data;
  data.reserve(2 + kSize * kSize);
  data.push_back(kSize);
  data.push_back(kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) data.push_back(IconPixel(x, y));
  }
  XSetWindowIconPixels(data.data(), data.size());
}
