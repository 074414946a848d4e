#include "startup/loading_manager.h"

#include "engine/render/preparation.h"
#include "engine/scene/register.h"
#include "engine/scene/scenes.h"
#include "engine/scene/templates.h"
#include "startup/stage_manager.h"

namespace Tumbleroo {
namespace {

constexpr const char *kPuzzleScene = "Game", *kMapScene = "OutgameUI";

/// Copies of templates made ahead in each frame after the next scene has been prepared: a dozen of a board's cells and
/// blocks take some 0.2 to 0.5 ms, and a board's are all in well before the loading screen closes.
constexpr size_t kCopiesAFrame = 12;

std::string PictureTemplate(const std::string& name) { return Format("Common/Loading/{0}", name); }

}  // namespace

RunLocal<LoadingManager::Crossing> LoadingManager::crossing;

const char* LoadingManager::NextScene() { return crossing->type == LoadingType::IN_GAME ? kPuzzleScene : kMapScene; }

REGISTER_COMPONENT(UILoadingBase);
REGISTER_COMPONENT(LoadingManager, FIELDS(uiRoot, inGameLoadingNameList, outGameLoadingNameList, showTime));

void LoadingManager::InGameLoad() {
  *crossing = {};
  Scenes::Load("Loading");
}

void LoadingManager::OutGameLoad(int stage_clear_flag, bool show_next_stage_info) {
  *crossing = {LoadingType::OUT_GAME, stage_clear_flag, show_next_stage_info};
  Scenes::Load("Loading");
}

void LoadingManager::Validate(const ReadContext& context) const {
  for (const auto* names : {&inGameLoadingNameList, &outGameLoadingNameList}) {
    if (names->empty()) throw DataError("each direction needs a picture");
    for (const std::string& name : *names) context.AssetName("template", PictureTemplate(name));
  }
}

void LoadingManager::OnBegin() {
  // The pictures that the next scene showed when it was left are read again while this one shows.
  PreparePagesOf(NextScene());
  Scenes::ReadAhead(NextScene());
  const auto& names = crossing->type == LoadingType::IN_GAME ? inGameLoadingNameList : outGameLoadingNameList;
  Object& picture = Templates::Instantiate(PictureTemplate(Random::Pick(names)), uiRoot);
  picture.position = {};
  picture.scale = Vec2(1);
  picture.Require<UILoadingBase>().Init();
}

void LoadingManager::OnFrame() {
  _stepTime += Time::Delta();
  if (_step == Step::Show) {
    // The next scene is made from halfway through, well after this one's own first frames, a step a frame.
    if (_nextPrepared) {
      Templates::MakeCopiesAhead(kCopiesAFrame);
    } else if (_stepTime >= showTime / 2) {
      _nextPrepared = Scenes::Prepare(NextScene());
    }
    if (_stepTime >= showTime) _step = Step::Leave;
  } else if (_step == Step::Leave) {
    _step = Step::Done;
    if (crossing->type == LoadingType::IN_GAME) return Scenes::Load(kPuzzleScene);
    const auto stages = OutGame::StageManager::Instance();
    crossing->stageClearFlag == 1 ? stages->OnStageSuccess(crossing->showNextStageInfo) : stages->OnStageFail();
  }
}

}  // namespace Tumbleroo
