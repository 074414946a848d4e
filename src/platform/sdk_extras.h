#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/lumio.h"

// The parts of the platform that only the developer scenes use.
namespace platform {

/// The SDK's own screens. The stand-in has none: it notes "view <name>" in the outbox and answers without a link.
void ShowSdkView(const std::string& name, std::function<void(const QZResult&, const std::string& deepLink)> end);

/// Whether the player accepts the publisher's push messages.
struct QZPush {
  static bool IsEnabled();
  static void Enable(bool enable, QZCallback end);
};

/// Reminders that the device shows by itself. The stand-in notes "notification <message>" in the outbox when one is
/// due.
struct LocalNotification {
  int uniqueId = 0, localPushId = 0, delayMilliseconds = 0;
  std::string title, message, ticker;
  bool sound = true, vibrate = true, lights = true;
  std::string largeIcon, smallIcon;
  /// 0xRRGGBB.
  int color = 0;
  int repeatMilliseconds = 0;
  /// What a tap on it opens.
  std::string activity;

  void Schedule() const;
  static void CancelAll();
};

}  // namespace platform
