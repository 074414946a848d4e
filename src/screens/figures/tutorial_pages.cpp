/*
 * Drives the tutorial pages and the guide beside them. A page derives its type and text from its
 * id, then sets `endTutorial` either from an event of its clip or, for pictures, from a timer in
 * OnFrame. The pages start over through Init, and the derived versions call the base first.
 */
#include "screens/figures/tutorial_pages.h"

#include "engine/base/time.h"
#include "engine/scene/register.h"

namespace Tumbleroo {
namespace {

constexpr float kClipDelaySeconds = 1;
constexpr int kFullHp = 100;
constexpr float kBobHeight = 10, kBobSecondsEachWay = 0.8f;

}  // namespace

REGISTER_COMPONENT(UITutorialBase, FIELDS(tutorialId));

void UITutorialBase::Init() {
  // For id 1000106 the text is 106, and 106 / 100 gives 1, which is ANIMATION; 203 would give
  // IMAGE.
  textId = tutorialId % 1000;
  type = static_cast<Type>(textId / 100);
  endTutorial = false;
}

REGISTER_COMPONENT(UITutorialAnimation, FIELDS(animator), OPERATIONS(PlayAnimation, EndAnimation));

void UITutorialAnimation::Init() {
  Base::Init();
  if (!animator) animator = object().GetInChildren<Animator>();
  // Without this, a second Init within the delay would leave two calls waiting and start the clip
  // twice.
  CancelCalls();
  CallAfter(kClipDelaySeconds, [this] { PlayAnimation(); });
}

REGISTER_COMPONENT(UITutorialAnimation_1000106, FIELDS(bossSkeletonAnimation, bossHpGauge, bossHpText),
                   OPERATIONS(PlayBossStandAnimation, PlayBossDamageAnimation, SetBossHp));

void UITutorialAnimation_1000106::PlayBossStandAnimation() {
  bossSkeletonAnimation->Loop("stand");
  SetBossHp(kFullHp);
}

void UITutorialAnimation_1000106::PlayBossDamageAnimation(int hp) {
  bossSkeletonAnimation->Play("dmg");
  SetBossHp(hp);
}

void UITutorialAnimation_1000106::SetBossHp(int hp) {
  // The cast avoids a whole-number division: 75 gives a width of 0.75, where 75 / 100 in integers
  // would be 0.
  bossHpGauge->object().scale = {static_cast<float>(hp) / kFullHp, 1};
  bossHpText->text = std::to_string(hp);
}

REGISTER_COMPONENT(UITutorialImage, FIELDS(sprite, maxPage), OPERATIONS(NextPage));

void UITutorialImage::Init() {
  Base::Init();
  currentPage = 1;
  _pageTime = 0;
}

void UITutorialImage::NextPage() {
  if (currentPage >= maxPage) return;
  ++currentPage;
  // Each page has to be looked at for its own time, so flag and timer start again.
  endTutorial = false;
  _pageScroll = true;
  _pageTime = 0;
}

void UITutorialImage::OnFrame() {
  if (!endTutorial) endTutorial = (_pageTime += Time::Delta()) >= tutotialTime;
  if (!_pageScroll) return;
  // Page 1 rests at 0, page 2 at -460, page 3 at -920. A slide of one page takes 0.46 seconds, and
  // the max below stops it exactly on the goal.
  const float goal = static_cast<float>(1 - currentPage) * kPageWidth;
  sprite->position.x = std::max(goal, sprite->position.x - scrollSpeed * Time::Delta());
  _pageScroll = sprite->position.x > goal;
}

REGISTER_COMPONENT(UITutorialNpc, FIELDS(sprite, type, ignoreTimeScale), OPERATIONS(SetType));

void UITutorialNpc::SetType(Type newType) {
  type = newType;
  sprite->SetSprite(static_cast<int>(type));
}

void UITutorialNpc::OnFrame() {
  _stepTime = std::fmod(_stepTime + (ignoreTimeScale ? Time::RealDelta() : Time::Delta()), 2 * kBobSecondsEachWay);
  // A triangle wave: the height is 0 at the start, 5 after 0.4 seconds, 10 after 0.8, and 0 again
  // at 1.6, where fmod wraps the time.
  sprite->object().position = {0, kBobHeight * (1 - std::abs(_stepTime / kBobSecondsEachWay - 1))};
}

}  // namespace Tumbleroo
