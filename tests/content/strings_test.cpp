/*
 * Compiles small string tables for English and one more language and checks the JSON tables, the
 * declared keys and the reported faults. English is the reference: another language must have the
 * same keys and placeholders, and its strings must use the words that its glossary gives for the
 * terms marked in the English one. The two helper structs write their files, run `CompileStrings`
 * in the constructor and leave the result in `build` for the test to read.
 */
#include "content/strings.h"

#include "engine/io/files.h"
#include "support/engine_test.h"

namespace content {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// A small English table and one more file, compiled.
struct CompiledStrings {
  // A second English file joins this table, while a file under KO is a translation that is held
  // against it.
  CompiledStrings(const char* file, const char* text) {
    engine::Files::WriteAtomically(folder.path() / "strings/EN/a.yaml", "level: 'Lv.{0}'\n");
    engine::Files::WriteAtomically(folder.path() / "strings" / file, text);
    CompileStrings(build);
  }

  test_support::TempFolder folder;
  Build build{folder.path(), folder.path() / "out", folder.path() / "cache"};
};

TEST(Strings, TopicsMergeIntoOneTableAndDeclareTheirKeys) {
  const CompiledStrings compiled("EN/b.yaml", "172: 'Oops'");
  EXPECT_THAT(compiled.build.errors(), ElementsAre());
  // The entry of b.yaml comes before that of a.yaml, so the table does not simply follow the order
  // of the files.
  EXPECT_EQ(compiled.build.AssetsOf("string").at("string_table_EN"), R"({"172":"Oops","level":"Lv.{0}"})");
  EXPECT_TRUE(compiled.build.Has("string", "172"));
}

TEST(Strings, MistakesNameFileAndLine) {
  // A string that a language lacks has no line there to point at, so the last case blames the
  // English line that defines it.
  const std::array<const char*, 3> cases[] = {
      {"EN/b.yaml", "\nlevel: again", "b.yaml:2: the string 'level' is already defined"},
      {"EN/b.yaml", "open: 'a {0'", "b.yaml:1: an unmatched brace"},
      {"EN/b.yaml", "nested: {a: b}", "b.yaml:1: the text of 'nested' must be a quoted string"},
      {"KO/a.yaml", "level: '{1}'", "KO/a.yaml:1: the string 'level' has other placeholders"},
      {"KO/a.yaml", "level: '{0}'\nextra: x", "KO/a.yaml:2: the string 'extra' does not exist in EN"},
      {"KO/a.yaml", "# Nothing yet.", "EN/a.yaml:1: the string 'level' is missing in KO"},
  };
  for (const auto& [file, text, message] : cases) {
    EXPECT_THAT(CompiledStrings(file, text).build.errors(), ElementsAre(HasSubstr(message)));
  }
}

/// English and Indonesian strings with their glossaries, in which the strings about heroes must name them.
struct WithGlossary {
  // By default English marks `new_hero` with the term `hero`, so its Indonesian text must contain
  // "Jagoan" and must not contain "Teman". Each argument replaces one part of that arrangement.
  explicit WithGlossary(const char* indonesian, const char* glossary = "hero: {word: Jagoan, avoid: [Teman]}",
                        const char* english = "hero: {word: hero, in: [new_hero]}") {
    const std::pair<const char*, std::string> files[] = {
        {"EN/a.yaml", "level: 'Lv.{0}'\nnew_hero: 'New hero!'"},
        {"EN/glossary.yaml", english},
        {"IO/a.yaml", std::string("level: 'Lv.{0}'\nnew_hero: '") + indonesian + "'"},
        {"IO/glossary.yaml", glossary},
    };
    for (const auto& [file, text] : files) engine::Files::WriteAtomically(folder.path() / "strings" / file, text);
    CompileStrings(build);
  }

  test_support::TempFolder folder;
  Build build{folder.path(), folder.path() / "out", folder.path() / "cache"};
};

TEST(Strings, AStringThatUsesATermMustNameItAsTheGlossaryDoes) {
  const WithGlossary kept("Jagoan baru!");
  EXPECT_THAT(kept.build.errors(), ElementsAre());
  // The table carries the glossary's words under a key of its own, beside the strings.
  EXPECT_THAT(kept.build.AssetsOf("string").at("string_table_IO"), HasSubstr(R"("@glossary":"Jagoan")"));

  // The second text does name the term properly and is refused for the avoided word alone. It is
  // written "teman" there and "Teman" in the glossary, so the case of the letters does not matter.
  const std::pair<const char*, const char*> refused[] = {
      {"Karakter baru!",
       "IO/a.yaml:2: the string 'new_hero' does not name the term 'hero' as the glossary does: Jagoan"},
      {"Jagoan dan teman baru!",
       "IO/a.yaml:2: the string 'new_hero' names the term 'hero' 'Teman', which the glossary"},
  };
  for (const auto& [text, message] : refused) {
    EXPECT_THAT(WithGlossary(text).build.errors(), ElementsAre(HasSubstr(message))) << text;
  }
  // `except` frees a string in one language from a term that English marks, so "Baru!" passes
  // without naming the hero.
  EXPECT_THAT(WithGlossary("Baru!", "hero: {word: Jagoan, except: [new_hero]}").build.errors(), ElementsAre());
  // Words kept whole for line breaking alone join the terms, without a mark in English.
  const WithGlossary unbroken("Jagoan baru!", "hero: {word: Jagoan}\n'@unbroken': [Lengkapi, Mainkan]");
  EXPECT_THAT(unbroken.build.errors(), ElementsAre());
  // In this raw string `\n` is the JSON escape, so the words are separated by line feeds, with the
  // glossary's terms before the unbroken words.
  EXPECT_THAT(unbroken.build.AssetsOf("string").at("string_table_IO"),
              HasSubstr(R"("@glossary":"Jagoan\nLengkapi\nMainkan")"));
  // An empty glossary has no line for the term, so the fault is placed where English defines it.
  EXPECT_THAT(WithGlossary("Jagoan baru!", "{}").build.errors(),
              ElementsAre(HasSubstr("EN/glossary.yaml:1: the term 'hero' has no word in IO")));
}

TEST(Strings, AGlossaryNamesOnlyKnownStringsAndTheTermsOfEnglish) {
  // A mark on a string that no table holds.
  EXPECT_THAT(WithGlossary("Jagoan baru!", "hero: {word: Jagoan}", "hero: {word: hero, in: [new_hero, old_hero]}")
                  .build.errors(),
              ElementsAre(HasSubstr("EN/glossary.yaml:1: the term 'hero' marks an unknown string 'old_hero'")));
  // A term of its own in another language would never be held to anything; it is reported with the rest, not thrown.
  EXPECT_THAT(WithGlossary("Jagoan baru!", "hero: {word: Jagoan}\nboss: {word: bos}").build.errors(),
              ElementsAre(HasSubstr("IO/glossary.yaml:2: the term 'boss' is not in the EN glossary")));
}

}  // namespace
}  // namespace content
