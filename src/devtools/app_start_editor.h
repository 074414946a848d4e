#pragma once

#include <string>

#include "devtools/dev_tool.h"
#include "engine/scene/event.h"
#include "engine/scene/templates.h"

namespace Tumbleroo::OutGame {

/// Experiments to run by hand from the developer panel, on the inputs that are typed there. Most only log.
class AppStartEditor : public DevTool {
  COMPONENT(AppStartEditor, DevTool)

  // Replies: each parses its input, and the first three apply it to the user data.
  void EditorCustomMailInfo();
  void EditorCustomFriend();
  void EditorSetStageScoreInfo();
  void EditorRandomFriend();
  void EditorCSVerionC();
  void EditorPacketError();
  void EditorTestJsonError();
  void EditorEqualPacket();
  void EditorPostData();

  // The first two empty every master table of this run.
  void SqliteQueryTest();
  void EditorDataManagerCustomInit();
  void EditorDataManagerInit() {}
  void EditorStringTable();
  void CheckMapPieceData();

  // Texts, numbers and dates.
  void EditorTest();
  void EditorTeststr();
  void EditorEncodingInfo();
  void EditorDic();
  void EditorListNArray();
  void EditorJoin();
  void EditorSubstring();
  void EditorCheckStringFormat();
  void EditorMathf();
  void EditorNow();
  void EditorUTCNOW();
  void EditorDateTimeDay();
  void EditorDateTimeParsing();

  void EditorAddChild() { childtemplate.Instantiate(childparent); }
  void EventTest();

  std::string teststr, mailjson, friendjson, querystr, editkey, errorjson, stagefriendscorejson;
  Ref<Object> childparent;
  TemplateRef childtemplate;

 private:
  Event<> call;
};

}  // namespace Tumbleroo::OutGame
