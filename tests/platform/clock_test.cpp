// The clock's texts on the test clock (across days, months, years and a leap day), the real
// clock's form, and the number parser.
#include "platform/base/clock.h"

#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/testing.h"
#include "tests/support/test_support.h"

namespace {

// The tests in this fixture read the clock that PlatformTest leaves them. The first test gets
// 12-14-2026 13:05:09 before any UseTestClock call.
class ClockTest : public PlatformTest {};

TEST_F(ClockTest, TestClockGivesDateAndTimeAndAdvances) {
  EXPECT_EQ(GetDateString(), "12-14-2026");
  EXPECT_EQ(GetTimeString(), "13:05:09");
  // The shown second drops the fraction. After 0.99 s the time still reads 09. The further 0.01 s
  // reaches a whole 10, and only then does the text change.
  AdvanceTestClock(0.99);
  EXPECT_EQ(GetTimeString(), "13:05:09");
  AdvanceTestClock(0.01);
  EXPECT_EQ(GetTimeString(), "13:05:10");

  struct Case {
    int year, month, day, hour, minute;
    double second, advance;
    const char* date;
    const char* time;
  };
  // Each case sets the clock, advances it by its seconds, and checks both texts. 2028 is a leap
  // year, so Feb 28 + 1 h gives 02-29. 2100 is divisible by 100 but not 400, so it has no Feb 29.
  // 2000 is divisible by 400, so it keeps Feb 29. 86399.5 s from midnight stays on the same day,
  // at 23:59:59.
  for (const Case& c : {
           Case{2026, 12, 31, 23, 59, 59, 1, "01-01-2027", "00:00:00"},
           Case{2028, 2, 28, 23, 0, 0, 3600, "02-29-2028", "00:00:00"},
           Case{2100, 2, 28, 12, 0, 0, 86400, "03-01-2100", "12:00:00"},
           Case{2000, 2, 29, 9, 8, 7, 0, "02-29-2000", "09:08:07"},
           Case{1999, 1, 1, 0, 0, 0, 86399.5, "01-01-1999", "23:59:59"},
       }) {
    UseTestClock(c.year, c.month, c.day, c.hour, c.minute, c.second);
    AdvanceTestClock(c.advance);
    EXPECT_EQ(GetDateString(), c.date);
    EXPECT_EQ(GetTimeString(), c.time);
  }
}

TEST_F(ClockTest, DelayAdvancesTheTestClockWithoutSleeping) {
  const double start = MonotonicSeconds();
  // The delay moves both the monotonic count and the wall time by exactly 5 s, from 13:05:09 to
  // 13:05:14. A negative delay then moves neither.
  DelaySeconds(5);
  EXPECT_NEAR(MonotonicSeconds() - start, 5.0, 1e-9);
  EXPECT_EQ(GetTimeString(), "13:05:14");
  DelaySeconds(-1);
  EXPECT_NEAR(MonotonicSeconds() - start, 5.0, 1e-9);
}

TEST(RealClock, TextsHaveTheirForm) {
  // This is a plain TEST, not a fixture test, so it runs on the real clock and checks only the
  // form of the texts, never their values.
  UseRealClock();
  // "DD-DD-DDDD" and "DD:DD:DD", with months 01..12 and hours 00..23.
  auto fits = [](const std::string& text, const std::string& form) {
    if (text.size() != form.size()) return false;
    for (size_t i = 0; i < form.size(); ++i) {
      const bool digit = text[i] >= '0' && text[i] <= '9';
      // A 'D' in the form needs a digit there. Any other character must match the text exactly.
      if (form[i] == 'D' ? !digit : text[i] != form[i]) return false;
    }
    return true;
  };
  const std::string date = GetDateString();
  const std::string time = GetTimeString();
  ASSERT_TRUE(fits(date, "DD-DD-DDDD")) << date;
  ASSERT_TRUE(fits(time, "DD:DD:DD")) << time;
  // Comparing the two-character strings is enough, because fits() has already proved both places
  // are digits.
  EXPECT_TRUE(date.substr(0, 2) >= "01" && date.substr(0, 2) <= "12") << date;
  EXPECT_LE(time.substr(0, 2), "23") << time;
  const double a = MonotonicSeconds();
  EXPECT_GE(MonotonicSeconds(), a);
}

TEST(ParseNumber, ReadsTheNumberAtTheStart) {
  struct Case {
    const char* text;
    double value;
  };
  for (const Case& c : {
           // Leading blanks and tabs are skipped, and reading stops at the first character that
           // can't continue the number. A dangling exponent such as "1e" or "1e+" keeps the
           // mantissa, and 'D' works as 'E'. &H, &O and &B read hex, octal and binary digits,
           // stopping at a bad digit ("&H1G" gives 1). Unknown prefixes and bare signs or points
           // give 0.
           Case{"  12.5x", 12.5}, Case{"100", 100},  Case{"-3", -3},    Case{"+7", 7},
           Case{".25", 0.25},     Case{"-.5", -0.5}, Case{"5.", 5},     Case{"1E3", 1000},
           Case{"2.5D-1", 0.25},  Case{"1e", 1},     Case{"1e+", 1},    Case{"abc", 0},
           Case{"", 0},           Case{"-", 0},      Case{".", 0},      Case{"\t 42 43", 42},
           Case{"&HFF", 255},     Case{"&H00", 0},   Case{"&H7f", 127}, Case{"&HA0", 160},
           Case{"&H1G", 1},       Case{"&H", 0},     Case{"&O17", 15},  Case{"&B101", 5},
           Case{"&X1", 0},
       }) {
    EXPECT_DOUBLE_EQ(ParseNumber(c.text), c.value) << '"' << c.text << '"';
  }
}

}  // namespace
