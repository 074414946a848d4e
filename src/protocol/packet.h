#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/net/web_request.h"
#include "protocol/delegate_set.h"

namespace Tumbleroo::OutGame {

/// A request as the queue sees it.
class IPacket {
 public:
  virtual ~IPacket() = default;
  /// Takes the body of an HTTP reply that arrived whole.
  virtual void OnSuccess(const std::string& text) = 0;
  /// Sends the request, unless it has been sent since the last `Clear`.
  virtual WebRequest& GetWWW() = 0;
  virtual void Clear() = 0;
  virtual std::string PageName() const = 0;
};

/// Posts a page's form and remembers the reply.
class Packet : public IPacket {
 public:
  void OnSuccess(const std::string& text) override;
  WebRequest& GetWWW() override;
  void Clear() override { _www.reset(); }
  std::string PageName() const override { return "Base"; }

  /// Sends the request anew, with "repeatcount" after the page's fields.
  void Repeat(int count);
  /// A packet without a form is fetched with a plain GET.
  virtual std::optional<WebForm> MakeWWWForm() const { return std::nullopt; }
  /// The same page with the same form.
  bool Equal(const Packet& other) const;

  /// The last reply. Pass it through `WWWUtil::MaskSecrets` before showing it.
  std::string cachedResult;

 protected:
  enum class Reading { Record, Null, Unreadable };

  virtual std::string Url() const;
  /// Parses `text` and hands it to `read`, unless it is null.
  static Reading ReadReply(const std::string& text, const std::function<void(const Value&)>& read);
  static void ReportUnreadable(const std::string& text);

 private:
  void Send(const std::optional<WebForm>& form);

  std::optional<WebRequest> _www;
};

/// A packet whose reply is read into the record `T`.
template <class T>
class AbPacket : public Packet {
 public:
  void OnSuccess(const std::string& text) override {
    Packet::OnSuccess(text);
    T record;
    const Reading reading = ReadReply(text, [&record](const Value& value) { ReadValue(value, record); });
    if (reading == Reading::Unreadable) return OnUnreadable(text);
    const T* result = reading == Reading::Record ? &record : nullptr;
    CheckError(result) ? OnError(result) : OnCompleted(record);
  }

 protected:
  virtual bool CheckError(const T* record) const { return !record || record->error > 0; }
  virtual void OnError(const T* record) = 0;
  virtual void OnCompleted(const T& record) = 0;

  virtual void OnUnreadable(const std::string& text) {
    const T record = BaseProtocolClient::ERRORJSONPARSIONG<T>();
    OnError(&record);
    ReportUnreadable(text);
  }
};

/// A packet that hands its reply to a `DelegateSet`. Without a set, no reply runs anything.
template <class T>
class BasePacket : public AbPacket<T> {
 public:
  void SetDelegateSet(std::optional<DelegateSet<T>> callbacks) {
    if (callbacks) {
      _delegateSet = std::move(*callbacks);
    } else {
      _delegateSet.reset();
    }
  }

 protected:
  void OnError(const T* record) override {
    if (_delegateSet) _delegateSet->Fail(record);
  }
  void OnCompleted(const T& record) override {
    if (_delegateSet) _delegateSet->Complete(record);
  }

  std::optional<DelegateSetBase> _delegateSet;
};

/// The packet of the page whose form record is `Form`. It is made from a ready record, or from the sender and the
/// page's arguments.
template <class Form>
class PagePacket : public BasePacket<typename Form::Reply> {
 public:
  template <class... Arguments>
  explicit PagePacket(Arguments&&... arguments) : _data(std::forward<Arguments>(arguments)...) {}

  std::string PageName() const override { return std::string(Form::kPageName); }
  std::optional<WebForm> MakeWWWForm() const override { return _data.ToForm(); }

 private:
  Form _data;
};

#define PAGE(name, ...) using cs_##name##_packet = PagePacket<cs_##name##_s>;
#include "protocol/packets/expand.inc"

}  // namespace Tumbleroo::OutGame
