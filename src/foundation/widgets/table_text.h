#pragma once

#include "engine/scene/event.h"
#include "engine/text/label.h"
#include "foundation/prelude.h"
#include "foundation/text/string_key.h"

namespace Tumbleroo::OutGame {

/// Fills its object's label from the string table whenever it is shown. Without a key it leaves the label alone.
class uFixedStringTableText : public Component {
  COMPONENT(uFixedStringTableText, Component)

  StringKey stringTableKey_;
  bool bold = false;

 protected:
  void OnCreate() override { label_ = object().Get<Label>(); }
  void OnActivate() override;

 private:
  Ref<Label> label_;
};

/// Fills a label from the string table once, before its first frame.
class uLabelFromStringTable : public Component {
  COMPONENT(uLabelFromStringTable, Component)

  Ref<Label> labelTarget;
  StringKey stringID;
  Event<> stringSetEnd;

 protected:
  void OnBegin() override;
};

}  // namespace Tumbleroo::OutGame
