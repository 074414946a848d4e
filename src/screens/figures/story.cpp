/*
 * Plays the title's entrance and the opening story as routines that wait for clips and buttons.
 * The story's Tell starts one page at a time and watches that page's `playScene`, which the page
 * clears when its last cut has ended. Running out of pages and pressing skip both lead to End,
 * which calls the owner's action. Init must run before IntroStart, since IntroStart does not hide
 * the buttons or clear the cover itself.
 */
#include "screens/figures/story.h"

#include "engine/scene/register.h"
#include "foundation/util.h"

namespace Tumbleroo {
namespace {

constexpr float kShortestClipSeconds = 0.2f;
constexpr float kSkipAfterSeconds = 0.2f;
constexpr float kCoverSeconds = 0.2f;

// The Ref is taken by value, because the routine goes on after the call that made it has returned.
Routine ClipEnd(Ref<Animator> animator) {
  co_await Seconds(kShortestClipSeconds);
  co_await Until([animator] { return animator->HasEnded(); });
}

}  // namespace

REGISTER_COMPONENT(UITitleAnimation, FIELDS(animator, audioSource), OPERATIONS(StartLogoAnimation));

void UITitleAnimation::StartAnimation(std::function<void()> action) {
  animator->Play("Start");
  animator->SetBool("Logo", false);
  isAnimation = true;
  audioSource->Play();
  // A report still waiting from an earlier start is dropped, so its action is not called for this
  // run.
  StopAllRoutines();
  StartRoutine(ReportEnd(std::move(action)));
}

Routine UITitleAnimation::ReportEnd(std::function<void()> action) {
  co_await Seconds(kShortestClipSeconds);
  // Leaving "Start" for another state counts as the end too; otherwise the wait would hang on a
  // clip that is no longer playing.
  co_await Until([this] { return animator->CurrentState() != "Start" || animator->HasEnded(); });
  if (action) action();
}

REGISTER_COMPONENT(UIIntroScene, FIELDS(scenes));

void UIIntroScene::StartScene() {
  Init();
  object().SetActive(true);
  // Set before the routine starts, because a page without cuts clears it again with no wait.
  playScene = true;
  StartRoutine(ShowCuts());
}

void UIIntroScene::Init() {
  playScene = false;
  currentScene = 0;
  object().SetActive(false);
  for (Object* cut : scenes) cut->SetActive(false);
}

Routine UIIntroScene::ShowCuts() {
  for (; currentScene < std::ssize(scenes); ++currentScene) {
    scenes[currentScene]->SetActive(true);
    co_await ClipEnd(&scenes[currentScene]->Require<Animator>());
  }
  playScene = false;
}

REGISTER_COMPONENT(UIIntroAnimation,
                   FIELDS(introScenes, nextButton, skipButton, frontRectAnimatedAlpha, audioSource, audioClips),
                   OPERATIONS(OnNextButtonDown, OnSkipButtonDown));

void UIIntroAnimation::Init() {
  StopAllRoutines();
  for (UIIntroScene* page : introScenes) page->Init();
  nextButton->SetActive(false);
  skipButton->SetActive(false);
  frontRectAnimatedAlpha->color.a = 0;
  playIntro = false;
}

void UIIntroAnimation::IntroStart(std::function<void()> end_action) {
  _endAction = std::move(end_action);
  playIntro = true;
  StopAllRoutines();
  StartRoutine(Tell());
}

Routine UIIntroAnimation::Tell() {
  for (size_t index = 0; index < introScenes.size(); ++index) {
    // The first page has no fade, as the cover is still clear; later pages begin under the full
    // cover left by the page before.
    if (index > 0) co_await FadeCover(1, 0);
    const Ref<UIIntroScene> page = introScenes[index];
    page->StartScene();
    audioSource->PlayOneShot(audioClips.at(index));
    co_await Seconds(kSkipAfterSeconds);
    skipButton->SetActive(true);
    co_await Until([page] { return !page->playScene; });
    nextButton->SetActive(true);
    // OnNextButtonDown hides the button, and that is the signal awaited here.
    co_await Until([this] { return !nextButton->IsActiveSelf(); });
    co_await FadeCover(0, 1);
    // The page is put away only now, when the cover hides the change.
    page->Init();
  }
  End();
}

Routine UIIntroAnimation::FadeCover(float from, float to) {
  return OutGame::Util::Co_StartChangeAlpha(*frontRectAnimatedAlpha, from, to, kCoverSeconds);
}

void UIIntroAnimation::End() {
  // The action comes first because Init clears the cover: after the last page, the owner can act
  // while the screen is still covered.
  if (_endAction) _endAction();
  Init();
}

}  // namespace Tumbleroo
