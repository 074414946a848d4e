#pragma once

#include "engine/text/label.h"
#include "startup/loading_manager.h"

namespace Tumbleroo {

/// The loading picture that introduces one of the rarer characters.
class UILoading_204 : public UILoadingBase {
  COMPONENT(UILoading_204, UILoadingBase)

  void Init() override;

 private:
  void ShowFigure(int characterId) const;
  void ShowStars(int grade) const;

  Ref<Object> characterRoot;
  std::vector<Ref<Object>> stars;
  Ref<Label> characterNameLabel, characterInfoLabel;
};

}  // namespace Tumbleroo
