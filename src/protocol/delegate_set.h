#pragma once

#include <functional>
#include <string>
#include <vector>

#include "protocol/packets/pages.h"

namespace Tumbleroo::OutGame {

/// The part of a `DelegateSet` that does not depend on the page.
class DelegateSetBase {
 public:
  using Action = std::function<void()>;
  using TextAction = std::function<void(const std::string&)>;

  /// Runs last on success.
  void SetCompleteDel(Action action) { completeDel = std::move(action); }
  /// Runs first on an error, with the player's text for it.
  void SetErrorStringDel(TextAction action) { errorstringDel = std::move(action); }
  /// Runs last on an error.
  void SetErrorDel(Action action) { errorDel = std::move(action); }
  /// Runs when the player closes the popup of an error that does not end the game. It is not an error callback: it
  /// has no say in which popup is shown.
  void SetRetryDel(Action action) { retryDel = std::move(action); }

  /// Without an error callback, an error shows its bare name in a popup.
  bool IsErrorDel() const { return errorDel || errorstringDel || !errorclassDel.empty(); }

  // For the packets.
  void Complete(const BaseProtocolClient& record) const;
  /// `record` is null when the body was JSON's null.
  void Fail(const BaseProtocolClient* record) const;
  /// The second half of `Fail`: all that does not deal in the error's text.
  void PassOnError(const BaseProtocolClient* record) const;
  /// Reports a reply that has no error code and still cannot be used.
  void Reject(const std::string& problem) const;

  /// For the caller's own use; the transport never calls it.
  TextAction startWWW;

 protected:
  void UseDefaultErrorParsing();

  Action completeDel;
  std::function<void(const BaseProtocolClient&)> complateDataDel;
  std::vector<std::function<void(const BaseProtocolClient&)>> complateAddDataDel;
  Action errorDel;
  TextAction errorstringDel;
  std::vector<std::function<void(const BaseProtocolClient*)>> errorclassDel;
  Action retryDel;
};

/// The callbacks of one request, whose reply record is `T`. A reply may come after its caller is gone, so a component
/// wraps its callbacks in `Guarded`.
///
///     auto callbacks = DelegateSet<cs_item_buy_c>::ErrorNDataDel(&UserInfoManager::UpdateItemBuy);
///     callbacks.SetCompleteDel(Guarded([this] { Refresh(); }));
///     WWWRequest::Requestitem_buy(callbacks, shopId);
template <class T>
class DelegateSet : public DelegateSetBase {
 public:
  using DataAction = std::function<void(const T&)>;
  /// Gets the reply, or null when there is none.
  using ErrorAction = std::function<void(const T*)>;

  static DelegateSet None() { return {}; }

  /// Hands errors to `WWWResponse::DefaultErrorParsing`.
  static DelegateSet DefaultErrorParsing() { return ErrorNDataDel(nullptr); }

  /// `handler` runs first on success.
  static DelegateSet OnlyDataDel(DataAction handler) {
    DelegateSet set;
    if (handler) set.complateDataDel = Erase(std::move(handler));
    return set;
  }

  /// `handler`, and the default error handling.
  static DelegateSet ErrorNDataDel(DataAction handler) {
    DelegateSet set = OnlyDataDel(std::move(handler));
    set.UseDefaultErrorParsing();
    return set;
  }

  /// The same with an operation of a single-instance manager.
  template <class Manager>
  static DelegateSet ErrorNDataDel(void (Manager::*handler)(const T&)) {
    return ErrorNDataDel([handler](const T& record) { ((*Manager::Instance()).*handler)(record); });
  }

  /// Runs on success, after the data handler and those added earlier.
  void AddCompleteDataDel(DataAction action) {
    if (action) complateAddDataDel.push_back(Erase(std::move(action)));
  }

  /// Runs on an error, after the text callback and those added earlier.
  void AddErrorClassDel(ErrorAction action) {
    if (!action) return;
    errorclassDel.push_back(
        [action = std::move(action)](const BaseProtocolClient* record) { action(static_cast<const T*>(record)); });
  }

  void SetErrorClassDel(ErrorAction action) {
    errorclassDel.clear();
    AddErrorClassDel(std::move(action));
  }

 private:
  static auto Erase(DataAction action) {
    return [action = std::move(action)](const BaseProtocolClient& record) { action(static_cast<const T&>(record)); };
  }
};

}  // namespace Tumbleroo::OutGame
