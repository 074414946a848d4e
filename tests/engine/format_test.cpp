#include "engine/base/format.h"

#include <gtest/gtest.h>

#include "engine/base/value.h"

namespace engine {
namespace {

// Small maps and large ones are written by different code.
TEST(Json, AMapKeepsItsOrderAndTheLastValueOfAKeyGivenTwice) {
  for (const int size : {3, 40}) {
    std::string text = "{";
    for (int key = size; key > 0; --key) text += Format("\"{0}\": {0}, ", key);
    text += "\"2\": \"again\"}";
    std::string expected = "{";
    for (int key = size; key > 0; --key) expected += key == 2 ? "\"2\":\"again\"," : Format("\"{0}\":{0},", key);
    expected.back() = '}';
    EXPECT_EQ(DumpJson(ParseJson(text)), expected) << size;
  }
}

TEST(Format, FillsPlaceholdersInTheirStyles) {
  const DateTime date = DateTime::FromFields({2030, 3, 9, 17, 5, 8});
  const struct {
    const char* pattern;
    FormatArg value;
    const char* expected;
  } cases[] = {
      {"{0}", -12, "-12"},
      {"{0:}", 7, "7"},
      {"{0}", 0.1f * 3, "0.3"},
      {"{0}", 100.0f, "100"},
      {"{0}", 0.00125, "0.00125"},
      {"{0:00}", 5, "05"},
      {"{0:00}", -5, "-05"},
      {"{0:00}", 123, "123"},
      {"{0:#,##0}", 0, "0"},
      {"{0:#,##0}", -1234567, "-1,234,567"},
      {"{0:N0}", 999.5, "1,000"},
      {"{0:N0}", INT64_MIN, "-9,223,372,036,854,775,808"},
      {"{0:0.0}", 0.25f, "0.3"},
      {"{0:0.0}", -0.04f, "0.0"},
      {"{0:0.#}", 3.0f, "3"},
      {"{0:F2}", 1.005, "1.01"},
      {"{0:D3}", 7, "007"},
      {"{0:0%}", 0.256, "26%"},
      {"[{0,4}|{0,-4}]", "별", "[   별|별   ]"},
      {"{{{0}}}", 1, "{1}"},
      {"{0:00}", "text", "text"},
      {"{0:yyyy}년 {0:MM}월 {0:dd}일", date, "2030년 03월 09일"},
      {"{0}", date, "2030/03/09 17:05:08"},
  };
  for (const auto& [pattern, value, expected] : cases) EXPECT_EQ(Format(pattern, value), expected) << pattern;
}

TEST(Format, RefusesPatternsThatCannotBeFilled) {
  for (const char* pattern : {"{1}", "{0", "0}", "{}", "{x}", "{-1}", "{0,wide}", "{0,99999999}", "{0:what}"}) {
    EXPECT_THROW(Format(pattern, 1), FormatError) << pattern;
  }
}

TEST(DateTime, ParsesRealDatesOnly) {
  EXPECT_EQ(DateTime::Parse("1970-01-02"), DateTime::FromUnix(86400));
  EXPECT_EQ(DateTime::Parse("1970/1/1 0:01"), DateTime::FromUnix(60));
  EXPECT_EQ(DateTime::Parse("2028-02-29T23:59:58Z"), DateTime::FromFields({2028, 2, 29, 23, 59, 58}));
  for (const char* text :
       {"", "soon", "2030-02-29", "2030-13-01", "2030-01", "2030-01-01 24:00", "2030-01-01 1:2:3x"}) {
    EXPECT_FALSE(DateTime::Parse(text)) << text;
  }
}

}  // namespace
}  // namespace engine
