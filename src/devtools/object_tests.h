#pragma once

#include <array>
#include <map>
#include <optional>
#include <vector>

#include "devtools/dev_tool.h"
#include "engine/animation/tweener.h"
#include "engine/io/bundle.h"
#include "engine/render/sprite.h"
#include "engine/text/label.h"

// Small tools that each try one facility of the engine. docs/developer.md lists their scenes.
namespace Tumbleroo {

/// Browses a bundle store.
class AssetBundleTest : public DevTool {
  COMPONENT(AssetBundleTest, DevTool)

  void OnGUI(DebugGui& gui) override;

  /// By default the front host's store.
  std::string assetBundleUrl;
  /// Shows the loaded asset, when that is a picture.
  Ref<Sprite> tex;

 protected:
  void OnBegin() override;

 private:
  Routine RootBunelDownload();
  Routine SelectAssetBundleDownload(std::string name);
  void LoadSelectedAsset();

  std::optional<BundleManifest> rootManifest;
  std::map<std::string, std::shared_ptr<Bundle>> assetBundleTable;
  std::vector<std::string> allBundleNames, allAssetNames;
  int selectBundleIdx = -1, selectAssetIdx = -1;
};

/// A material that shrinks on its way to a building.
class ResourceMovingTest : public DevTool {
  COMPONENT(ResourceMovingTest, DevTool)

  Ref<Object> resourceScale, resourceRoot_, building;

 protected:
  void OnBegin() override;
};

/// Shows the texts "0", "1"... of one string table after another.
class fonttester : public DevTool {
  COMPONENT(fonttester, DevTool)

  struct NamedText {
    std::string name, text;
    RECORD(NamedText, name, text);
  };

  /// Steps through the lines of a text.
  struct FontTestData {
    void Init();
    void SetIndex(int line) const;
    void SetNext() { SetIndex(index = std::min<int>(index + 1, std::ssize(allLines) - 1)); }
    void SetPrev() { SetIndex(index = std::max(index - 1, 0)); }
    void Reset() { SetIndex(index = 0); }

    Ref<Label> lbTarget;
    NamedText textTarget;
    RECORD(FontTestData, lbTarget, textTarget);
    std::vector<std::string> allLines;
    int index = 0;
  };

  void OnGUI(DebugGui& gui) override;

  std::vector<FontTestData> datas;
  std::vector<NamedText> stringdatas;
  int dataindex = 0;

 protected:
  void OnBegin() override;
};

/// Gives every label below "UI Root" another font.
class FontChangeTest : public DevTool {
  COMPONENT(FontChangeTest, DevTool)

  bool changeFont_ = false;
  /// A value of `Label::font`.
  std::string fontName_ = "jp";

 protected:
  void OnFrame() override;
};

/// Holds a value across scene loads. A second one, from loading its scene again, removes itself.
class TestSingletonManager : public DevTool {
  COMPONENT(TestSingletonManager, DevTool)

  static inline Ref<TestSingletonManager> instance_;
  int testValue = 0;

 protected:
  void OnActivate() override;
};

class SingletonTest : public DevTool {
  COMPONENT(SingletonTest, DevTool)

  bool changeValue_ = false, showValue_ = false, loadScene_ = false;
  int value_ = 0;

 protected:
  void OnFrame() override;
};

/// Clicks an object without the pointer.
class ButtonTest : public DevTool {
  COMPONENT(ButtonTest, DevTool)

  Ref<Object> uiButton_;
  bool testNow_ = false;

 protected:
  void OnFrame() override;
};

class TimeScaleTest : public DevTool {
  COMPONENT(TimeScaleTest, DevTool)

  float timeScale_ = 1;

 protected:
  void OnFrame() override { Time::SetScale(timeScale_); }
};

class IndicatorTest : public DevTool {
  COMPONENT(IndicatorTest, DevTool)
};

class uTweenTester : public DevTool {
  COMPONENT(uTweenTester, DevTool)

  Ref<Tweener> uiTween_;
  bool playForward_ = false, playReverse_ = false;

 protected:
  void OnFrame() override;
};

}  // namespace Tumbleroo

namespace Corvane {

/// Draws the spline from the second of its four points to just short of the third.
class SplineCurveTest : public Visual {
  COMPONENT(SplineCurveTest, Visual)

  std::vector<Vec2> Points() const;
  Rect LocalBounds() const override;
  void Draw(Canvas& canvas) const override;

  int splineCurvePointCount = 100;
  std::array<Vec2, 4> splineCurveTest{};
  Vec2 scale{1, 1};
};

}  // namespace Corvane
