#include "content/strings.h"

#include "engine/io/files.h"
#include "support/engine_test.h"

namespace content {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// A small English table and one more file, compiled.
struct CompiledStrings {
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
  EXPECT_EQ(compiled.build.AssetsOf("string").at("string_table_EN"), R"({"172":"Oops","level":"Lv.{0}"})");
  EXPECT_TRUE(compiled.build.Has("string", "172"));
}

TEST(Strings, MistakesNameFileAndLine) {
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

}  // namespace
}  // namespace content
