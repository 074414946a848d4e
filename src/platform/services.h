#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/enum.h"
#include "engine/base/strings.h"
#include "engine/scene/event.h"

namespace platform {

/// The push messaging service. Nothing arrives unless a test fires the events.
class PushService {
 public:
  NESTED_ENUM(DependencyStatus, Available, Unavailable);

  struct Task {
    bool canceled = false;
    struct Error {
      /// Empty unless the error is one of the service's own.
      std::string codeName;
      std::string text;
    };
    std::vector<Error> errors;
  };

  struct Message {
    struct Notification {
      std::string title, body;
    };
    std::optional<Notification> notification;
    std::string from, link;
    engine::StringMap<std::string> data;
  };

  static PushService& Current();

  void CheckAndFixDependencies(std::function<void(DependencyStatus)> end);
  void Subscribe(const std::string& topic, std::function<void(const Task&)> end);
  void RequestPermission(std::function<void(const Task&)> end);
  /// This device's registration token.
  std::string Token();

  bool tokenRegistrationOnInitEnabled = true;
  engine::Event<const Message&> messageReceived;
  engine::Event<const std::string&> tokenReceived;
};

/// The install-attribution service. Its events go to the outbox and no further.
namespace Attribution {

using Fields = engine::StringMap<std::string>;
using Callback = std::function<void(const Fields&)>;

struct Config {
  enum class Environment { Sandbox, Production };

  std::string appToken;
  Environment environment = Environment::Sandbox;
  bool verbose = false, sendInBackground = false, launchDeferredDeeplink = false;
  std::function<void(const std::string&)> log;
  Callback eventSuccess, eventFailure, sessionSuccess, sessionFailure, deferredDeeplink, attributionChanged;
};

void Start(Config config);
/// Does nothing for an empty token or before `Start`.
void TrackEvent(const std::string& token);

}  // namespace Attribution

/// The device's game service, which the stand-in never signs in to by itself.
struct GameServiceUser {
  static GameServiceUser& Local();

  bool authenticated = false;
  std::string id, userName, picture;
};

}  // namespace platform
