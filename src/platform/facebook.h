#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/value.h"

/// The social login. Every operation with a callback answers on a later frame.
namespace platform::Facebook {

struct Result {
  /// Empty on success.
  std::string error;
  engine::Value reply;
};
using Callback = std::function<void(const Result&)>;

bool IsInitialized();
void Init(std::function<void()> end);
void ActivateApp();

bool IsLoggedIn();
void LogInWithReadPermissions(const std::vector<std::string>& permissions, Callback end);
void LogOut();

/// A GET of "/me", "/me/friends" or "/me/invitable_friends".
void Api(const std::string& path, Callback end);
/// The stand-in has no dialog: it picks one friend who was not asked before. The reply is the list of ids.
void AppRequest(const std::string& message, Callback end);

/// For the publisher's SDK, which logs in through this service and reads the same graph.
void SetLoggedIn(bool loggedIn);
engine::Value Graph(std::string_view path);

}  // namespace platform::Facebook
