#pragma once

#include "devtools/dev_tool.h"
#include "engine/text/label.h"
#include "worldmap/chapter_opening.h"
#include "worldmap/map_chapter_lock.h"
#include "worldmap/map_piece.h"
#include "worldmap/map_stage_info.h"

// For laying the world map out by hand, and for replaying its effects without playing a stage.
namespace Tumbleroo::OutGame {

/// Lies on the selected element of the map, and hides when there is none.
class MapToolSelectMark : public DevTool {
  COMPONENT(MapToolSelectMark, DevTool)

 protected:
  void Select(const Component* element);
};

class uMapToolStageSelectMark : public MapToolSelectMark {
  COMPONENT(uMapToolStageSelectMark, MapToolSelectMark)
  void SetSelectedStage(const MapStageInfo* stage) { Select(stage); }
};

class uMapToolDecorObjectSelectMark : public MapToolSelectMark {
  COMPONENT(uMapToolDecorObjectSelectMark, MapToolSelectMark)
  void SetSelectedDecorObject(const uMapDecorObjectRoot* decorObj) { Select(decorObj); }
};

class uMapToolStageQuestNPCPosSelectMark : public MapToolSelectMark {
  COMPONENT(uMapToolStageQuestNPCPosSelectMark, MapToolSelectMark)
  void SetSelectedStageQuestNPCPos(const uStageQuestNPCPosition* pos) { Select(pos); }
};

/// Tells which stage a quest figure's place belongs to.
class uMapToolStageQuestNPCPosVisualMark : public DevTool {
  COMPONENT(uMapToolStageQuestNPCPosVisualMark, DevTool)

  void SetStageInfo(const MapStageInfo& stageInfo) { stageNum_->text = std::to_string(stageInfo.stageId); }

  Ref<Label> stageNum_;
};

class uMapToolMapPieceRoot : public DevTool {
  COMPONENT(uMapToolMapPieceRoot, DevTool)
  int mapPieceIndexInChapter_ = 0;
};

struct MapToolData {};

/// Opens a chapter's lock, from its locked look, whenever the trigger is set.
class LockEffectTrigger : public DevTool {
  COMPONENT(LockEffectTrigger, DevTool)

  bool testNow_ = false;
  int chapterId_ = 2;

 protected:
  void ReplayWhenTriggered(const Ref<MapChapterLock>& lock);

 private:
  RoutineHandle co_;
};

class ChapterOpenEffect : public LockEffectTrigger {
  COMPONENT(ChapterOpenEffect, LockEffectTrigger)
  Ref<MapChapterLock> chapterLock_;

 protected:
  void OnFrame() override { ReplayWhenTriggered(chapterLock_); }
};

class mapBossEffectTest : public LockEffectTrigger {
  COMPONENT(mapBossEffectTest, LockEffectTrigger)
  Ref<MapChapterLock> boss_;

 protected:
  void OnFrame() override { ReplayWhenTriggered(boss_); }
};

/// Starts a chapter's dialogue, past the screen stack.
class ChapterOpeningDialogueTest : public DevTool {
  COMPONENT(ChapterOpeningDialogueTest, DevTool)

  Ref<suChapterOpenDialogue> ui;
  int test_chapterId = 2;
  bool test_setChapterId = false;

 protected:
  void OnFrame() override;
};

}  // namespace Tumbleroo::OutGame
