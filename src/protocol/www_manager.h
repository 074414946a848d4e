#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "foundation/prelude.h"

namespace Tumbleroo::OutGame {

class IPacket;
class Packet;

/// One queued request.
struct WWWPacketDeco {
  static constexpr int kEndless = -1;

  bool CanRepeat() const { return _repeatCount == kEndless || _currentCount < _repeatCount; }
  /// Sends the request again. An endless entry does not count, so it always says "repeatcount" 0.
  void Repeat();

  std::shared_ptr<Packet> _packetData;
  /// Re-sends done and allowed.
  int _currentCount = 0;
  int _repeatCount = 0;
  /// Seconds counted since the last send, and how many may pass.
  float _currentDelta = 0;
  float _timeOut = 0;
};

/// Holds a request back until `OnNext` is called on any copy.
class CorutineWait {
 public:
  explicit CorutineWait(std::shared_ptr<IPacket> packet) : Packet(std::move(packet)) {}

  void OnNext() const { *keepWaiting_ = false; }
  bool keepWaiting() const { return *keepWaiting_; }

  std::shared_ptr<IPacket> Packet;

 private:
  std::shared_ptr<bool> keepWaiting_ = std::make_shared<bool>(true);
};

/// The one queue through which the game talks to its server, with at most one request in flight. Most callers use
/// `WWWRequest`; the screens listen here to show the busy indicator and the connection popups.
class WWWManager : public Component {
  COMPONENT(WWWManager, Component)

  static constexpr float kTimeOutSeconds = 15;
  static constexpr int kRepeatCount = 2;
  static constexpr int kEndless = WWWPacketDeco::kEndless;

  static Ref<WWWManager> Instance() { return instance_; }

  /// Drops a request equal to the one in flight. A stage start empties the queue first, and while it is in flight
  /// other requests are dropped.
  void AddRequestQueue(std::shared_ptr<Packet> packet, float timeout = kTimeOutSeconds, int repeatcount = kRepeatCount);
  /// Sends the first queued request now, when none is in flight, rather than at the next frame's start. For a caller
  /// that queued it late in a frame.
  void SendQueued() { StartNext(); }
  /// Abandons the request in flight and the queued ones; none of their callbacks run.
  void ClearAllRequest();

  /// A request is in flight.
  bool IsRequest() const { return _currentWWW != nullptr; }
  /// Nothing is in flight or queued.
  bool IsIdle() const { return !IsRequest() && _requestQueue.empty(); }

  /// A request timed out for the last time.
  void AddCallbackFailed(std::function<void()> action) { _requestFailed.Add(nullptr, std::move(action)); }
  /// An HTTP error, or an empty body.
  void AddCallbackError(std::function<void(const std::string&)> action) {
    _requestError.Add(nullptr, std::move(action));
  }
  /// A request is about to be sent again; the queue waits for `OnNext`.
  void SetCallbackWait(std::function<void(const CorutineWait&)> action) {
    _requestWait.Set(nullptr, std::move(action));
  }
  /// A request was sent or sent again.
  void SetCallbackStart(std::function<void(const WWWPacketDeco&)> action) {
    _requestStart.Set(nullptr, std::move(action));
  }
  /// A request ended, or paused for the player.
  void SetCallbackEnd(std::function<void()> action) { _requestEnd.Set(nullptr, std::move(action)); }
  void ClearCallback();
  void CallRequestError(const std::string& text) const;

 protected:
  void OnCreate() override { instance_ = this; }
  void OnFrame() override { StartNext(); }
  /// What was queued during the frame goes out at its end, rather than after the frame is drawn.
  void OnLateFrame() override { StartNext(); }
  void OnDeactivate() override { ClearAllRequest(); }

 private:
  bool Admits(const Packet& packet) const;
  /// Sends the first queued request when none is in flight.
  void StartNext();
  Routine RequestCorutineQueue(std::shared_ptr<WWWPacketDeco> entry);
  Routine Resend(std::shared_ptr<WWWPacketDeco> entry);
  void Deliver(WWWPacketDeco& entry);

  static inline Ref<WWWManager> instance_;

  std::deque<std::shared_ptr<WWWPacketDeco>> _requestQueue;
  std::shared_ptr<WWWPacketDeco> _currentWWW;
  RoutineHandle polling_;
  /// The callbacks of the request in flight are running.
  bool delivering_ = false;

  Event<> _requestFailed;
  Event<const CorutineWait&> _requestWait;
  Event<const std::string&> _requestError;
  Event<const WWWPacketDeco&> _requestStart;
  Event<> _requestEnd;
};

}  // namespace Tumbleroo::OutGame
