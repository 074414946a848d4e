#pragma once

#include <functional>

#include "server/request.h"

namespace Tumbleroo::Server {

/// How one page is answered.
struct Page {
  /// Whether the form must carry a valid `uid` and `ukey`. Only then is a re-sent form recognised.
  bool needsSession = false;
  /// What writes the reply's JSON, which may be done later and on another thread. Throws a `Refusal`.
  std::function<std::function<std::string()>(Request&, const WebForm&)> answer;
};

/// The pages by name. A handler's form record tells its page and whether it needs a session.
class PageTable {
 public:
  /// With every page of the game.
  PageTable();

  const Page* Find(std::string_view name) const;

  template <class Form>
  void Add(typename Form::Reply (*handle)(Request&, const Form&),
           bool needsSession = std::derived_from<Form, UidUkey>) {
    pages_[std::string(Form::kPageName)] = {needsSession, [handle](Request& request, const WebForm& fields) {
                                              Form form;
                                              ReadOrRefuse([&] { form.ReadForm(fields); });
                                              return [reply = handle(request, form)] { return ToJson(reply); };
                                            }};
  }
  template <class... Handlers>
  void AddAll(Handlers... handlers) {
    (Add(handlers), ...);
  }
  /// A page that only earlier versions of the game sent: it asks the player to update.
  void AddRetired(std::string_view name);

 private:
  static void ReadOrRefuse(const std::function<void()>& read);

  StringMap<Page> pages_;
};

// One for each source file of this folder.
void AddAccountPages(PageTable& table);
void AddCharacterPages(PageTable& table);
void AddFriendPages(PageTable& table);
void AddNoticePages(PageTable& table);
void AddRewardPages(PageTable& table);
void AddStagePages(PageTable& table);

/// The fields of an url-encoded request body.
WebForm ParseForm(const std::string& body);

/// A date, with or without a time of day: "2026-03-01 09:00:00". Throws `DataError`.
DateTime ParseDateTime(const std::string& text);
/// Whether a notice makes hearts free at the moment.
bool IsHotTime(const Request& request);
/// Mails a heart that the receiver asked for, or earned with one of their own: it goes in whatever their mailbox holds.
void AnswerWithHeart(const Player& sender, Player& receiver);

}  // namespace Tumbleroo::Server
