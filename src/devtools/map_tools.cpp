/*
 * Places marks on selected map elements and replays chapter effects on demand. The replays check a
 * flag each frame, then prepare the lock or the dialogue for a chapter id and start it directly.
 */
#include "devtools/map_tools.h"

#include "engine/scene/register.h"
#include "screens/framework/open_options.h"

namespace Tumbleroo::OutGame {

REGISTER_COMPONENT(MapToolSelectMark);
REGISTER_COMPONENT(uMapToolStageSelectMark);
REGISTER_COMPONENT(uMapToolDecorObjectSelectMark);
REGISTER_COMPONENT(uMapToolStageQuestNPCPosSelectMark);
REGISTER_COMPONENT(uMapToolStageQuestNPCPosVisualMark, FIELDS(stageNum_));
REGISTER_COMPONENT(uMapToolMapPieceRoot, FIELDS(mapPieceIndexInChapter_));

// A null element hides the mark and leaves its position as it was.
void MapToolSelectMark::Select(const Component* element) {
  object().SetActive(element != nullptr);
  if (element) object().SetWorldPosition(element->object().WorldPosition());
}

REGISTER_COMPONENT(LockEffectTrigger, FIELDS(testNow_, chapterId_));
REGISTER_COMPONENT(ChapterOpenEffect, FIELDS(chapterLock_));
REGISTER_COMPONENT(mapBossEffectTest, FIELDS(boss_));

void LockEffectTrigger::ReplayWhenTriggered(const Ref<MapChapterLock>& lock) {
  if (!Take(testNow_)) return;
  lock->InitActive(chapterId_);
  // The previous replay is stopped first, so that it does not run on beside the new one.
  co_.Stop();
  co_ = StartRoutine(lock->Co_StartChapterOpenEffect());
}

REGISTER_COMPONENT(ChapterOpeningDialogueTest, FIELDS(ui, test_chapterId, test_setChapterId));

void ChapterOpeningDialogueTest::OnFrame() {
  if (!Take(test_setChapterId)) return;
  const auto option = std::make_shared<ChapterOpenDialogueUIOpenOption>();
  option->chapterId_ = test_chapterId;
  ui->object().SetActive(true);
  ui->OnOpened(option);
}

}  // namespace Tumbleroo::OutGame
