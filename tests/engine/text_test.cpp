#include <gmock/gmock.h>

#include "engine/base/diagnostics.h"
#include "engine/render/texture.h"
#include "engine/text/font.h"
#include "engine/text/label.h"
#include "engine/text/line_break.h"
#include "engine/text/markup.h"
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

  struct Case {
    const char* text;
    const char* font;
    float ems;
    std::vector<std::string> lines;
  };
  void ExpectLines(std::span<const Case> cases) {
    for (const Case& c : cases) EXPECT_EQ(Lines(c.text, c.font, c.ems), c.lines) << c.text << " in " << c.ems;
  }
};

// Chinese and Japanese lines break between words and phrases, never before a closing mark, and Korean ones at blanks;
// a last line of one word takes company from the lines above when their number stays.
TEST_F(LineBreaking, KeepsWordsTogetherAndLeavesNoWordAlone) {
  LineBreak::KeepWhole({U"关卡"});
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
  ExpectLines(cases);
}

// Korean lines begin only after a blank, so numbers keep their counters and terms their particles; an amount stays with
// its item in every language; a word that the dictionary lacks stays whole; a short Chinese tail, a number and its
// counter among them, gets company, and so does the short start of a sentence.
TEST_F(LineBreaking, KeepsCountersParticlesAmountsAndShortTailsWithTheirWords) {
  LineBreak::KeepWhole({U"하트", U"どうぶつ", U"進行状況"});
  const Case cases[] = {
      {"4회 이동마다 50% 확률로 800점 획득", "kr", 13.5, {"4회 이동마다 50% 확률로", "800점 획득"}},
      {"60% 확률로 클리어 시 4,000점 추가", "kr", 13, {"60% 확률로 클리어 시", "4,000점 추가"}},
      {"무지개 1개 생성", "kr", 3.5, {"무지개", "1개 생성"}},
      {"폭탄 1개 생성", "kr", 3.5, {"폭탄 1개", "생성"}},
      {"스테이지를 3개 클리어하세요.", "kr", 6, {"스테이지를", "3개", "클리어하세요."}},
      {"계정을 연동하고 친구와 하트를 주고받으세요!", "kr", 12.5, {"계정을 연동하고 친구와", "하트를 주고받으세요!"}},
      {"村へようこそ！ルビーx50をどうぞ。", "jp", 10, {"村へようこそ！", "ルビーx50をどうぞ。"}},
      {"カプセルチケットx2をどうぞ。", "jp", 11, {"カプセルチケットx2を", "どうぞ。"}},
      {"Here is Ruby x50 for you.", "kr", 6.5, {"Here is", "Ruby x50", "for you."}},
      {"箱にかかれたどうぶつをそろえて、全部の箱をいっぱいにしよう！",
       "jp",
       10,
       {"箱にかかれた", "どうぶつをそろえて、", "全部の箱をいっぱいに", "しよう！"}},
      {"アカウントとすべての進行状況を削除しますか？", "jp", 14, {"アカウントとすべての", "進行状況を削除しますか？"}},
      {"哇！这就是地面吗？好亮啊。", "sc", 11.5, {"哇！这就是地面吗？", "好亮啊。"}},
      {"不管晴天雨天，一蹦就来帮你！", "sc", 11.5, {"不管晴天雨天，一蹦就", "来帮你！"}},
      {"但兩位勇敢的夥伴捲起了袖子。我們把一切重新蓋起來！",
       "tc",
       17.5,
       {"但兩位勇敢的夥伴捲起了袖子。", "我們把一切重新蓋起來！"}},
      {"過關時有60%機率額外獲得4,000分", "tc", 12.5, {"過關時有60%機率額外", "獲得4,000分"}},
      {"過關時有60%機率額外獲得4,000分", "tc", 14, {"過關時有60%機率額外", "獲得4,000分"}},
  };
  ExpectLines(cases);
}

// Only a word too wide for its line is split, between letters where the rules allow it.
TEST_F(LineBreaking, SplitsOnlyAWordThatCannotFit) {
  EXPECT_EQ(Lines("ステージ", "jp", 3), (std::vector<std::string>{"ステー", "ジ"}));
  Label& label = *Make("{Label: {text: 'つぎのステージを', font: jp, fontSize: 10, size: [30, 0]}}").Get<Label>();
  // A label that may shrink does so instead.
  EXPECT_EQ(label.PrintedLines(), (std::vector<std::string>{"つぎの", "ステージを"}));
  EXPECT_LE(label.PrintedSize().x, 30);
}

using Printing = LineBreaking;

// A cluster that stacks marks without end, as a stranger's name may, prints within a few ems of its pen at every size,
// on a page that holds it.
TEST_F(Printing, AClusterOfStackedMarksStaysWithinItsBoxAndItsPage) {
  for (const char32_t base : {U'Z', U'\u05d0', U'\u0915'}) {
    std::u32string cluster(1, base);
    cluster.append(500, U'\u0301');
    Glyph& glyph = Font::Find(cluster, "kr");
    for (const float pixelsPerEm : {8.0f, 40.0f, 180.0f, 1000.0f}) {
      const Font::Baked& baked = Font::Bake(glyph, pixelsPerEm, 0.3f);
      ASSERT_TRUE(baked.texture) << pixelsPerEm;
      EXPECT_LT(baked.box.size().y, 3.0f) << pixelsPerEm;
      EXPECT_LT(baked.box.size().x, 4.5f) << pixelsPerEm;
      EXPECT_GE(baked.uv.min.x, 0);
      EXPECT_GE(baked.uv.min.y, 0);
      EXPECT_LE(baked.uv.max.x, 1);
      EXPECT_LE(baked.uv.max.y, 1);
    }
  }
  Bitmap page(4, 4);
  EXPECT_THROW(page.at(4, 0), std::out_of_range);
  EXPECT_THROW(page.at(0, -1), std::out_of_range);
}

// Names in other scripts print with a face that has their letters, as clusters that the shaper joins, and a run of
// right-to-left letters reads from the right within a left-to-right line.
TEST_F(Printing, NamesInAnyScriptShowAndRightToLeftOnesReadFromTheRight) {
  const size_t missingBefore = Diagnostics::Current().missing.size();
  const Case cases[] = {
      {"שלום", "kr", 0, {"םולש"}},
      {"Dana שלום!", "kr", 0, {"Dana םולש!"}},
      // Brackets within a right-to-left run face the other way.
      {"דנה (שלום)", "kr", 0, {"(םולש) הנד"}},
      // In the forms that joined letters take: an initial seen, the final ligature of lam and alef, a lone meem.
      {"سلام", "kr", 0, {"\ufee1\ufefc\ufeb3"}},
      {"नमस्ते", "kr", 0, {"नमस्ते"}},
      {"Zoë", "kr", 0, {"Zoë"}},
      // Nor may an override in a name turn the text after it around.
      {"Dana\u202e sent you a heart", "kr", 0, {"Dana sent you a heart"}},
  };
  ExpectLines(cases);
  Label& label = *Make("{Label: {fontSize: 10, text: 'नमस्ते'}}").Get<Label>();
  // Three clusters: na, ma, and the conjunct of sa and ta with its vowel sign.
  EXPECT_LT(label.PrintedSize().x, 10 * 3);
  const std::vector<std::string> missing(Diagnostics::Current().missing.begin() + missingBefore,
                                         Diagnostics::Current().missing.end());
  EXPECT_THAT(missing, testing::Each(testing::Not(testing::StartsWith("glyph"))));
}

}  // namespace
}  // namespace engine
