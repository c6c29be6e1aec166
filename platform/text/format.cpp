// Formatting by picture strings: string fields between backslashes and number fields of "#"
// digit positions with an optional decimal point.
//
// Numbers are rounded in decimal, not in binary: the value is first written with the digits its
// type holds reliably (shortest exact form for a float, 18 significant digits for a long
// double), then rounded half away from zero at the field's decimals, so 9.95 shows as 9.95 and
// 0.125 as 0.13. A number wider than its field is written whole, with "%" in front. A result
// that rounds to zero shows no minus sign.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/text/text.h"

namespace {

struct NumberPicture {
  std::string prefix;  // literal text before the field
  std::string suffix;  // literal text after it
  int integerDigits = 0;
  int decimals = 0;
  bool point = false;
  int Width() const { return integerDigits + (point ? 1 : 0) + decimals; }
};

NumberPicture ParsePicture(std::string_view picture) {
  NumberPicture parsed;
  const std::size_t first = picture.find_first_of("#.");
  if (first == std::string_view::npos) {
    parsed.prefix = std::string(picture);
    return parsed;
  }
  parsed.prefix = std::string(picture.substr(0, first));
  std::size_t i = first;
  for (; i < picture.size(); ++i) {
    if (picture[i] == '#') {
      (parsed.point ? parsed.decimals : parsed.integerDigits) += 1;
    } else if (picture[i] == '.' && !parsed.point) {
      parsed.point = true;
    } else {
      break;
    }
  }
  parsed.suffix = std::string(picture.substr(i));
  return parsed;
}

// Decimal digits of |value| and the power of ten of the first one: value = 0.DIGITS * 10^exp.
struct Decimal {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

Decimal ToDecimal(const char* scientific) {
  // "d.ddddde+XX" or "-d.dddde-XX"
  Decimal decimal;
  const char* p = scientific;
  if (*p == '-') {
    decimal.negative = true;
    ++p;
  }
  for (; *p != '\0' && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') decimal.digits.push_back(*p);
  decimal.exponent = (*p == 'e' ? std::atoi(p + 1) : 0) + 1;
  return decimal;
}

// "[-]integer[.fraction]" rounded half away from zero to `decimals` places.
std::string Render(const Decimal& value, int decimals) {
  // Digits of the integer part and of the kept fraction, as one string of places.
  const int integerPlaces = std::max(value.exponent, 1);
  std::string places(static_cast<std::size_t>(integerPlaces + decimals), '0');
  // Place k of `places` holds the digit of 10^(integerPlaces - 1 - k).
  bool roundUp = false;
  for (std::size_t i = 0; i < value.digits.size(); ++i) {
    const long long k = integerPlaces - value.exponent + static_cast<long long>(i);
    if (k < 0) continue;
    if (k < static_cast<long long>(places.size())) {
      places[k] = value.digits[i];
    } else {
      if (k == static_cast<long long>(places.size())) roundUp = value.digits[i] >= '5';
      break;
    }
  }
  if (roundUp) {
    std::size_t k = places.size();
    while (k > 0) {
      --k;
      if (places[k] == '9') {
        places[k] = '0';
      } else {
        ++places[k];
        break;
      }
      if (k == 0) places.insert(places.begin(), '1');
    }
  }
  const std::size_t integerLength = places.size() - static_cast<std::size_t>(decimals);
  std::string integer = places.substr(0, integerLength);
  const std::size_t nonZero = integer.find_first_not_of('0');
  integer = nonZero == std::string::npos ? "0" : integer.substr(nonZero);
  const bool zero = places.find_first_not_of('0') == std::string::npos;
  std::string text = value.negative && !zero ? "-" : "";
  text += integer;
  if (decimals > 0) {
    text += '.';
    text.append(places, integerLength);
  }
  return text;
}

std::string FormatNumber(std::string_view picture, const Decimal& value, bool finite) {
  const NumberPicture parsed = ParsePicture(picture);
  std::string number = finite ? Render(value, parsed.decimals) : (value.negative ? "-inf" : "inf");
  // A picture without integer positions shows ".50", not "0.50".
  if (parsed.integerDigits == 0 && parsed.point && number.rfind("0.", 0) == 0) number.erase(0, 1);
  if (parsed.integerDigits == 0 && parsed.point && number.rfind("-0.", 0) == 0) number.erase(1, 1);
  const auto width = static_cast<std::size_t>(parsed.Width());
  if (!finite || number.size() > width)
    number = "%" + number;
  else
    number.insert(0, width - number.size(), ' ');
  return parsed.prefix + number + parsed.suffix;
}

}  // namespace

std::string FormatStringField(std::string_view picture, std::string_view text) {
  std::size_t width = text.size();
  if (picture.size() >= 2 && picture.front() == '\\' && picture.back() == '\\')
    width = picture.size();
  else if (picture == "!")
    width = 1;
  std::string field(text.substr(0, std::min(width, text.size())));
  field.resize(width, ' ');
  return field;
}

std::string FormatSingleField(std::string_view picture, float value) {
  if (!std::isfinite(value)) return FormatNumber(picture, Decimal{value < 0, "", 0}, false);
  // The fewest significant digits that read back as the same float.
  char buffer[64];
  for (int precision = 1; precision <= FLT_DECIMAL_DIG; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, static_cast<double>(value));
    if (std::strtof(buffer, nullptr) == value) break;
  }
  return FormatNumber(picture, ToDecimal(buffer), true);
}

std::string FormatExtendedField(std::string_view picture, long double value) {
  if (!std::isfinite(value)) return FormatNumber(picture, Decimal{value < 0, "", 0}, false);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*Le", LDBL_DIG - 1, value);
  return FormatNumber(picture, ToDecimal(buffer), true);
}
