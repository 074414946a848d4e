/*
 * Exercises the scrolling card list on its own, built from its template instead of being reached
 * through the menus. SetUp logs in with one extra character and gives the list a panel; each test
 * then feeds it a book, the owned characters or the puzzles, and reads the cards that are active.
 * Cards are looked up again after the data changes, by master id.
 */
#include "features/characters/character_list.h"

#include "features/player_test.h"
#include "masterdata/data_manager.h"

namespace Tumbleroo::OutGame {
namespace {

constexpr int kHarvester = 207101, kNinePieces = 211101;

class CharacterListTest : public PlayerTest {
 protected:
  void SetUp() override {
    LogIn([](Player& player) { player.GiveCharacter(kHarvester); });
    Object& root = Templates::Instantiate("features/character_list");
    root.Add<Panel>().sortingLayer = "Screen";
    root.Require<Panel>().sortingOrder = 500;
    list = root.Get<CharacterScrollView>();
  }

  std::vector<CharacterItem*> ShownCards() const {
    // Card objects can exist while switched off, and those would spoil both the count and the
    // lookup by id.
    std::vector<CharacterItem*> cards = list->object().GetAllInChildren<CharacterItem>();
    std::erase_if(cards, [](const CharacterItem* card) { return !card->object().IsActive(); });
    return cards;
  }
  CharacterItem& CardOf(int id) const {
    for (CharacterItem* card : ShownCards()) {
      if (card->CharacterMIDX == id) return *card;
    }
    // The function returns a reference, so a missing card has to throw; there is no null to give
    // back.
    throw std::runtime_error(Format("no card of {0}", id));
  }
  static bool Shows(const CharacterItem& card, std::string_view part) { return card.object().Find(part)->IsActive(); }

  Ref<CharacterScrollView> list;
};

TEST_F(CharacterListTest, TheBookDarkensWhatIsNotOwnedAndScrollsOnlyWhenLong) {
  std::vector<mst_character> book = DataManager::Getmst_characters();
  book.resize(9);
  int tapped = 0;
  list->SetCharacterData(book, [&](IListItem& card) { tapped = dynamic_cast<CharacterItem&>(card).CharacterMIDX; });
  Settle();
  EXPECT_EQ(ShownCards().size(), 9);
  EXPECT_FALSE(list->scrollView->ScrollView_().draggable);
  EXPECT_EQ(CardOf(kHarvester).object().Require<Sprite>().sprite.name(), "bg_character_card1");
  EXPECT_EQ(CardOf(203101).object().Require<Sprite>().sprite.name(), "bg_character_card2");
  driver().Press(CardOf(203101).object());
  EXPECT_EQ(tapped, 203101);

  // The book was cut to nine above, so this adds eight copies of its first entry. Ids repeat from
  // here on, and CardOf would find just the first of them.
  book.resize(17, book.front());
  list->SetCharacterData(book, nullptr);
  EXPECT_EQ(list->CalcTotalCount, 5);
  EXPECT_TRUE(list->scrollView->ScrollView_().draggable);
}

TEST_F(CharacterListTest, AHarvestRipensAndThenStartsOver) {
  list->SetCharacterData(CurrentUser().characterInfo.characterInfos, nullptr);
  CharacterItem& card = CardOf(kHarvester);
  EXPECT_TRUE(Shows(CardOf(Player::kStarterCharacters[0]), "Chosen"));
  // This harvest starts the ripening, so the skip of SkillMaxTime below is measured from a known
  // moment.
  card.Harvest();
  EXPECT_FALSE(card.SkillComplete());

  driver().Skip(card.SkillMaxTime);
  Settle();
  EXPECT_TRUE(card.SkillComplete() && Shows(card, "Ready") && !Shows(card, "Name"));
  EXPECT_THAT(card.object().Find("Harvest")->Require<Sprite>().sprite.name(), testing::StartsWith("harvest_"));

  card.Harvest();
  EXPECT_TRUE(Shows(card, "Name") && !Shows(card, "Ready"));
  // The new end time is counted from the second harvest, with one second of tolerance for the time
  // the test itself takes.
  EXPECT_NEAR(CurrentUser().characterInfo.SearchCharInfoFromMIdx(kHarvester)->skill1_endtime,
              Time::Now() + card.SkillMaxTime, 1);
}

TEST_F(CharacterListTest, APuzzleCardCountsItsPieces) {
  // Five ones in nine digits give "5/9". The second puzzle has all four pieces, so its card shows
  // Complete and must not print "4/4"; "0/16" comes from a puzzle with no entry here.
  CurrentUser().characterPuzzleInfo.SetCharacterInfos({{kNinePieces, "101010101"}, {203101, "1111"}});
  std::vector<mst_character> puzzles = DataManager::Getmst_characters();
  // A character with no pieces has no puzzle to show.
  std::erase_if(puzzles, [](const mst_character& character) { return character.piece_vol == 0; });
  list->SetCharacterPuzzleData(puzzles, nullptr);
  Settle();
  EXPECT_THAT(Texts(), AllOf(Contains("5/9"), Contains("0/16"), Not(Contains("4/4"))));
  EXPECT_TRUE(Shows(CardOf(203101), "Complete") && !Shows(CardOf(203101), "Special"));
  EXPECT_TRUE(Shows(CardOf(kNinePieces), "Special") && Shows(CardOf(kNinePieces), "Puzzle_09"));
}

}  // namespace
}  // namespace Tumbleroo::OutGame
