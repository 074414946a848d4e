#include "engine/text/label.h"
#include "engine/text/line_break.h"
#include "probe.h"

namespace engine {
namespace {

class LineBreaking : public SceneTest {
 protected:
  /// The lines of a text in a box so many Han characters wide, at 10 units to the em.
  std::vector<std::string> Lines(const std::string& text, const std::string& font, float ems) {
    Label& label = *Make("{Label: {fontSize: 10, overflow: ResizeHeight}}").Get<Label>();
    label.text = text;
    label.font = font;
    label.size = {ems * 10, 0};
    return label.PrintedLines();
  }
};

// Chinese and Japanese lines break between words and phrases, never before a closing mark, and Korean ones at blanks;
// a last line of one word takes company from the lines above when their number stays.
TEST_F(LineBreaking, KeepsWordsTogetherAndLeavesNoWordAlone) {
  LineBreak::KeepWhole({U"关卡"});
  struct Case {
    const char* text;
    const char* font;
    float ems;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"つぎのステージをクリアしよう。", "jp", 7, {"つぎの", "ステージを", "クリアしよう。"}},
      {"つぎのステージをクリアしよう。", "jp", 12, {"つぎのステージを", "クリアしよう。"}},
      {"ハートが足りません！しばらく待ってね。", "jp", 9, {"ハートが", "足りません！", "しばらく待ってね。"}},
      {"再完成三个关卡。", "sc", 6, {"再完成三", "个关卡。"}},
      {"再完成三个关卡。", "sc", 8, {"再完成三个关卡。"}},
      {"Bangun satu rumah pun.", "kr", 11, {"Bangun satu", "rumah pun."}},
      {"Bangun satu rumah pun.", "kr", 6, {"Bangun", "satu", "rumah pun."}},
      {"새 친구가 생겼어요! 친구 랭킹", "kr", 5, {"새 친구가", "생겼어요!", "친구 랭킹"}},
      {"one\n\ntwo three", "kr", 3, {"one", "", "two", "three"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(c.text, c.font, c.ems), c.lines) << c.text << " in " << c.ems;
}

// Only a word too wide for its line is split, between letters where the rules allow it.
TEST_F(LineBreaking, SplitsOnlyAWordThatCannotFit) {
  EXPECT_EQ(Lines("ステージ", "jp", 3), (std::vector<std::string>{"ステー", "ジ"}));
  Label& label = *Make("{Label: {text: 'つぎのステージを', font: jp, fontSize: 10, size: [30, 0]}}").Get<Label>();
  // A label that may shrink does so instead.
  EXPECT_EQ(label.PrintedLines(), (std::vector<std::string>{"つぎの", "ステージを"}));
  EXPECT_LE(label.PrintedSize().x, 30);
}

}  // namespace
}  // namespace engine
