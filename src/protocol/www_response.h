#pragma once

#include <string>

#include "protocol/www_manager.h"

namespace Tumbleroo::OutGame {

struct BaseProtocolClient;

/// What the player sees of requests by default: the busy indicator, the connection popups, and for an error code its
/// text, followed by the shop for whatever is lacking or by the end of the game.
class WWWResponse : public Component {
  COMPONENT(WWWResponse, Component)

  static Ref<WWWResponse> Instance() { return instance_; }

  /// Installs the five handlers below on the queue.
  static void RegistWWWCallback();
  static void WWWStart(const WWWPacketDeco& entry);
  static void WWWEnd();
  static void WWWError(const std::string& text);
  static void WWWFailed();
  static void WWWWait(const CorutineWait& wait);

  /// `record` is null when the reply held none.
  static void DefaultErrorParsing(const BaseProtocolClient* record);
  /// Whether the game quits after that error.
  static bool IsFatal(int code);

  /// One-button popups: with that text, with a code's text, with a string key's text.
  static void DefaultErrorString(const std::string& text);
  static void DefaultErrorCode(int code);
  static void DefaultErrorCode(const std::string& key);

 protected:
  void OnCreate() override { instance_ = this; }
  void OnBegin() override;

 private:
  static inline Ref<WWWResponse> instance_;
};

}  // namespace Tumbleroo::OutGame
