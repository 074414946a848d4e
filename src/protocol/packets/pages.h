#pragma once

#include <string_view>

#include "protocol/packets/elements.h"
#include "protocol/packets/identity.h"

namespace engine {
class WebForm;
}

namespace Tumbleroo::OutGame {

/// The base of every reply record.
struct BaseProtocolClient {
  /// Stands for a reply that could not be read. It is not a `WWWDefine::ErrorType`.
  static constexpr int kUnreadableReply = 172;

  /// 0 for success, else a `WWWDefine::ErrorType`.
  int error = 0;

  template <class Reply = BaseProtocolClient>
  static Reply ERRORJSONPARSIONG() {
    Reply reply;
    reply.error = kUnreadableReply;
    return reply;
  }
};

/// The base of every form record.
struct IProtocolServer {
  virtual ~IProtocolServer() = default;
  /// The fields in the page's fixed order.
  virtual WebForm ToForm() const = 0;
};

// The four ways in which a form names its sender. `Sender` is the last parameter of the page's request operation.

struct Anonymous {
  struct Sender {};
  Anonymous() = default;
  explicit Anonymous(const IUserInfo&) {}
};

struct Uid {
  using Sender = const IUserInfo*;
  Uid() = default;
  explicit Uid(const IUserInfo& sender) : uid(sender.uid) {}
  int uid = 0;
};

struct UidUkey : Uid {
  UidUkey() = default;
  explicit UidUkey(const IUserInfo& sender) : Uid(sender), ukey(sender.ukey) {}
  int ukey = 0;
};

struct UkeyUid : UidUkey {
  using UidUkey::UidUkey;
};

// For each entry of pages.def: the reply record cs_<page>_c, on which `ToJson` and `FromJson` work, and the form record
// cs_<page>_s. `ReadForm` is the inverse of `ToForm`; it throws a `DataError` naming a missing or malformed field.
#define PAGE(name, Identity, form, reply)                             \
  struct cs_##name##_c : BaseProtocolClient {                         \
    MEMBERS(reply)                                                    \
    void Read(const Value& value, const ReadContext& context);        \
    Value Write() const;                                              \
  };                                                                  \
  struct cs_##name##_s final : IProtocolServer, Identity {            \
    using Reply = cs_##name##_c;                                      \
    static constexpr std::string_view kPageName = "cs_" #name;        \
    MEMBERS(form)                                                     \
    cs_##name##_s() = default;                                        \
    explicit cs_##name##_s(const IUserInfo& sender PARAMETERS(form)); \
    WebForm ToForm() const override;                                  \
    void ReadForm(const WebForm& fields);                             \
  };
#include "protocol/packets/expand.inc"

}  // namespace Tumbleroo::OutGame
