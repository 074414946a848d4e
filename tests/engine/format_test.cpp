/*
 * Checks how values become text and back: JSON output, placeholder formatting, saturating
 * arithmetic and date parsing. Most tests walk a table of inputs and expected results, and many
 * print the input on failure so that the broken row can be found. The record test has no expected
 * text of its own; it compares two ways of writing the same data. The number language is shared
 * state that outlives a call, so the test that changes it sets it back.
 */
#include "engine/base/format.h"

#include <limits>

#include <gtest/gtest.h>

#include "engine/base/record.h"
#include "engine/base/saturating.h"
#include "engine/base/value.h"

namespace engine {
namespace {

// Small maps and large ones are written by different code.
TEST(Json, AMapKeepsItsOrderAndTheLastValueOfAKeyGivenTwice) {
  // One size for each of the two writers. Keys run downwards, so output sorted by key would fail.
  for (const int size : {3, 40}) {
    std::string text = "{";
    for (int key = size; key > 0; --key) text += Format("\"{0}\": {0}, ", key);
    // Key 2 comes a second time, at the end. It must keep its first place but take the new value:
    // size 3 gives {"3":3,"2":"again","1":1}.
    text += "\"2\": \"again\"}";
    std::string expected = "{";
    for (int key = size; key > 0; --key) expected += key == 2 ? "\"2\":\"again\"," : Format("\"{0}\":{0},", key);
    // Turns the comma after the last entry into the closing brace.
    expected.back() = '}';
    EXPECT_EQ(DumpJson(ParseJson(text)), expected) << size;
  }
}

// Whole doubles keep their ".0", so 1.0 does not turn into an integer, and NaN, which JSON cannot
// express, becomes null. Control characters are escaped, but a slash and the byte 0x7f pass as
// they are. Each stray byte of broken UTF-8 becomes the replacement character U+FFFD.
TEST(Json, IsWrittenOnOneLineWithTextEscapedAndBrokenUtf8Mended) {
  const struct {
    Value value;
    const char* expected;
  } cases[] = {
      {Value(), "null"},
      {Value::List({true, false, INT64_MIN, INT64_MAX, 0}), "[true,false,-9223372036854775808,9223372036854775807,0]"},
      {Value::List({1.0, 0.1, -2.5e-7, 1e300, std::numeric_limits<double>::quiet_NaN()}),
       "[1.0,0.1,-2.5e-07,1e+300,null]"},
      {Value::List({Value::List(), Value::Map(), ""}), R"([[],{},""])"},
      {"a \"quote\", a \\ and a /", R"("a \"quote\", a \\ and a /")"},
      {"\b\f\n\r\t\x01\x1f\x7f", R"("\b\f\n\r\t\u0001\u001f)"
                                 "\x7f\""},
      {"Grüße, 안녕", "\"Grüße, 안녕\""},
      {"cut \xc3 and \xff", "\"cut \xef\xbf\xbd and \xef\xbf\xbd\""},
      {Value::Map({{"tab\t", Value::Map({{"x", 1}, {"y", Value::List({"z"})}})}}), R"({"tab\t":{"x":1,"y":["z"]}})"},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(DumpJson(value), expected);
}

// Starts at 3, so a value's number (Dark is 4) differs from its place in the list.
ENUM(Shade, Pale = 3, Dark);

struct Leaf {
  std::string name;
  std::optional<int> count;
  RECORD(Leaf, name, count);
};

// Writes itself, as the packets do.
struct Stamp {
  int day = 0;
  void Read(const Value& value, const ReadContext&) { day = value.AsInt(); }
  // Gives text such as "day 5", which a writer that went by the field day instead of calling this
  // would not produce.
  Value Write() const { return Format("day {0}", day); }
};

// Has a field for each kind of value the two writers must agree on. Several defaults are not zero,
// so even an untouched record tests something.
struct Everything {
  bool flag = true;
  int64_t big = INT64_MIN;
  float share = 0.1f;
  std::string text;
  Shade shade = Shade::Dark;
  std::optional<Leaf> none, some;
  std::vector<Leaf> leaves;
  // The elements of this vector are packed bits reached through proxies, not bool objects, so code
  // that takes references to elements does not fit it.
  std::vector<bool> bits;
  std::array<int, 2> pair{};
  std::map<int, std::string> byNumber;
  std::map<Shade, int> byShade;
  std::map<std::string, std::optional<Stamp>> stamps;
  Value value;
  // Names the fields to be written; a field added above needs its name here too.
  RECORD(Everything, flag, big, share, text, shade, none, some, leaves, bits, pair, byNumber, byShade, stamps, value);
};

// Records are written straight to text, which must be the text of their values.
TEST(Json, ARecordIsWrittenAsItsValueIs) {
  Everything everything{.text = "tab\t, \"quote\", Grüße, cut \xc3",
                        .some = Leaf{"leaf", 4},
                        .leaves = {{"a", {}}, {"b", -1}},
                        .bits = {true, false},
                        .pair = {7, -7},
                        .byNumber = {{-2, "minus"}, {10, ""}},
                        .byShade = {{Shade::Pale, 1}},
                        .stamps = {{"x", Stamp{5}}, {"y", std::nullopt}},
                        .value = Value::Map({{"k", Value::List({1.5, "v"})}})};
  // The text holds a tab, quotes and a cut UTF-8 sequence, so both ways must also escape and mend
  // alike.
  EXPECT_EQ(ToJson(everything), DumpJson(ToValue(everything)));
  EXPECT_EQ(ToJson(Everything{}), DumpJson(ToValue(Everything{})));
  // Here the top level is a list and not a record.
  EXPECT_EQ(ToJson(std::vector<Everything>(2)), DumpJson(ToValue(std::vector<Everything>(2))));
}

// Halves round away from zero, so 0.25 gives 0.3 and 999.5 gives 1,000. 1.005 gives 1.01 although
// the nearest double lies just below it, so rounding must follow the decimal digits. A result that
// rounds to zero loses its minus sign. Widths count characters, not bytes: the Korean syllable
// takes three bytes but gets three spaces in a field of four.
TEST(Format, FillsPlaceholdersInTheirStyles) {
  // Month and day have one digit, which shows MM and dd padding with a zero where M and d do not.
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
      {"{0:yyyy년 M월 d일}", date, "2030년 3월 9일"},
      {"{0}", date, "2030/03/09 17:05:08"},
  };
  for (const auto& [pattern, value, expected] : cases) EXPECT_EQ(Format(pattern, value), expected) << pattern;
}

// Counts are grouped as the language being shown writes them; an unknown language groups with commas.
TEST(Format, GroupsCountsAsTheLanguageDoes) {
  const struct {
    const char* language;
    const char* expected;
  } cases[] = {{"id", "2.000|4.000 poin|-1.234.567"},
               {"ko", "2,000|4,000 poin|-1,234,567"},
               {"ja", "2,000|4,000 poin|-1,234,567"},
               {"zh-hant", "2,000|4,000 poin|-1,234,567"},
               {"xx-unknown", "2,000|4,000 poin|-1,234,567"}};
  for (const auto& [language, expected] : cases) {
    SetNumberLanguage(language);
    EXPECT_EQ(Format("{0:N0}|{1:#,##0} poin|{2:N0}", 2000, 4000, -1234567), expected) << language;
  }
  // The language holds for later calls as well, so it goes back to one that groups with commas.
  SetNumberLanguage("en");
  EXPECT_EQ(Format("{0:N0}", 2000), "2,000");
}

TEST(Format, RefusesPatternsThatCannotBeFilled) {
  // Only one argument is passed, so {1} points past the end. The huge width must be refused, not
  // padded out.
  for (const char* pattern : {"{1}", "{0", "0}", "{}", "{x}", "{-1}", "{0,wide}", "{0,99999999}", "{0:what}"}) {
    EXPECT_THROW(Format(pattern, 1), FormatError) << pattern;
  }
}

TEST(Saturating, HoldsEveryResultAtTheEndsOfTheRange) {
  constexpr int kMost = std::numeric_limits<int>::max(), kLeast = std::numeric_limits<int>::min();
  EXPECT_EQ(AddSaturated(kMost, 1), kMost);
  EXPECT_EQ(AddSaturated(kLeast, -1), kLeast);
  // The operands lie at opposite ends, but the sum, 2147483647 - 2147483648 = -1, fits and must
  // not be held.
  EXPECT_EQ(AddSaturated(kMost, kLeast), -1);
  // The exact result is 2147483648, one more than an int can hold; the product of kLeast and -1
  // below is the same number.
  EXPECT_EQ(SubtractSaturated(0, kLeast), kMost);
  EXPECT_EQ(SubtractSaturated(kLeast, 1), kLeast);
  EXPECT_EQ(MultiplySaturated(kMost, -2), kLeast);
  EXPECT_EQ(MultiplySaturated(kLeast, -1), kMost);
  EXPECT_EQ(MultiplySaturated(-3, 7), -21);
  struct Case {
    double from;
    int to;
  };
  // A plain cast of a double outside the range of int is undefined behaviour in C++, so the limits
  // need their own check. Inside the range the fraction is cut towards zero, -7.9 to -7, and NaN
  // becomes 0.
  for (const Case c :
       {Case{2147483647.9, kMost}, Case{2147483648.0, kMost}, Case{1e300, kMost}, Case{-2147483648.5, kLeast},
        Case{-1e300, kLeast}, Case{-7.9, -7}, Case{std::numeric_limits<double>::quiet_NaN(), 0},
        Case{std::numeric_limits<double>::infinity(), kMost}}) {
    EXPECT_EQ(SaturatedCast<int>(c.from), c.to) << c.from;
  }
  // The low 32 bits of 2 to the 40th are zero, so plain narrowing would give 0 instead of the
  // limit.
  EXPECT_EQ(SaturatedCast<int>(int64_t{1} << 40), kMost);
  EXPECT_EQ(SaturatedCast<int>(-(int64_t{1} << 40)), kLeast);
}

TEST(DateTime, ParsesRealDatesOnly) {
  // A date without a time means midnight UTC, here 86400 seconds after the epoch. Slashes, single
  // digits and missing seconds are accepted as well.
  EXPECT_EQ(DateTime::Parse("1970-01-02"), DateTime::FromUnix(86400));
  EXPECT_EQ(DateTime::Parse("1970/1/1 0:01"), DateTime::FromUnix(60));
  EXPECT_EQ(DateTime::Parse("2028-02-29T23:59:58Z"), DateTime::FromFields({2028, 2, 29, 23, 59, 58}));
  // 2030 is no leap year, unlike 2028 above. Hour 24, a missing day and a trailing letter are
  // refused too, not rolled over or ignored.
  for (const char* text :
       {"", "soon", "2030-02-29", "2030-13-01", "2030-01", "2030-01-01 24:00", "2030-01-01 1:2:3x"}) {
    EXPECT_FALSE(DateTime::Parse(text)) << text;
  }
}

}  // namespace
}  // namespace engine
