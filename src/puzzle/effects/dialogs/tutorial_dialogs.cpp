/*
 * Shows tutorials and typed-out messages. Opening a tutorial clones its pages under the dialog's
 * root, and the OK button turns the pages until the last one, where it closes the dialog and the
 * tutorial is saved as seen. The message dialog starts typing when its opening clip has ended; a
 * tap first completes the text, and the next one leaves for the screens outside the stage.
 */
#include "puzzle/effects/dialogs/tutorial_dialogs.h"

#include "engine/scene/register.h"
#include "engine/scene/templates.h"
#include "foundation/storage/save_local_util.h"
#include "foundation/text/string_local_util.h"
#include "protocol/www_request.h"
#include "screens/figures/tutorial_pages.h"
#include "startup/loading_manager.h"

namespace Tumbleroo::Game {
namespace {

using OutGame::StringLocalUtil;

/// Where the UTF-8 character that starts at `at` ends.
size_t EndOfCharacter(std::string_view text, size_t at) {
  const auto continues = [](char byte) { return (byte & 0xC0) == 0x80; };
  // Steps over one byte, then over all continuation bytes: a two-byte character at 0 ends at 2.
  // For an empty text `at` would pass the end, which the final min corrects to 0.
  do ++at;
  while (at < text.size() && continues(text[at]));
  return std::min(at, text.size());
}

}  // namespace

REGISTER_COMPONENT(UITutorialDialog, FIELDS(tutorialRoot, tutorialLabel, okButtonLabel), OPERATIONS(OnOkButtonDown));

// Meant for closing: `tutorial` has to be set, as it is from a successful opening until
// DisableEnd.
void UITutorialDialog::Enable(bool enable) { Enable(enable, tutorial->tutorialId); }

void UITutorialDialog::Enable(bool enable, int tutorial_id) {
  if (!enable) {
    Base::Enable(false);
    OutGame::SaveLocalUtil::SaveValue(Format("Tutorial_{0}", tutorial_id), 1);
    return;
  }
  const std::string name = Format("Common/Tutorial/UITutorial-{0}", tutorial_id);
  const Object* pages = Templates::Find(name);
  // Returns before the base is enabled, so a missing template opens nothing.
  if (!pages) return Log::Warning("There is no tutorial {0}", name);

  Base::Enable(true);
  Object& shown = pages->Clone(tutorialRoot);
  shown.position = {};
  shown.scale = {1, 1};
  tutorial = &shown.Require<UITutorialBase>();
  tutorial->Init();
  SetTexts();
}

void UITutorialDialog::DisableEnd() {
  // The pages stay until the closing clip has ended, so they remain visible while it plays.
  tutorialRoot->DestroyChildren();
  tutorial = nullptr;
  Base::DisableEnd();
}

UITutorialImage* UITutorialDialog::Pictures() const {
  // An animated tutorial counts as having no pictures; it uses the text of page 1 and closes on
  // the first OK.
  return tutorial->type == UITutorialBase::Type::ANIMATION ? nullptr : dynamic_cast<UITutorialImage*>(tutorial.get());
}

bool UITutorialDialog::HasNextPage() const { return Pictures() && Pictures()->currentPage < Pictures()->maxPage; }

void UITutorialDialog::SetTexts() {
  const int page = Pictures() ? Pictures()->currentPage : 1;
  tutorialLabel->text = StringLocalUtil::GetStrTable(Format("tuto_popup_{0}_{1}", tutorial->textId, page));
  okButtonLabel->text = StringLocalUtil::GetStrTable(HasNextPage() ? "ingame_05" : "ingame_06");
}

void UITutorialDialog::OnOkButtonDown() {
  if (!TakesInput()) return;
  // With three pages, two taps turn the page and the third closes.
  if (!HasNextPage()) return Enable(false);
  Pictures()->NextPage();
  SetTexts();
}

REGISTER_COMPONENT(UITutorialMessageDialog, FIELDS(messageLabel, messageDelayTime), OPERATIONS(OnCloseButtonDown));

void UITutorialMessageDialog::Enable(bool enable, const std::string& message) {
  Enable(enable);
  if (!enable) return;
  _message = message;
  _messageTime = 0;
  _isMessageAnimation = false;
  ShowUpTo(0);
}

void UITutorialMessageDialog::EnableEnd() {
  Base::EnableEnd();
  _isMessageAnimation = true;
}

void UITutorialMessageDialog::ShowUpTo(size_t cursor) {
  _messageCursor = cursor;
  messageLabel->text = _message.substr(0, cursor);
  if (cursor == _message.size()) _isMessageAnimation = false;
}

void UITutorialMessageDialog::OnFrame() {
  Base::OnFrame();
  if (!_isMessageAnimation) return;
  _messageTime += Time::Delta();
  if (_messageTime < messageDelayTime) return;
  // Keeps the remainder for the next frame, but types one character a frame at most.
  _messageTime -= messageDelayTime;
  ShowUpTo(EndOfCharacter(_message, _messageCursor));
}

void UITutorialMessageDialog::OnCloseButtonDown() {
  if (!TakesInput()) return;
  if (_messageCursor < _message.size()) return ShowUpTo(_message.size());
  // The scene may take a while to change, and it must be left only once.
  EnableSelectable(false);
  LoadingManager::OutGameLoad(/*stage_clear_flag=*/1, /*show_next_stage_info=*/true);
  OutGame::WWWRequest::Requestcheck_d("Stage0_end");
}

}  // namespace Tumbleroo::Game
