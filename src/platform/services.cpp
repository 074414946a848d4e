/*
 * Answers for push messaging, attribution and the game service through the shared local platform.
 * Push calls turn an injected failure into an error in their task or status. Attribution keeps the
 * configuration given to Start, and both its session and its events pass through Report, which
 * notes them in the outbox, logs them if asked and later calls one of the two callbacks.
 */
#include "platform/services.h"

#include "engine/base/run_local.h"
#include "platform/local_platform.h"

namespace platform {
namespace {

engine::RunLocal<std::optional<Attribution::Config>> attribution;

constexpr std::string_view kPushToken = "pushToken";
[[maybe_unused]] const bool kShapesDeclared = LocalPlatform::DeclareShape(kPushToken, LocalPlatform::TextOrNull);

void AnswerTask(std::string_view operation, std::function<void(const PushService::Task&)> end) {
  LocalPlatform::Current().Answer(operation, [end = std::move(end)](const Mishap* mishap) {
    // A task without errors means success, so the caller has to look at the list.
    end(mishap ? PushService::Task{.errors = {{"Refused", "The service refused."}}} : PushService::Task{});
  });
}

void Report(std::string_view operation, const std::string& what, const Attribution::Callback& success,
            const Attribution::Callback& failure) {
  // Noted at once, so the outbox has the line even when the answer turns out a failure.
  LocalPlatform::Current().Send(what);
  if (const std::optional<Attribution::Config>& config = *attribution; config && config->verbose && config->log) {
    config->log("Tracking " + what);
  }
  // Captures copies: the callbacks belong to the configuration, which another Start may replace
  // before the answer comes.
  LocalPlatform::Current().Answer(operation, [=](const Mishap* mishap) {
    // Either callback may be empty, and the outcome then goes untold.
    if (const Attribution::Callback& tell = mishap ? failure : success) tell({{"Message", what}});
  });
}

}  // namespace

PushService& PushService::Current() {
  static engine::RunLocal<PushService> current;
  return *current;
}

void PushService::CheckAndFixDependencies(std::function<void(DependencyStatus)> end) {
  LocalPlatform::Current().Answer("CheckAndFixDependencies", [end = std::move(end)](const Mishap* mishap) {
    end(mishap ? DependencyStatus::Unavailable : DependencyStatus::Available);
  });
}

void PushService::Subscribe(const std::string& topic, std::function<void(const Task&)> end) {
  LocalPlatform::Current().Send("subscribe " + topic);
  AnswerTask("Subscribe", std::move(end));
}

void PushService::RequestPermission(std::function<void(const Task&)> end) {
  AnswerTask("RequestPermission", std::move(end));
}

std::string PushService::Token() {
  LocalPlatform& local = LocalPlatform::Current();
  if (local.Recall(kPushToken).IsNull()) {
    // Remembered before the event fires, so a listener that asks for the token gets this one
    // instead of making another. In later runs the token is already there and the event does not
    // fire from here.
    local.Remember(kPushToken, MakeToken());
    tokenReceived(local.Recall(kPushToken).AsText());
  }
  return local.Recall(kPushToken).AsText();
}

void Attribution::Start(Config config) {
  // The configuration is put in place first, because Report reads its log and verbose flag from
  // there, for the session too.
  const Config& started = attribution->emplace(std::move(config));
  Report("AttributionSession", "session", started.sessionSuccess, started.sessionFailure);
}

void Attribution::TrackEvent(const std::string& token) {
  const std::optional<Config>& config = *attribution;
  if (token.empty() || !config) return;
  Report("TrackEvent", "event " + token, config->eventSuccess, config->eventFailure);
}

GameServiceUser& GameServiceUser::Local() {
  static engine::RunLocal<GameServiceUser> user;
  return *user;
}

}  // namespace platform
