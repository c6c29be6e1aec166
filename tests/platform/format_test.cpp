// Picture-string formatting: string fields and number fields with rounding, signs and overflow.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/text/text.h"

namespace {

// A string picture 20 characters wide: a backslash, 18 spaces and a backslash, so both backslashes
// count toward the width.
const std::string kSaleField = "\\" + std::string(18, ' ') + "\\";

// The expected text is exact, leading spaces and any '%' overflow prefix included.
struct NumberCase {
  const char* picture;
  long double value;
  const char* expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const NumberCase& c, std::ostream* os) {
  *os << '"' << c.picture << "\" " << static_cast<double>(c.value);
}

class ExtendedFieldTest : public ::testing::TestWithParam<NumberCase> {};

// Each case formats the value with its picture and compares the whole string.
TEST_P(ExtendedFieldTest, RoundsAlignsAndOverflows) {
  const NumberCase& c = GetParam();
  EXPECT_EQ(FormatExtendedField(c.picture, c.value), c.expected)
      << c.picture << " " << static_cast<double>(c.value);
}

// Amounts as the display computes them: stored / 100 * scale, with a 64-bit mantissa.
long double Amount(long stored, int scale) {
  // Division by 100 comes first, as the display does it; e.g. Amount(995, 10) is 9.95 times 10,
  // about 99.5, printed "99.50" in the 7.2 picture.
  return static_cast<long double>(stored) / 100 * scale;
}

// Numbers are right-aligned to the picture's width, halves round away from zero (0.125 to 0.13,
// -0.005 to -0.01, 9.5 in "##" to 10), a negative value that rounds to zero prints no minus, and a
// result wider than the picture is written whole after '%', e.g. 99.5 in "##" becomes "%100";
// other characters like '$' and '!' are copied as they stand.
INSTANTIATE_TEST_SUITE_P(
    Pictures, ExtendedFieldTest,
    ::testing::Values(NumberCase{"#######.##", Amount(995, 1), "      9.95"},
                      NumberCase{"##########", Amount(995, 100), "       995"},
                      NumberCase{"#######.##", Amount(995, 10), "     99.50"},
                      NumberCase{"#######.##", Amount(995, 0), "      0.00"},
                      NumberCase{"#######.##", Amount(-995, 1), "     -9.95"},
                      NumberCase{"##########", Amount(-123456789, 100), "-123456789"},
                      NumberCase{"##########", Amount(-1234567890, 100), "%-1234567890"},
                      NumberCase{"#######.##", 123456789.5L, "%123456789.50"},
                      NumberCase{"#######.##", 9999999.994L, "9999999.99"},
                      NumberCase{"#######.##", 9999999.995L, "%10000000.00"},
                      NumberCase{"#######.##", Amount(1, 1), "      0.01"},
                      NumberCase{"#######.##", 0.125L, "      0.13"},
                      NumberCase{"#######.##", 2.675L, "      2.68"},
                      NumberCase{"#######.##", -0.005L, "     -0.01"},
                      NumberCase{"#######.##", -0.004L, "      0.00"}, NumberCase{"##", 1, " 1"},
                      NumberCase{"##", 12, "12"}, NumberCase{"##", 9.5L, "10"},
                      NumberCase{"##", 99.5L, "%100"}, NumberCase{"##", -1, "-1"},
                      NumberCase{"##", -10, "%-10"}, NumberCase{"##########", 99.5L, "       100"},
                      NumberCase{"##.#", 1e30L, "%1000000000000000000000000000000.0"},
                      NumberCase{".##", 0.5L, ".50"}, NumberCase{"$###.#!", 12.34L, "$ 12.3!"}));

// Floats follow the same rules; 16777216 (2 to the 24th) must print exactly, and 123 in a
// one-digit picture overflows to "%123".
TEST(SingleField, FloatsRoundTheirDecimalValue) {
  EXPECT_EQ(FormatSingleField("##", 1.0f), " 1");
  EXPECT_EQ(FormatSingleField("##", 12.0f), "12");
  EXPECT_EQ(FormatSingleField("#######.##", 9.95f), "      9.95");
  EXPECT_EQ(FormatSingleField("#######.##", 99.5f), "     99.50");
  EXPECT_EQ(FormatSingleField("#.#", 0.05f), "0.1");
  EXPECT_EQ(FormatSingleField("########", 16777216.0f), "16777216");
  EXPECT_EQ(FormatSingleField("#", 123.0f), "%123");
}

// A string field is padded with spaces or cut to the picture's full width; "\\\\" is two
// characters, so "xyz" becomes "xy".
TEST(StringField, PadsOrCutsToTheFieldWidth) {
  EXPECT_EQ(FormatStringField(kSaleField, "PRICE CHANGE"), "PRICE CHANGE        ");
  EXPECT_EQ(FormatStringField(kSaleField, "DISCOUNT / REDUCTION"), "DISCOUNT / REDUCTION");
  EXPECT_EQ(FormatStringField(kSaleField, "A text longer than twenty"), "A text longer than t");
  EXPECT_EQ(FormatStringField(kSaleField, ""), std::string(20, ' '));
  // Only the length is checked for text holding a zero byte: it must still fill all 20 characters.
  EXPECT_EQ(FormatStringField(kSaleField, std::string("A\0B", 3)).size(), 20u);
  EXPECT_EQ(FormatStringField("\\\\", "xyz"), "xy");
}

}  // namespace
