#pragma once

#include "engine/net/web_request.h"
#include "engine/scene/component.h"
#include "protocol/packet.h"

namespace Tumbleroo::OutGame {

/// A request that always goes to the front host and asks for addresses. A reply that is null counts as unreadable, and
/// an unreadable one is not reported, since there is no game server to report to yet.
template <class T>
class FrontHostPacket : public BasePacket<T> {
 protected:
  void OnUnreadable(const std::string&) override { OnError(nullptr); }
  void OnError(const T* record) override {
    const T unreadable = BaseProtocolClient::ERRORJSONPARSIONG<T>();
    if (this->_delegateSet) this->_delegateSet->PassOnError(record ? record : &unreadable);
  }
  /// Rejects the reply with `problem` unless the address is an http or https one: no other kind is fetched.
  bool Require(const std::string& address, const std::string& problem) const {
    const bool usable = IsWebAddress(address);
    if (!usable) this->_delegateSet.value_or(DelegateSetBase()).Reject(problem);
    return usable;
  }
};

/// Asks which game server and which bundle store to use, and switches to them.
class ServerStatePacket : public FrontHostPacket<cs_version_c> {
 public:
  std::string PageName() const override { return std::string(cs_version_s::kPageName); }
  std::optional<WebForm> MakeWWWForm() const override;

 protected:
  std::string Url() const override;
  void OnCompleted(const cs_version_c& record) override;
};

/// Asks only for the bundle store. For the developer scenes.
class DBPathPacket : public FrontHostPacket<cs_string_url_c> {
 public:
  std::string PageName() const override { return "cs_string"; }
  std::optional<WebForm> MakeWWWForm() const override;

 protected:
  std::string Url() const override;
  void OnCompleted(const cs_string_url_c& record) override;
};

/// A sender that the developer panels fill by hand and pass to requests in place of the user data.
class serverInfo : public Component, public IUserInfo {
  COMPONENT(serverInfo, Component)

  static Ref<serverInfo> Instance() { return instance_; }

  bool IsLogin = false;

 protected:
  void OnCreate() override { instance_ = this; }

 private:
  static inline Ref<serverInfo> instance_;
};

}  // namespace Tumbleroo::OutGame
