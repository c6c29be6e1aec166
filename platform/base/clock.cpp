// Time of day (real or the tests' clock), a monotonic "now", and the number parser.
#include "platform/base/clock.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "platform/base/testing.h"

namespace {

// The tests' clock: local civil time as whole seconds counted from 1970-01-01 00:00:00 at the
// start, plus nanoseconds advanced since (whole numbers, so that many small steps add up
// exactly).
struct TestClock {
  bool on = false;
  long long startSeconds = 0;
  long long elapsedNanos = 0;
  long long monotonicNanos = 0;  // every advance made; goes back only with the tests' reset
};
std::mutex clockMutex;
TestClock testClock;  // under clockMutex

constexpr double kNanosPerSecond = 1e9;

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at a year's end. Example: 1970-01-01 gives y 1969, era 4, yoe 369, doy 306, doe 135080,
  // and 4 * 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  // Rounds down for negative years as well, where plain division would round toward zero.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

std::tm CivilFromSeconds(long long seconds) {
  long long days = seconds / 86400;
  // Floor division, so that times before 1970 land on the day before: -1 second gives day -1 and
  // secondOfDay 86399, which is 23:59:59.
  if (seconds % 86400 < 0) --days;
  const long long secondOfDay = seconds - days * 86400;
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const auto doe = static_cast<unsigned>(days - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  std::tm tm{};
  // The year was counted from March above, so January and February (m <= 2) add the year back.
  tm.tm_year = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (m <= 2)) - 1900;
  tm.tm_mon = static_cast<int>(m) - 1;
  tm.tm_mday = static_cast<int>(d);
  tm.tm_hour = static_cast<int>(secondOfDay / 3600);
  tm.tm_min = static_cast<int>(secondOfDay / 60 % 60);
  tm.tm_sec = static_cast<int>(secondOfDay % 60);
  return tm;
}

std::tm LocalNow() {
  std::lock_guard lock(clockMutex);
  if (testClock.on) {
    // Only whole seconds of the elapsed nanoseconds count; the fraction shows up in
    // SecondsToNextWholeSecond instead.
    return CivilFromSeconds(testClock.startSeconds + testClock.elapsedNanos / 1'000'000'000);
  }
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return tm;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // 99 is at least any base used, so ParseRadix stops at it, and the decimal scan's "< 10" checks
  // reject it too.
  return 99;
}

// "&H1F", "&O17", "&B101": the digits after the prefix in that base, unsigned.
double ParseRadix(std::string_view digits, int base) {
  double value = 0;
  for (const char c : digits) {
    const int v = DigitValue(c);
    // Reading ends at the first character that is not a digit of the base: "&B102" reads "10" and
    // gives 2.
    if (v >= base) break;
    value = value * base + v;
  }
  return value;
}

}  // namespace

bool TestClockActive() {
  std::lock_guard lock(clockMutex);
  return testClock.on;
}

void ResetClockForTests() {
  std::lock_guard lock(clockMutex);
  // Turns the test clock off and sets its start, its elapsed time and its monotonic count back to
  // zero.
  testClock = {};
}

double SecondsToNextWholeSecond() {
  {
    std::lock_guard lock(clockMutex);
    if (testClock.on) {
      // Example: 2.3 s elapsed leaves 300000000 ns into the second, so 0.7 is returned. Exactly on
      // a second gives 1, never 0.
      const long long intoSecond = testClock.elapsedNanos % 1'000'000'000;
      return static_cast<double>(1'000'000'000 - intoSecond) / kNanosPerSecond;
    }
  }
  // Local time differs from this clock by whole minutes, so its seconds turn together.
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
  return static_cast<double>(1'000'000'000 - nanos % 1'000'000'000) / kNanosPerSecond;
}

void UseTestClock(int year, int month, int day, int hour, int minute, double second) {
  std::lock_guard lock(clockMutex);
  testClock.on = true;
  const double whole = std::floor(second);
  testClock.startSeconds =
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
      hour * 3600LL + minute * 60LL + static_cast<long long>(whole);
  // The fraction is kept as whole nanoseconds: a second of 5.25 adds 5 to the start and sets
  // elapsedNanos to 250000000. monotonicNanos is left as it is, so a new date never moves the
  // monotonic time back.
  testClock.elapsedNanos = std::llround((second - whole) * kNanosPerSecond);
}

void AdvanceTestClock(double seconds) {
  std::lock_guard lock(clockMutex);
  // Zero, negative, NaN and infinite steps are ignored, so neither the time of day nor the
  // monotonic count goes back.
  if (!std::isfinite(seconds) || seconds <= 0) return;
  const long long nanos = std::llround(seconds * kNanosPerSecond);
  testClock.elapsedNanos += nanos;
  testClock.monotonicNanos += nanos;
}

void UseRealClock() {
  std::lock_guard lock(clockMutex);
  testClock.on = false;
}

double MonotonicSeconds() {
  {
    std::lock_guard lock(clockMutex);
    // This count moves only with AdvanceTestClock, not with UseTestClock.
    if (testClock.on) return static_cast<double>(testClock.monotonicNanos) / kNanosPerSecond;
  }
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration<double>(since).count();
}

std::string GetDateString() {
  const std::tm tm = LocalNow();
  char text[40];
  // tm_mon counts from 0 and tm_year from 1900.
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
  return text;
}

std::string GetTimeString() {
  const std::tm tm = LocalNow();
  char text[40];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

double ParseNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  text.remove_prefix(i);
  // Any other letter after '&' gives 0. A lone "&" has too few characters for this test, reads no
  // digits below, and also gives 0.
  if (text.size() >= 2 && text[0] == '&') {
    switch (text[1]) {
      case 'H':
      case 'h':
        return ParseRadix(text.substr(2), 16);
      case 'O':
      case 'o':
        return ParseRadix(text.substr(2), 8);
      case 'B':
      case 'b':
        return ParseRadix(text.substr(2), 2);
      default:
        return 0;
    }
  }
  // The longest prefix that is a number: sign, digits, point, digits, exponent (E or D).
  std::string number;
  size_t p = 0;
  if (p < text.size() && (text[p] == '+' || text[p] == '-')) number += text[p++];
  // A leading '+' is dropped because std::from_chars does not accept one.
  if (!number.empty() && number[0] == '+') number.clear();
  size_t digits = 0;
  while (p < text.size() && DigitValue(text[p]) < 10) number += text[p++], ++digits;
  if (p < text.size() && text[p] == '.') {
    number += text[p++];
    while (p < text.size() && DigitValue(text[p]) < 10) number += text[p++], ++digits;
  }
  // With no digits on either side of the point ("-", ".", "-.x"), the result is 0 and any exponent
  // is ignored.
  if (digits == 0) return 0;
  // D is read as E. The exponent is appended only when it has digits, so "12E" and "12E+" give 12.
  if (p < text.size() && (text[p] == 'E' || text[p] == 'e' || text[p] == 'D' || text[p] == 'd')) {
    std::string exponent = "e";
    size_t q = p + 1;
    if (q < text.size() && (text[q] == '+' || text[q] == '-')) exponent += text[q++];
    size_t expDigits = 0;
    while (q < text.size() && DigitValue(text[q]) < 10) exponent += text[q++], ++expDigits;
    if (expDigits > 0) number += exponent;
  }
  double value = 0;
  // When from_chars fails or the value is out of range, it leaves value unchanged, so the result
  // is 0.
  std::from_chars(number.data(), number.data() + number.size(), value);
  return value;
}
