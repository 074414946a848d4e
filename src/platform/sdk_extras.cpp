/*
 * Answers for the SDK's screens, the push setting and reminders. Screens and due reminders leave a
 * line in the outbox, while the push choice is kept across runs. Schedule and CancelAll work
 * together through a shared count.
 */
#include "platform/sdk_extras.h"

#include "engine/base/run_local.h"
#include "platform/local_platform.h"

namespace platform {
namespace {

constexpr std::string_view kPushDeclined = "pushDeclined";
[[maybe_unused]] const bool kShapesDeclared = LocalPlatform::DeclareShape(kPushDeclined, LocalPlatform::TextOrNull);

/// A notification that was scheduled before the latest cancelling is void.
engine::RunLocal<int> cancellings;

QZResult ResultOf(const Mishap* mishap) { return {mishap ? QZResultCode::Failure : QZResultCode::Success}; }

}  // namespace

void ShowSdkView(const std::string& name, std::function<void(const QZResult&, const std::string&)> end) {
  LocalPlatform::Current().Send("view " + name);
  LocalPlatform::Current().Answer("ShowView",
                                  [end = std::move(end)](const Mishap* mishap) { end(ResultOf(mishap), ""); });
}

// The refusal is what is stored, so a player who has never chosen counts as accepting.
bool QZPush::IsEnabled() { return LocalPlatform::Current().Recall(kPushDeclined).AsText().empty(); }

void QZPush::Enable(bool enable, QZCallback end) {
  LocalPlatform::Current().Answer("EnablePush", [enable, end = std::move(end)](const Mishap* mishap) {
    // A failed call leaves the earlier choice standing.
    if (!mishap) LocalPlatform::Current().Remember(kPushDeclined, std::string(enable ? "" : "yes"));
    end(ResultOf(mishap));
  });
}

void LocalNotification::Schedule() const {
  // Text and count are copied, as the reminder may be gone when it falls due. One scheduled at
  // count 0 is void once CancelAll makes it 1, and one scheduled after that still shows. The cast
  // comes before the division, so 1500 gives 1.5 seconds.
  LocalPlatform::After(static_cast<float>(delayMilliseconds) / 1000, [text = message, before = *cancellings] {
    if (before == *cancellings) LocalPlatform::Current().Send("notification " + text);
  });
}

void LocalNotification::CancelAll() { ++*cancellings; }

}  // namespace platform
