// Helpers for the pole display tests: POLE.DAT written in place as the till writes it, screen
// captures after each pass, and pixel checks of text cells and of the stretched sale line
// against references drawn on scratch images.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/pictures/pictures.h"
#include "app/pole_display.h"
#include "app/program_state.h"
#include "platform/files/testing.h"
#include "platform/images/graphics.h"
#include "platform/input/input.h"
#include "platform/testing.h"
#include "platform/text/text.h"
#include "tests/support/test_support.h"

namespace pole {

inline ColourArgb White() { return MapRgbToColor(255, 255, 255); }
inline ColourArgb Grey() { return MapRgbToColor(128, 128, 128); }
inline ColourArgb Yellow() { return MapRgbToColor(223, 223, 10); }
inline ColourArgb Green() { return MapRgbToColor(0, 255, 0); }
inline ColourArgb Purple() { return MapRgbToColor(153, 50, 204); }
inline ColourArgb Black() { return MapRgbToColor(0, 0, 0); }

inline const char* const kClockFontName = "C:\\WINDOWS\\Fonts\\cour.TTF";

// The four records as the till fills them.
struct PoleRecords {
  std::string text1 = "";
  std::string text2 = "";  // byte 16 is the kind of line
  int16_t counter = 0;
  int16_t scale = 1;
  int32_t net = 0;
  int32_t tax = 0;
  int32_t total = 0;
  char show = '0';

  static std::string Text(const std::string& t) { return (t + std::string(20, ' ')).substr(0, 20); }
  PoleRecords& Kind(uint8_t kind) {
    text2 = Text(text2);
    text2[15] = static_cast<char>(kind);
    return *this;
  }
  std::string Bytes() const {
    std::string b = Text(text1) + Text(text2) + std::string(40, '\0');
    auto put = [&b](size_t at, const void* v, size_t n) { std::memcpy(&b[at], v, n); };
    put(58, &counter, 2);  // the host is little-endian, like the file
    put(60, &scale, 2);
    put(62, &net, 4);
    put(66, &tax, 4);
    put(70, &total, 4);
    b[74] = show;
    return b;
  }
};

// Writes bytes at an offset of a file without shortening it: the display holds it open.
inline void WriteInPlace(const std::string& path, const std::string& bytes, long offset = 0) {
  { std::ofstream create(path, std::ios::binary | std::ios::app); }
  std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
  f.seekp(offset);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void WritePole(const PoleRecords& r, const std::string& path = "POLE.DAT") {
  WriteInPlace(path, r.Bytes());
}

struct Capture {
  int width = 0;
  int height = 0;
  std::vector<ColourArgb> px;
  ColourArgb At(int x, int y) const { return px[static_cast<size_t>(y * width + x)]; }
};

inline Capture CaptureImage(ImageHandle image) {
  Capture c;
  c.width = GetImageWidth(image);
  c.height = GetImageHeight(image);
  c.px.reserve(static_cast<size_t>(c.width * c.height));
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) c.px.push_back(GetPixel(image, x, y));
  }
  return c;
}

// Draws on a scratch image of the given size and captures it; the target is given back.
inline Capture DrawScratch(int width, int height, const std::function<void()>& draw) {
  const ImageHandle previous = GetDestImage();
  const ImageHandle scratch = NewImage(width, height);
  SetDestImage(scratch);
  draw();
  Capture c = CaptureImage(scratch);
  SetDestImage(previous);
  ReleaseImage(scratch);
  return c;
}

// A text as it stands in filled cells of a font, fg on bg.
inline Capture RenderText(const std::string& text, ColourArgb fg, ColourArgb bg,
                          FontHandle font = kBuiltinFont) {
  const ImageHandle previous = GetDestImage();
  const ImageHandle probe = NewImage(1, 1);
  SetDestImage(probe);
  if (font != kBuiltinFont) SetImageFont(font);
  const int width = MeasureStringWidth(text);
  const int height = GetFontHeight(font);
  SetDestImage(previous);
  ReleaseImage(probe);
  return DrawScratch(width, height, [&] {
    if (font != kBuiltinFont) SetImageFont(font);
    SetDrawColors(fg, bg);
    DrawStringAt(0, 0, text);
  });
}

// The screen shows the text with its top-left at (x, y).
inline ::testing::AssertionResult ShowsText(const Capture& screen, int x, int y,
                                            const std::string& text, ColourArgb fg, ColourArgb bg,
                                            FontHandle font = kBuiltinFont) {
  const Capture want = RenderText(text, fg, bg, font);
  for (int j = 0; j < want.height; ++j) {
    for (int i = 0; i < want.width; ++i) {
      if (screen.At(x + i, y + j) != want.At(i, j)) {
        return ::testing::AssertionFailure()
               << "\"" << text << "\" at (" << x << ", " << y << "): pixel (" << x + i << ", "
               << y + j << ") is " << std::hex << screen.At(x + i, y + j) << ", expected "
               << want.At(i, j);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

struct Area {
  int left, top, right, bottom;  // both corners included
  bool Holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// The label's 20 cells at row 5; they overlap the top-left of the sale line's band.
constexpr Area kLabelCells{0, 64, 159, 79};
constexpr Area kHintCells{296, 0, 551, 15};
constexpr Area kTotalsRow{0, 160, 799, 175};
constexpr Area kClockRow{0, 360, 799, 399};

// The pixels of a and b agree inside the area except where `skip` says.
inline ::testing::AssertionResult SameIn(const Capture& a, const Capture& b, Area area,
                                         const std::function<bool(int, int)>& skip = {}) {
  for (int y = area.top; y <= area.bottom; ++y) {
    for (int x = area.left; x <= area.right; ++x) {
      if (skip && skip(x, y)) continue;
      if (a.At(x, y) != b.At(x, y)) {
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") differs: " << std::hex << a.At(x, y) << " vs "
               << b.At(x, y);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// The sale line as the display enlarges it: the two texts in green on black in a 350x99 image,
// stretched onto (70, 70)-(700, 280) of an otherwise transparent 800x600 image.
inline Capture SaleLineReference(const std::string& text1, const std::string& text2) {
  const ImageHandle previous = GetDestImage();
  const ImageHandle line = NewImage(350, 99);
  SetDestImage(line);
  SetDrawColors(Green());
  DrawStringAt(16, 0, PoleRecords::Text(text1) + PoleRecords::Text(text2));
  SetDestImage(previous);
  Capture c = DrawScratch(800, 600, [&] { PutImageRect(Rect{{70, 70}, {700, 280}}, line); });
  ReleaseImage(line);
  return c;
}

// The screen shows the sale line over the backdrop (the label's cells and the totals row, both
// drawn over it, left out).
inline ::testing::AssertionResult ShowsSaleLine(const Capture& screen, const Capture& backdrop,
                                                const std::string& text1,
                                                const std::string& text2) {
  const Capture ref = SaleLineReference(text1, text2);
  for (int y = 70; y <= 280; ++y) {
    for (int x = 70; x <= 700; ++x) {
      if (kLabelCells.Holds(x, y) || kTotalsRow.Holds(x, y)) continue;
      const ColourArgb r = ref.At(x, y);
      const int alpha = GetAlphaComponent(r);
      const ColourArgb want = alpha == 255 ? r : backdrop.At(x, y);
      if (alpha != 0 && alpha != 255) continue;
      if (screen.At(x, y) != want) {
        return ::testing::AssertionFailure()
               << "sale line \"" << text1 << "\" \"" << text2 << "\": pixel (" << x << ", " << y
               << ") is " << std::hex << screen.At(x, y) << ", expected " << want;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Runs the display in a fresh program folder. The idle hook (one call in the set-up, then one
// at the start of every pass) captures the screen after each pass and types Esc once the
// wanted passes are done.
class PoleDisplayTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    Program = ProgramState{};
    folder_ = std::make_unique<TempProgramFolder>();
  }
  void TearDown() override {
    SetIdleHook({});
    FailFileReadsForTests(0);
    FailFileOpensForTests(0);
    folder_.reset();
    Program = ProgramState{};
    PlatformTest::TearDown();
  }

  // The backdrop alone, as the display's screen shows it before any drawing.
  Capture Backdrop() {
    ShowDisplayBackdrop();
    return CaptureImage(GetScreenImage());
  }

  // `before(n)` runs at the start of pass n, before its key is read. With `afterSetUp`, the
  // set-up and the passes are run one by one and that runs in between.
  void Run(int passes, const std::function<void(int)>& before = {},
           const std::function<void()>& afterSetUp = {}) {
    after_.clear();
    hookCalls_ = 0;
    bool escTyped = false;
    SetIdleHook([&] {
      const int pass = ++hookCalls_;  // each pass reads its key first
      after_.push_back(CaptureImage(GetScreenImage()));
      if (pass > passes + 2) throw std::runtime_error("Esc did not end the display");
      if (pass > passes) {
        if (!escTyped) InjectKeyPress(kKeyEsc);
        escTyped = true;
      } else if (before) {
        before(pass);
      }
    });
    if (afterSetUp) {
      SetUpPoleDisplay();
      afterSetUp();
      while (DisplayPass()) {
      }
    } else {
      EXPECT_EQ(RunPoleDisplay(), Next::Start);
    }
    SetIdleHook({});
  }

  int PassesRun() const { return hookCalls_; }

  std::unique_ptr<TempProgramFolder> folder_;
  std::vector<Capture> after_;  // [0] after the set-up, [n] after pass n
  int hookCalls_ = 0;
};

}  // namespace pole
