/*
 * Fills a loading picture with one character picked at random from the master data: its figure,
 * stars, name, and a text on its bonus and skills. Init drives the helpers and has its own path
 * for when there is nobody to show.
 */
#include "screens/figures/loading_card.h"

#include "engine/animation/skeleton.h"
#include "engine/base/random.h"
#include "engine/scene/register.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/text/string_local_util.h"
#include "masterdata/data_manager.h"

namespace Tumbleroo {
namespace {

using OutGame::StringLocalUtil;

constexpr int kLowestGrade = 3;
constexpr int kFigureOrder = 150;
constexpr float kFigureScale = 1.2f;
constexpr float kStarSpacing = 70;

std::string Describe(const mst_character& character) {
  std::string text = StringLocalUtil::BouusTitle() + " " + StringLocalUtil::BonusInfo(character, nullptr);
  for (const int id : {character.skill1_id, character.skill2_id, character.skill3_id}) {
    // An id of 0 or below is not looked up, and an id without a row is passed over, so neither
    // leaves an empty line.
    if (const auto skill = id > 0 ? DataManager::Getmst_character_skill(id) : std::nullopt)
      text += "\n[664A32FF]" + StringLocalUtil::SkillDesc(*skill, character, nullptr);
  }
  return text;
}

}  // namespace

REGISTER_COMPONENT(UILoading_204, FIELDS(characterRoot, stars, characterNameLabel, characterInfoLabel));

void UILoading_204::Init() {
  std::vector<mst_character> candidates = DataManager::Getmst_characters();
  std::erase_if(candidates, [](const mst_character& row) { return row.open == 0 || row.grade < kLowestGrade; });
  // A pick needs at least one candidate; without one the stars are hidden and both labels blanked.
  if (candidates.empty()) {
    ShowStars(0);
    characterNameLabel->text = characterInfoLabel->text = "";
    return;
  }
  const mst_character& character = Random::Pick(candidates);
  ShowFigure(character.id);
  ShowStars(character.grade);
  characterNameLabel->text = StringLocalUtil::GetStrTable(Format("char_{0}", character.id));
  characterInfoLabel->text = Describe(character);
}

void UILoading_204::ShowFigure(int characterId) const {
  Object* figure = OutGame::ResourceManager::Instance->InstantiateSpin(characterId, kFigureOrder, "UI");
  // Init carries on after this, so a card without a figure still gets its stars and texts.
  if (!figure) return;
  figure->SetParent(characterRoot);
  figure->position = {};
  figure->scale = Vec2(kFigureScale);
  // A time scale of 0 holds the skeletons still, as in a picture.
  for (Skeleton* skeleton : figure->GetAllInChildren<Skeleton>()) skeleton->timeScale = 0;
}

void UILoading_204::ShowStars(int grade) const {
  for (int i = 0; i < std::ssize(stars); ++i) {
    stars[i]->SetActive(i < grade);
    // Centres the row on 0 for the stars that are shown: grade 3 gives -70, 0 and 70, grade 4
    // gives -105, -35, 35 and 105.
    stars[i]->position = {static_cast<float>(2 * i - (grade - 1)) * kStarSpacing / 2, 0};
  }
}

}  // namespace Tumbleroo
