/*
 * Tries engine facilities one at a time, from bundle downloads to tweens, fonts and a drawn
 * spline. Several tools check a flag each frame through Take and then act on the objects they
 * refer to. The bundle browser works in stages: the root manifest gives the bundle names, a
 * downloaded bundle gives the asset names, and a chosen asset becomes the sprite's picture. Its
 * routines fill the lists that OnGUI offers on later frames, so each stage depends on the one
 * before.
 */
#include "devtools/object_tests.h"

#include <cmath>

#include "engine/animation/tween.h"
#include "engine/input/pointer.h"
#include "engine/net/bundle_request.h"
#include "engine/render/canvas.h"
#include "engine/scene/register.h"
#include "engine/scene/scenes.h"
#include "engine/scene/screen.h"
#include "foundation/corvane/util.h"
#include "foundation/resources/asset_bundle_manager.h"
#include "foundation/text/string_table.h"
#include "protocol/www_util.h"

namespace Tumbleroo {

using OutGame::String_Table;
using OutGame::WWWUtil;

REGISTER_COMPONENT(AssetBundleTest, FIELDS(assetBundleUrl, tex));

void AssetBundleTest::OnBegin() {
  if (assetBundleUrl.empty()) assetBundleUrl = *WWWUtil::ServerDNS + "/ab_down/";
}

void AssetBundleTest::OnGUI(DebugGui& gui) {
  gui.Label(Format("Asset Bundle Url : {0}", assetBundleUrl));
  if (gui.Button("Down Load Root AssetBundle", DebugGui::kButton, !assetBundleUrl.empty() && !rootManifest))
    StartRoutine(RootBunelDownload());
  gui.Choose(allBundleNames, selectBundleIdx);
  // Everything below indexes allBundleNames or reads the manifest, so it needs both a selection
  // and a loaded manifest.
  if (selectBundleIdx < 0 || !rootManifest) return;

  const std::string& name = allBundleNames[selectBundleIdx];
  gui.Label("Hash : " + rootManifest->HashOf(name));
  if (gui.Button("Load Select Manifest")) {
    if (assetBundleTable.contains(name)) return Log::Info("Already DownLoad");
    StartRoutine(SelectAssetBundleDownload(name));
  }
  gui.Choose(allAssetNames, selectAssetIdx);
  if (selectAssetIdx >= 0 && gui.Button("Load Asset")) LoadSelectedAsset();
}

void AssetBundleTest::LoadSelectedAsset() {
  // The names come from the manifest, so a bundle can be selected before it has been downloaded.
  const auto loaded = assetBundleTable.find(allBundleNames[selectBundleIdx]);
  if (loaded == assetBundleTable.end()) return Log::Info("The selected bundle is not loaded");
  tex->sprite = Image::FromBytes(loaded->second->LoadAsset(allAssetNames[selectAssetIdx]).value_or(""));
}

Routine AssetBundleTest::RootBunelDownload() {
  const BundleRequest download =
      BundleRequest::Get(assetBundleUrl + WWWUtil::GetAssetBundleName(), OutGame::AssetBundleManager::kManifestLimits);
  // The download lives in the routine's frame, so the reference held by the condition stays valid
  // while the routine waits.
  co_await Until([&] { return download.IsDone(); });
  // Both failure exits leave rootManifest empty, which lets the button in OnGUI start another try.
  if (!download.error().empty()) co_return Log::Info(download.error());
  if (download.bundle()) rootManifest = BundleManifest::Load(*download.bundle());
  if (!rootManifest) co_return Log::Info("Not Manifest");
  allBundleNames = rootManifest->BundleNames();
  Log::Info("Load Complete");
}

// The name is taken by value because it is used again after the wait, when a reference into the
// caller's list might no longer hold.
Routine AssetBundleTest::SelectAssetBundleDownload(std::string name) {
  const BundleRequest download = BundleRequest::Get(assetBundleUrl + name, OutGame::AssetBundleManager::LimitsOf(name));
  co_await Until([&] { return download.IsDone(); });
  if (!download.bundle()) co_return Log::Info(download.error());
  assetBundleTable[name] = download.bundle();
  allAssetNames = download.bundle()->assetPaths();
  // The old index belonged to the previous list and could point to another asset, or past the end.
  selectAssetIdx = -1;
  Log::Info("Load AssetBundle Complete");
}

REGISTER_COMPONENT(ResourceMovingTest, FIELDS(resourceScale, resourceRoot_, building));

void ResourceMovingTest::OnBegin() {
  constexpr float kStartScale = 5, kSeconds = 1;
  // The distance is measured in world units and divided by the root's world scale to get local
  // ones: 300 units at scale 2 become 150.
  const Vec2 goal = resourceRoot_->position +
                    (building->WorldPosition() - resourceRoot_->WorldPosition()) / resourceRoot_->WorldScale();
  resourceScale->scale = Vec2(kStartScale);
  // Both tweens are linear and take the same time, so the shrinking from 5 to 1 ends together with
  // the move.
  Tween::Scale(*resourceScale, {1, 1}, kSeconds).SetEase(Ease::Linear);
  Tween::Custom(object(), kSeconds, [this, goal](float t) {
    resourceRoot_->position = goal * t;
    Log::Debug("({0}, {1})", resourceScale->position.x, resourceScale->position.y);
  }).SetEase(Ease::Linear);
}

REGISTER_COMPONENT(fonttester, FIELDS(datas, stringdatas, dataindex));

// Has to run before any stepping, since allLines is empty until the text is split here.
void fonttester::FontTestData::Init() {
  allLines = Split(textTarget.text, '\n');
  index = 0;
  lbTarget->text = textTarget.name + " : " + allLines.at(0);
}

void fonttester::FontTestData::SetIndex(int line) const {
  lbTarget->text = textTarget.name + "\\n" + allLines.at(line < std::ssize(allLines) ? line : 0);
}

// Also called by OnGUI after a change of language. It replaces the data of the shared String_Table
// before reading from it, and label i gets the text whose key is the number i.
void fonttester::OnBegin() {
  String_Table::Instance().SetData(stringdatas.at(dataindex).text);
  for (size_t i = 0; i < datas.size(); ++i)
    datas[i].lbTarget->text = String_Table::Instance().GetString(std::to_string(i));
}

void fonttester::OnGUI(DebugGui& gui) {
  gui.Label("Current Language : " + stringdatas.at(dataindex).name);
  if (!gui.Button("Change", DebugGui::kTallButton)) return;
  // Wraps around: with three tables, index 2 is followed by 0.
  dataindex = (dataindex + 1) % static_cast<int>(stringdatas.size());
  OnBegin();
}

REGISTER_COMPONENT(FontChangeTest, FIELDS(changeFont_, fontName_));

void FontChangeTest::OnFrame() {
  constexpr std::array<std::string_view, 4> kFonts{"kr", "jp", "sc", "tc"};
  if (!Take(changeFont_)) return;
  const Object* root = Scenes::FindObject("UI Root");
  // Without a "UI Root" the list is empty, and the run goes on with 0 labels.
  const std::vector<Label*> labels = root ? root->GetAllInChildren<Label>() : std::vector<Label*>();
  Log::Info("We found :{0} labels.", labels.size());
  // The name is checked before the first label is touched, so an unknown font changes nothing.
  if (std::ranges::count(kFonts, fontName_) == 0) return Log::Warning("We failed to load font.");
  Log::Info("Loaded font.");
  for (Label* label : labels) label->font = fontName_;
  Log::Info("success!");
}

REGISTER_COMPONENT(TestSingletonManager, FIELDS(testValue));

void TestSingletonManager::OnActivate() {
  // The first instance stays and a later one destroys its own object. Comparing with this lets the
  // holder be activated again without removing itself.
  if (instance_ && instance_ != this) return object().Destroy();
  instance_ = this;
  object().KeepAcrossScenes();
}

REGISTER_COMPONENT(SingletonTest, FIELDS(changeValue_, showValue_, loadScene_, value_));

void SingletonTest::OnFrame() {
  // A TestSingletonManager must have been activated before a value is changed or shown. With both
  // flags set in one frame, the log already has the new value.
  if (Take(changeValue_)) TestSingletonManager::instance_->testValue = value_;
  if (Take(showValue_)) Log::Info("Value : {0}", TestSingletonManager::instance_->testValue);
  if (Take(loadScene_)) Scenes::Load("SingletonTest");
}

REGISTER_COMPONENT(ButtonTest, FIELDS(uiButton_, testNow_));

void ButtonTest::OnFrame() {
  if (!Take(testNow_)) return;
  // An object without a PointerHandler is left alone.
  if (PointerHandler* receiver = uiButton_->Get<PointerHandler>()) receiver->OnClick();
}

REGISTER_COMPONENT(TimeScaleTest, FIELDS(timeScale_));
REGISTER_COMPONENT(IndicatorTest);
REGISTER_COMPONENT(uTweenTester, FIELDS(uiTween_, playForward_, playReverse_));

void uTweenTester::OnFrame() {
  // With both flags set in one frame, the reverse call comes last.
  if (Take(playForward_)) uiTween_->PlayForward();
  if (Take(playReverse_)) uiTween_->PlayReverse();
}

}  // namespace Tumbleroo

namespace Corvane {

REGISTER_COMPONENT(SplineCurveTest, FIELDS(splineCurvePointCount, splineCurveTest, scale));

std::vector<Vec2> SplineCurveTest::Points() const {
  const auto& [p0, p1, p2, p3] = splineCurveTest;
  const Vec2 origin = object().WorldPosition();
  std::vector<Vec2> points;
  for (int i = 0; i < splineCurvePointCount; ++i) {
    // Dividing by the count keeps t below 1: 100 points end at 0.99.
    const float t = static_cast<float>(i) / static_cast<float>(splineCurvePointCount);
    // Scales about the world's origin, then returns to coordinates relative to the object. With
    // the object at x 10, a curve point at 5 and scale 2, the result is (5 + 10) * 2 - 10 = 20.
    points.push_back((Util::GetSplineCurve(p0, p1, p2, p3, t) + origin) * scale - origin);
  }
  return points;
}

// The curve is not measured; the whole screen serves as its bounds.
Rect SplineCurveTest::LocalBounds() const { return Screen::Bounds(); }

void SplineCurveTest::Draw(Canvas& canvas) const {
  constexpr float kHalfWidth = 1.5f;
  const Image ink("white");
  const std::vector<Vec2> points = Points();
  // Starts at the second point because each segment joins a point to its predecessor, so fewer
  // than two points draw nothing.
  for (size_t i = 1; i < points.size(); ++i) {
    const Vec2 step = points[i] - points[i - 1];
    // Each segment is a white bar, 3 units thick, that begins at the earlier point and is turned
    // towards the next. A step of (3, 4) gives a length of 5 and an angle of about 53 degrees.
    canvas.DrawImage(ink, Affine::From(points[i - 1], ToDegrees(std::atan2(step.y, step.x)), {1, 1}),
                     {{0, -kHalfWidth}, {std::hypot(step.x, step.y), kHalfWidth}});
  }
}

}  // namespace Corvane
