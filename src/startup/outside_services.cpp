/*
 * Starts install attribution and push messaging, logs what both report, and passes first-time game
 * events on to analytics back ends. PushMsg checks the push service's dependencies, then
 * subscribes and asks for permission, and raises bIsInit whether that path succeeds or stops
 * early. AnalysticWrapper holds the back ends: they join through SetAnalysticWrapper,
 * StartAnalystic initialises them, and later server replies fire its events. A back end that joins
 * after StartAnalystic has run is not initialised until StartAnalystic runs again.
 */
#include "startup/outside_services.h"

#include "engine/scene/register.h"
#include "foundation/app_settings.h"
#include "protocol/packets/pages.h"

namespace Tumbleroo {

using platform::PushService;

namespace {

// The returned callback keeps the pointer, not a copy of the text, so pass a string literal or
// other text that outlives the service's callbacks.
platform::Attribution::Callback LogUnder(const char* headline) {
  return [headline](const platform::Attribution::Fields& fields) {
    Log::Info(headline);
    for (const auto& [name, value] : fields) Log::Info("{0}: {1}", name, value);
  };
}

}  // namespace

void TrackAttributionEvent(std::string_view event) {
  platform::Attribution::TrackEvent(AppSettings::Current().AttributionToken(event));
}

void StartAttribution() {
  platform::Attribution::Start({
      .appToken = AppSettings::Current().attributionAppToken,
      .environment = platform::Attribution::Config::Environment::Production,
      .verbose = true,
      .sendInBackground = true,
      .launchDeferredDeeplink = true,
      .log = [](const std::string& line) { Log::Info(line); },
      .eventSuccess = LogUnder("Event tracked successfully!"),
      .eventFailure = LogUnder("Event tracking failed!"),
      .sessionSuccess = LogUnder("Session tracked successfully!"),
      .sessionFailure = LogUnder("Session tracking failed!"),
      .deferredDeeplink = LogUnder("Deferred deeplink reported!"),
      .attributionChanged = LogUnder("Attribution changed!"),
  });
}

REGISTER_COMPONENT(PushMsg, FIELDS(topic));

void PushMsg::PushMsgStart() {
  PushService::Current().CheckAndFixDependencies(Guarded([this](PushService::DependencyStatus status) {
    dependencyStatus = status;
    // On this path bIsInit stays false until RequestPermission answers, so code that waits for it
    // also waits for that answer.
    if (status == PushService::DependencyStatus::Available) return InitializePush();
    Log::Error("Push messaging is off, because its dependencies are {0}", status);
    bIsInit = true;
  }));
}

void PushMsg::InitializePush() {
  PushService& push = PushService::Current();
  push.tokenRegistrationOnInitEnabled = false;
  push.messageReceived.Add(this, [this](const PushService::Message& message) { OnMessageReceived(message); });
  push.tokenReceived.Add(this, [this](const std::string& token) { OnTokenReceived(token); });
  push.Subscribe(topic, [](const PushService::Task& task) { LogTaskCompletion(task, "Subscribe"); });
  push.RequestPermission(Guarded([this](const PushService::Task& task) {
    // Raised before the outcome is looked at, because a refused or failed request ends the
    // start-up too.
    bIsInit = true;
    LogTaskCompletion(task, "RequestPermission");
  }));
}

// Both handlers capture this, so they must be gone before the component is. The same pointer is
// the key they were added under.
void PushMsg::OnRemoved() {
  PushService::Current().messageReceived.Remove(this);
  PushService::Current().tokenReceived.Remove(this);
}

void PushMsg::OnMessageReceived(const PushService::Message& message) {
  Log::Info("Received a new message");
  if (message.notification) {
    Log::Info("title: {0}", message.notification->title);
    Log::Info("body: {0}", message.notification->body);
  }
  if (!message.from.empty()) Log::Info("from: {0}", message.from);
  if (!message.link.empty()) Log::Info("link: {0}", message.link);
  if (!message.data.empty()) Log::Info("data:");
  for (const auto& [key, value] : message.data) Log::Info("  {0}: {1}", key, value);
}

bool PushMsg::LogTaskCompletion(const PushService::Task& task, const std::string& operation) {
  // Cancellation outranks errors in the headline: a cancelled task with two errors logs "
  // canceled." and then both errors, and the result is false.
  const bool completed = !task.canceled && task.errors.empty();
  Log::Info(operation + (completed ? " completed" : task.canceled ? " canceled." : " encounted an error."));
  for (const auto& [codeName, text] : task.errors)
    Log::Info((codeName.empty() ? "" : Format("Error.{0}: ", codeName)) + text);
  return completed;
}

namespace Analystic {

REGISTER_COMPONENT(AnalysticBase);
REGISTER_COMPONENT(AnalysticWrapper);

void AnalysticBase::SetAnalysticWrapper(AnalysticWrapper& wrapper) { wrapper.AddAnalysticBase(*this); }

void AnalysticWrapper::AddAnalysticBase(AnalysticBase& analystic) {
  // A second entry would make StartAnalystic initialise the same back end twice.
  if (std::ranges::count(cachedAnalysticList, &analystic, &Ref<AnalysticBase>::get) > 0)
    return Log::Info("Already AnalysticBase");
  cachedAnalysticList.emplace_back(&analystic);
}

void AnalysticWrapper::StartAnalystic() {
  for (AnalysticBase* backEnd : cachedAnalysticList) {
    if (backEnd) backEnd->InitAnalystic(*this);
  }
}

void AnalysticWrapper::ProcessEnter(const OutGame::cs_enter_c&) {
  Log::Info("CS_Enter");
  ProcessEnter();
}

void AnalysticWrapper::ProcessFBConnect(const OutGame::cs_facebook_login_c& reply) const {
  // Only the value 1 marks a first connection; a reply with 0 fires nothing.
  if (reply.first == 1) FirstFBConnect();
}

void AnalysticWrapper::ProcessGGConnect(const OutGame::cs_google_login_c& reply) const {
  if (reply.first == 1) FirstGGConnect();
}

}  // namespace Analystic
}  // namespace Tumbleroo
