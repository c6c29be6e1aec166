// Time of day (real, or the tests' clock while it is on), a monotonic "now", and the number
// parser.
#pragma once

#include <string>
#include <string_view>

std::string GetDateString();  // MM-DD-YYYY, local date
std::string GetTimeString();  // HH:MM:SS, 00 to 23

// Seconds from an arbitrary start that never goes back (the test clock's time while it is on).
double MonotonicSeconds();

// From now to the next whole second of the time of day (real or the tests' clock), in (0, 1].
double SecondsToNextWholeSecond();

// The number at the start of a text ("  12.5x" -> 12.5); "&H" followed by hexadecimal digits
// reads them as a hexadecimal number ("&HFF" -> 255). No number: 0.
double ParseNumber(std::string_view text);
