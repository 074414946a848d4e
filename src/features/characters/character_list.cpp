/*
 * Fills character cards and arranges them in lists. CharacterScrollView cuts its entries into rows
 * of four, CharacterItemSet hands each entry of a row to a CharacterItem, and uCharacterListView
 * instead creates its cards from a template. Every way of filling a card passes through Begin,
 * which resets it first, so a reused card shows nothing of its former entry. A card with a harvest
 * gauge is then kept up to date by OnFrame, and Harvest writes the new end time back to the
 * player's record.
 */
#include "features/characters/character_list.h"

#include <algorithm>

#include "engine/base/saturating.h"
#include "engine/scene/register.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/text/string_local_util.h"
#include "masterdata/data_manager.h"
#include "screens/characters/character_views.h"
#include "startup/userdata/user_info_manager.h"
#include "worldmap/puzzles/puzzle_set.h"

namespace Tumbleroo::OutGame {
namespace {

constexpr const char* kOwnedCard = "bg_character_card1";
constexpr const char* kUnknownCard = "bg_character_card2";
constexpr const char* kPuzzleCard = "bg_character_card3";
constexpr Color kSilhouette{37 / 255.0f, 37 / 255.0f, 37 / 255.0f, 1};
constexpr float kSecondsPerMinute = 60;

constexpr int kCardsPerRow = 4;
// A shorter list still gets this many rows; the cards beyond its entries are hidden.
constexpr int kFewestRows = 4;
constexpr int kRowsInView = 3;

struct HarvestLook {
  const char *bar, *background, *effect;
};

// Goods other than hearts and items get the coin look.
HarvestLook HarvestLookOf(eGoodsType goods) {
  if (goods == eGoodsType::Heart) return {"bar_gauge_harvesting_heart", "bg_gauge_harvesting_heart", "heart"};
  if (goods == eGoodsType::Item) return {"bar_gauge_harvesting_item", "bg_gauge_harvesting_item", "item"};
  return {"bar_gauge_harvesting", "bg_gauge_harvesting", "coin"};
}

// A card's template may leave some parts out.
void Switch(Object* part, bool on) {
  if (part) part->SetActive(on);
}
void Switch(const Component* part, bool on) {
  if (part) part->object().SetActive(on);
}

}  // namespace

REGISTER_COMPONENT(CharacterItem,
                   FIELDS(nameLB, lvLB, newGO, selectGO, specialGO, starControl, charImg, bgSP, skill, skillBar,
                          skillEndAnimator, fxSkillEnd, puzzleSet, puzzleComple),
                   OPERATIONS(OnClickItem));

// A CharacterIDX of -1 stands for no owned character, and kNoSkill makes OnFrame leave the card
// alone until ShowHarvestGauge sets a real end time.
void CharacterItem::ResetItem() {
  TableData.reset();
  CharData.reset();
  PieceData.reset();
  SkillFactor = 0;
  CharacterIDX = -1;
  SkillEndTime = kNoSkill;
  for (Object* mark : {selectGO, newGO, specialGO, puzzleComple}) Switch(mark, false);
  for (const Component* part : std::initializer_list<const Component*>{lvLB, skill, charImg, puzzleSet})
    Switch(part, false);
  // This also brings back the name, which a ready harvest hides.
  ShowSkillReady(false);
}

// Returns false for a null row. The card is then left reset, and the caller must not go on to use
// TableData.
bool CharacterItem::Begin(const mst_character* row, const char* background) {
  // The row may be this card's own, which the reset empties.
  const std::optional<mst_character> kept = CopyOf(row);
  ResetItem();
  TableData = kept;
  if (!TableData) {
    Log::Info("Not MSTTable Info is Null");
    return false;
  }
  CharacterMIDX = TableData->id;
  bgSP->sprite = background;
  // SetFriendData may have hidden the stars when the card was last filled.
  Switch(starControl, true);
  starControl->SetGrade(TableData->grade);
  nameLB->text = StringLocalUtil::MIDXToName(CharacterMIDX);
  return true;
}

void CharacterItem::ShowPicture(Color tint) {
  Switch(charImg, true);
  charImg->sprite = ResourceManager::Instance->LoadCharacterCard(CharacterMIDX);
  charImg->color = tint;
}

void CharacterItem::ShowLevelText(std::string text) {
  Switch(lvLB, true);
  lvLB->text = std::move(text);
}

void CharacterItem::SetData(const mst_character* row) {
  const bool owned = row && UserInfoManager::Instance()->IsHaveMIDX(row->id);
  if (Begin(row, owned ? kOwnedCard : kUnknownCard)) ShowPicture(owned ? Color::White() : kSilhouette);
}

void CharacterItem::SetFriendData(const mst_character* row, const char_info* owned) {
  // Copied before Begin, since the pointer may lead to this card's own CharData, which the reset
  // empties.
  const std::optional<char_info> record = CopyOf(owned);
  // Without a master row the card borrows the picture of the default character; the stars are then
  // hidden and the name replaced, so that it does not pass for that character.
  if (!Begin(row ? row : OrNull(DataManager::Getmst_character(ResourceManager::kDefaultCharacter)), kOwnedCard)) return;
  ShowPicture(Color::White());
  if (!row) {
    Switch(starControl, false);
    nameLB->text = StringLocalUtil::GetStrTable("new_character");
  }

  CharData = record;
  // Without a record CharacterIDX stays -1 and no level is shown.
  if (!CharData) return;
  CharacterIDX = CharData->char_idx;
  ShowLevelText(StringLocalUtil::LevelToString(CharData->lv));
}

void CharacterItem::SetDataNoProduce(const mst_character* row, const char_info* owned) {
  SetFriendData(row, owned);
  // The new and selected marks belong to the player's own characters, so a card for any other
  // stops here.
  if (!CurrentUser().characterInfo.ContainIDX(CharacterIDX)) return;
  UpdateNewMark();
  Switch(selectGO, CharacterIDX == UserInfoManager::Instance()->SelectCharIDX);
}

void CharacterItem::SetData(const mst_character* row, const char_info* owned) {
  SetDataNoProduce(row, owned);
  // The row is tested because TableData may hold the default character, whose harvest skill would
  // be the wrong one.
  if (row && CurrentUser().characterInfo.ContainIDX(CharacterIDX)) ShowHarvestGauge();
}

void CharacterItem::ShowHarvestGauge() {
  if (!TableData || !CharData) return;
  TableSkillData = HarvestSkillOf(*TableData);
  if (!TableSkillData) return;

  const HarvestLook look = HarvestLookOf(TableSkillData->goods_type);
  skillBar->sprite = look.bar;
  skill->sprite = look.background;
  if (fxSkillEnd) fxSkillEnd->SetNamePrefix(look.effect);
  Switch(skill, true);
  SkillEndTime = CharData->skill1_endtime;
  // The table gives minutes and the gauge counts seconds: 30 becomes 1800.
  SkillMaxTime = static_cast<float>(TableSkillData->item_time) * kSecondsPerMinute;
  // Sets the gauge at once, so the card does not show an old fill until the next frame.
  OnFrame();
}

// A null `pieces` counts as none collected. With 3 of 9 pieces the card shows the count; with
// exactly piece_vol it shows the completion mark instead.
void CharacterItem::SetData(const mst_character* row, const char_piece* pieces) {
  const std::optional<char_piece> record = CopyOf(pieces);
  if (!Begin(row, kPuzzleCard) || !TableData) return;
  PieceData = record;
  if (puzzleSet) {
    Switch(puzzleSet, true);
    puzzleSet->LoadPuzzle(CharacterMIDX);
    puzzleSet->UpdateIndexer(OrNull(PieceData), nullptr);
  }
  Switch(specialGO, HasSpecialPuzzle(*TableData));

  const int collected = PieceData ? CountPieces(PieceData->piece) : 0;
  if (collected == TableData->piece_vol) {
    Switch(puzzleComple, true);
  } else {
    ShowLevelText(StringLocalUtil::CountNMaxToString(collected, TableData->piece_vol));
  }
}

void CharacterItem::OnFrame() {
  if (SkillEndTime == kNoSkill) return;
  const auto left = static_cast<float>(std::max(0.0, SkillEndTime - Time::Now()));
  // With 450 of 1800 seconds left the gauge stands at 0.75. More time left than the maximum is
  // held at 0, and no time left gives exactly 1 without dividing, even if the maximum is 0.
  SkillFactor = left > 0 ? std::max(0.0f, 1 - left / SkillMaxTime) : 1;
  skillBar->fillAmount = SkillFactor;
  ShowSkillReady(SkillComplete());
}

void CharacterItem::ShowSkillReady(bool ready) {
  Switch(nameLB, !ready);
  Switch(skillEndAnimator, ready);
  Switch(fxSkillEnd, ready);
}

// Restarts the gauge from now: at 10000 with a maximum of 1800, the next harvest is due at 11800.
// SkillMaxTime is the one ShowHarvestGauge set. The record also goes to the player's data, from
// which FillCard takes it when the row is filled again.
void CharacterItem::Harvest() {
  if (!SkillComplete() || !CharData) return;
  SkillFactor = 0;
  SkillEndTime = Time::Now() + SkillMaxTime;
  CharData->skill1_endtime = SaturatedCast<int>(SkillEndTime);
  CharData->skill1_time = SaturatedCast<int>(SkillMaxTime);
  CurrentUser().characterInfo.AddOrUpdateCharacterInfo({*CharData});
  // Hides the ready effect now instead of leaving it until the next OnFrame.
  ShowSkillReady(false);
}

void CharacterItem::UpdateNewMark() {
  if (CharData) Switch(newGO, CurrentUser().characterInfo.CheckNewCharInfo(CharData->char_idx));
}

void CharacterItem::OnClickItem() {
  // A copy, since the action may refill the list.
  if (const auto click = clickDel) click(*this);
}

REGISTER_COMPONENT(CharacterItemSet, FIELDS(charItems));

// Returns null both for a card that is to be hidden and for an index past the end of the row, so
// the setters below fill only a card that is shown.
CharacterItem* CharacterItemSet::ShowCard(int index, bool shown) const {
  if (index >= std::ssize(charItems)) {
    Log::Warning("The row has no card {0}", index);
    return nullptr;
  }
  Switch(charItems[index], shown);
  return shown ? charItems[index].get() : nullptr;
}

void CharacterItemSet::SetData(const mst_character* row, int index) {
  if (CharacterItem* card = ShowCard(index, row)) card->SetData(row);
}

void CharacterItemSet::SetData(const mst_character* row, const char_piece* pieces, int index) {
  if (CharacterItem* card = ShowCard(index, row)) card->SetData(row, pieces);
}

void CharacterItemSet::SetData(const mst_character* row, const char_info* owned, int index) {
  // Either one is enough: an owned character without a master row still gets a card, with the
  // default picture.
  if (CharacterItem* card = ShowCard(index, row || owned)) card->SetData(row, owned);
}

void CharacterItemSet::SetFriendData(const mst_character* row, const char_info* owned, int index) {
  if (CharacterItem* card = ShowCard(index, row || owned)) card->SetFriendData(row, owned);
}

void CharacterItemSet::SetClickDel(const std::function<void(IListItem&)>& click) {
  clickDel = click;
  for (CharacterItem* card : charItems) card->clickDel = click;
}

REGISTER_COMPONENT(CharacterScrollView, FIELDS(scrollView));

void CharacterScrollView::SetCharacterData(std::vector<char_info> owned, Click click) {
  Show(std::move(owned), {}, {}, std::move(click));
}

void CharacterScrollView::SetCharacterData(std::vector<mst_character> book, Click click) {
  Show({}, std::move(book), {}, std::move(click));
}

void CharacterScrollView::SetCharacterPuzzleData(std::vector<mst_character> puzzles, Click click) {
  Show({}, {}, std::move(puzzles), std::move(click));
}

// The setters above fill one of the three lists and leave the others empty. FillCard depends on
// this, as it uses the same entry number for whichever list is filled.
void CharacterScrollView::Show(std::vector<char_info> owned, std::vector<mst_character> book,
                               std::vector<mst_character> puzzles, Click click) {
  TotalCount = static_cast<int>(owned.size() + book.size() + puzzles.size());
  // Rounds up, so 9 entries take 3 rows.
  CalcTotalCount = (TotalCount + kCardsPerRow - 1) / kCardsPerRow;
  cachedCharInfoList = std::move(owned);
  cachedTableInfos = std::move(book);
  cachedPuzzleTableInfoList = std::move(puzzles);
  ItemClickDel = std::move(click);
  // The lists and the click action are stored before this, since the view may ask for rows as soon
  // as it is set up.
  scrollView->Init(Guarded([this](Object& row, int rowIndex) { OnUpdateScrollView(row, rowIndex); }),
                   std::max(kFewestRows, CalcTotalCount));
  // Judged by the rows that hold entries, not by the padded number: 12 entries make 3 rows and
  // stay put, 13 make 4 and can be dragged.
  scrollView->ScrollView_().draggable = CalcTotalCount > kRowsInView;
}

void CharacterScrollView::OnUpdateScrollView(Object& row, int rowIndex) {
  row.SetActive(rowIndex >= 0);
  if (rowIndex < 0) return Log::Warning("The character list has no row {0}", rowIndex);
  row.name = std::to_string(rowIndex);
  auto& cards = row.Require<CharacterItemSet>();
  // Card 1 of row 2 shows entry 9. All four cards are visited even past the end of the list, so
  // that leftover ones are hidden.
  for (int card = 0; card < kCardsPerRow; ++card) FillCard(cards, card, rowIndex * kCardsPerRow + card);
  cards.SetClickDel(ItemClickDel);
}

void CharacterScrollView::FillCard(CharacterItemSet& row, int card, int entry) const {
  if (entry < std::ssize(cachedCharInfoList)) {
    // The player's own record knows of a harvest made since the list was set.
    const char_info& listed = cachedCharInfoList[entry];
    const char_info* current = CurrentUser().characterInfo.SearchCharInfoFromIdx(listed.char_idx);
    row.SetData(OrNull(DataManager::Getmst_character(listed.char_midx)), current ? current : &listed, card);
  } else if (entry < std::ssize(cachedPuzzleTableInfoList)) {
    const mst_character& character = cachedPuzzleTableInfoList[entry];
    row.SetData(&character, CurrentUser().characterPuzzleInfo.SearchCharInfoFromIdx(character.id), card);
  } else {
    // Past the end of the list the row is null, which hides the card.
    row.SetData(entry < std::ssize(cachedTableInfos) ? &cachedTableInfos[entry] : nullptr, card);
  }
}

REGISTER_COMPONENT(uCharacterListView, FIELDS(grid, items), OPERATIONS(EditorSet));

// Replaces the old cards with new ones, one in each object of `items`. There are never more cards
// than such places: a count of 14 with 12 places makes 12.
void uCharacterListView::InitItem(int count) {
  for (IListItem* card : instanceItems) {
    if (card) card->CachedSceneObject().Destroy();
  }
  instanceItems.clear();
  for (int i = 0; i < std::min<int>(count, std::ssize(items)); ++i) {
    auto& card = listItemTemplate.Instantiate(items[i]).Require<IListItem>();
    instanceItems.push_back(&card);
    // Called once the card is in instanceItems, so the callback can already find it there.
    if (InstancePerDel) InstancePerDel(card, i);
  }
  if (scrollview) scrollview->draggable = count > kCardsPerRow * kRowsInView;
}

void uCharacterListView::EditorSet() {
  // Cards fill these places in the order of the grid's children.
  items.assign(grid->object().children().begin(), grid->object().children().end());
}

}  // namespace Tumbleroo::OutGame
