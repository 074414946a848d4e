#pragma once

#include "engine/render/sprite.h"
#include "engine/scene/templates.h"
#include "foundation/widgets/infinite_list.h"
#include "masterdata/records/records.h"

namespace Tumbleroo::OutGame {

/// The base of a list that makes one row for each item.
class uListViewBase : public Component {
  COMPONENT(uListViewBase, Component)

  virtual void InitItem(int /*count*/) {}

  Ref<ScrollView> scrollview;
  TemplateRef listItemTemplate;
  std::vector<Ref<IListItem>> instanceItems;
  /// Fills a row for its index.
  std::function<void(IListItem&, int)> InstancePerDel;
};

/// A row of the options' language list.
class uLanguageSelectButton : public Component, public IListItem {
  COMPONENT(uLanguageSelectButton, Component)

  using Click = std::function<void(IListItem&)>;

  void SetInfo(const std::string& languageCode, int index, Click click);
  void SetInfo(const language& row, Click click);
  void OnClickLanguageButton();

  int scrollIndex = 0;
  Ref<Sprite> languageMarkImg_;
  std::optional<language> languageTableInfo_;
};

}  // namespace Tumbleroo::OutGame
