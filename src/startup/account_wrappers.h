/*
 * Declares a singleton table of account wrappers, looked up by platform type, and the class chain
 * behind it. IPlatformWrapper sets the calls and holds the login state, WrapperBase gives the
 * calls defaults, and the Facebook and Google classes override some of them. Results travel
 * through a callback as an error text, which GGWrapper leaves empty for success.
 */
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/image.h"
#include "foundation/singleton.h"

/// An account layer over Facebook and the device's game service. `PlatformManager` does the game's account work;
/// nothing uses this one.
namespace Tumbleroo::OutGame {

struct IPlatformResult {
  std::string Error;
};

struct OutGamePlatformResultBase : IPlatformResult {
  // A result built without a text reads as an error here, while FBResult and GGResult default to
  // an empty one.
  explicit OutGamePlatformResultBase(std::string error = "Not Use") : IPlatformResult{std::move(error)} {}
};

struct FBResult : OutGamePlatformResultBase {
  explicit FBResult(std::string error = "") : OutGamePlatformResultBase(std::move(error)) {}
};

struct GGResult : OutGamePlatformResultBase {
  explicit GGResult(std::string error = "") : OutGamePlatformResultBase(std::move(error)) {}
};

class IPlatformWrapper;

class PlatformWrapper : public Singleton<PlatformWrapper> {
 public:
  // The order must match the array that Init fills, because the values serve as its indexes.
  NESTED_ENUM(PlatformType, Facebook, Google, Apple, Max);

  /// Null for Apple.
  IPlatformWrapper* GetPlatformType(PlatformType type) const {
    // The array keeps ownership, so callers must not delete the pointer. A type beyond the array,
    // such as Max, makes at() throw.
    return platformWrappers.at(static_cast<size_t>(type)).get();
  }
  IPlatformWrapper* FaceBook() const { return GetPlatformType(PlatformType::Facebook); }
  // This gives the Google entry on whatever device the game runs.
  IPlatformWrapper* OSPlatform() const { return GetPlatformType(PlatformType::Google); }

 protected:
  void Init() override;

 private:
  // IPlatformWrapper is still incomplete at this point. A shared_ptr allows that, as it takes its
  // deleter where the wrapper is made.
  std::array<std::shared_ptr<IPlatformWrapper>, 3> platformWrappers;
};

class IPlatformWrapper {
 public:
  using Callback = std::function<void(const IPlatformResult&)>;

  virtual ~IPlatformWrapper() = default;

  virtual PlatformWrapper::PlatformType PlatformType() const = 0;
  virtual std::string PlatformName() const = 0;
  virtual Image PlayerProtrait() const = 0;
  virtual void LoginPlatform(const Callback& callback) = 0;
  virtual void InitPlatform(const Callback& callback) = 0;
  virtual void UserInfo(const Callback& callback) = 0;
  virtual void FriendInfo(const Callback& callback) = 0;
  virtual void InvitFriendInfo(const Callback& callback) = 0;
  virtual void LogoutPlatform(const Callback& callback) = 0;

  std::string PlayerID, PlayerName, PlayerProtraitUrl, PlayerLocale, LastErrorMsg;
  bool IsInitPlatform = false, IsLoginPlatform = false;
};

// Login, init, user info and logout do nothing here and leave the callback uncalled, so a caller
// must not wait for an answer from a wrapper that keeps these defaults.
class WrapperBase : public IPlatformWrapper {
 public:
  PlatformWrapper::PlatformType PlatformType() const override { return PlatformWrapper::PlatformType::Max; }
  std::string PlatformName() const override { return ""; }
  Image PlayerProtrait() const override { return portrait; }
  void LoginPlatform(const Callback&) override {}
  void InitPlatform(const Callback&) override {}
  void UserInfo(const Callback&) override {}
  void FriendInfo(const Callback& callback) override { Answer(callback, OutGamePlatformResultBase()); }
  void InvitFriendInfo(const Callback& callback) override { Answer(callback, OutGamePlatformResultBase()); }
  void LogoutPlatform(const Callback&) override {}

  Image portrait;

 protected:
  static void Answer(const Callback& callback, const IPlatformResult& result) {
    // Calling an empty std::function throws, so a caller may pass none. The result may be a
    // temporary, and a callback that needs it later has to copy it.
    if (callback) callback(result);
  }
};

class FBWrapper : public WrapperBase {
 public:
  // The id holds this text before any login, so testing it for empty does not tell whether a
  // player is known.
  FBWrapper() { PlayerID = "No FB Login"; }

  PlatformWrapper::PlatformType PlatformType() const override { return PlatformWrapper::PlatformType::Facebook; }
  std::string PlatformName() const override { return "FaceBook"; }
  // Overridden to stay silent: the base would answer "Not Use".
  void FriendInfo(const Callback&) override {}
  void InvitFriendInfo(const Callback&) override {}
};

class GGWrapper : public WrapperBase {
 public:
  GGWrapper() { PlayerID = "No GG Login"; }

  PlatformWrapper::PlatformType PlatformType() const override { return PlatformWrapper::PlatformType::Google; }
  std::string PlatformName() const override { return "Google"; }
  Image PlayerProtrait() const override;
  /// Fails when the device's user is not signed in.
  void LoginPlatform(const Callback& callback) override;
  void InitPlatform(const Callback& callback) override;
  void UserInfo(const Callback& callback) override;
  void LogoutPlatform(const Callback& callback) override;
};

}  // namespace Tumbleroo::OutGame
