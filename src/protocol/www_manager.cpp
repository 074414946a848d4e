/*
 * Sends queued packets to the server one at a time. StartNext moves the front entry into
 * _currentWWW and starts a routine that polls its transfer until it is delivered, fails or runs
 * out of time. While _currentWWW is set nothing else starts, so an ending must reset it, through
 * Deliver or ClearAllRequest.
 */
#include "protocol/www_manager.h"

#include "engine/base/diagnostics.h"
#include "engine/scene/register.h"
#include "protocol/packet.h"

namespace Tumbleroo::OutGame {
namespace {

// Each poll adds this much to _currentDelta, so a time-out of 15 seconds lasts about 75 polls.
constexpr float kPollSeconds = 0.2f;

bool IsStageStart(const Packet& packet) { return packet.PageName() == cs_game_start_s::kPageName; }

std::string TrimByteOrderMarks(std::string_view text) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  while (text.starts_with(kMark)) text.remove_prefix(kMark.size());
  while (text.ends_with(kMark)) text.remove_suffix(kMark.size());
  return std::string(text);
}

/// A listener that throws must not leave its request in flight for ever.
template <class... Args, class... Values>
void Notify(const Event<Args...>& event, const Values&... values) {
  CatchAndReport([&] { event(values...); });
}

}  // namespace

REGISTER_COMPONENT(WWWManager);

void WWWPacketDeco::Repeat() {
  // With _repeatCount 2, CanRepeat holds at counts 0 and 1, so the request goes out three times at
  // most.
  if (_repeatCount != kEndless) ++_currentCount;
  _currentDelta = 0;
  _packetData->Repeat(_currentCount);
}

bool WWWManager::Admits(const Packet& packet) const {
  if (!_currentWWW) return true;
  const Packet& current = *_currentWWW->_packetData;
  // A start that is refused for lack of hearts asks for the true count while it is still in flight.
  if (IsStageStart(current)) return delivering_ && packet.PageName() == cs_heart_info_s::kPageName;
  if (current.Equal(packet)) {
    Log::Info("Already Request CurrentWWW");
    return false;
  }
  return true;
}

void WWWManager::AddRequestQueue(std::shared_ptr<Packet> packet, float timeout, int repeatcount) {
  if (!Admits(*packet)) return;
  if (IsStageStart(*packet)) ClearAllRequest();
  _requestQueue.push_back(std::make_shared<WWWPacketDeco>(
      WWWPacketDeco{._packetData = std::move(packet), ._repeatCount = repeatcount, ._timeOut = timeout}));
  Log::Info("AddRequestQueue : {0} _ {1}", _requestQueue.back()->_packetData->PageName(), _requestQueue.size());
}

void WWWManager::ClearAllRequest() {
  polling_.Stop();
  // The member is emptied before the packet is cleared, so IsRequest() is already false by then.
  if (const auto abandoned = std::exchange(_currentWWW, nullptr)) abandoned->_packetData->Clear();
  _requestQueue.clear();
}

void WWWManager::ClearCallback() {
  _requestFailed.Clear();
  _requestWait.Clear();
  _requestError.Clear();
  _requestStart.Clear();
  _requestEnd.Clear();
}

void WWWManager::CallRequestError(const std::string& text) const { Notify(_requestError, text); }

void WWWManager::StartNext() {
  if (_currentWWW || _requestQueue.empty()) return;
  _currentWWW = std::move(_requestQueue.front());
  _requestQueue.pop_front();
  polling_ = StartRoutine(RequestCorutineQueue(_currentWWW));
}

// The time-out counts ticks, not the clock, so a game that was minimised meanwhile still gets to read its reply.
Routine WWWManager::RequestCorutineQueue(std::shared_ptr<WWWPacketDeco> entry) {
  // The routine's own shared pointer keeps this packet alive across the waits, even after
  // ClearAllRequest has let go of it.
  Packet& packet = *entry->_packetData;
  Notify(_requestStart, *entry);
  const std::string url = packet.GetWWW().url();
  Log::Info("Start Time : {0} : {1}", Time::RealNow(), url);

  while (true) {
    co_await RealSeconds(kPollSeconds);
    entry->_currentDelta += kPollSeconds;

    // The time-out is tested before IsDone, so a reply first seen on the poll that passes the
    // limit counts as timed out.
    if (entry->_currentDelta > entry->_timeOut) {
      Log::Info("End Time : {0}", Time::RealNow());
      if (!entry->CanRepeat()) {
        Notify(_requestEnd);
        Log::Info("Not Repeat");
        // Clearing comes before the failure callbacks, so a request that they queue is kept.
        ClearAllRequest();
        Notify(_requestFailed);
        co_return;
      }
    } else {
      if (!packet.GetWWW().IsDone()) continue;
      Log::Info("End Time : {0} : {1}", Time::RealNow(), url);
      const std::string error = packet.GetWWW().error();
      if (error.empty()) co_return Deliver(*entry);
      Log::Error("Http Error : {0} _ {1}", error, packet.PageName());
      // Counted repeats are spent on time-outs only. An HTTP error ends a counted request at once,
      // while an endless one is sent again.
      if (entry->_repeatCount != kEndless) {
        Notify(_requestEnd);
        CallRequestError(error);
        ClearAllRequest();
        co_return;
      }
    }
    co_await Resend(entry);
  }
}

Routine WWWManager::Resend(std::shared_ptr<WWWPacketDeco> entry) {
  if (_requestWait) {
    Notify(_requestEnd);
    const CorutineWait wait(entry->_packetData);
    Notify(_requestWait, wait);
    co_await Until([wait] { return !wait.keepWaiting(); });
  }
  entry->Repeat();
  Notify(_requestStart, *entry);
}

void WWWManager::Deliver(WWWPacketDeco& entry) {
  Packet& packet = *entry._packetData;
  const std::string& body = packet.GetWWW().body();
  // An empty body reports an error but, unlike an HTTP error, leaves the queued requests in place.
  if (body.empty()) {
    Notify(_requestEnd);
    CallRequestError("Result Is Empty");
  } else {
    // Opens the exception in Admits for a heart request made by the callbacks of a stage start.
    delivering_ = true;
    CatchAndReport([&] { packet.OnSuccess(TrimByteOrderMarks(body)); });
    delivering_ = false;
    Notify(_requestEnd);
  }
  packet.Clear();
  // Reset last, so requests queued by the callbacks wait for a later StartNext.
  _currentWWW = nullptr;
}

}  // namespace Tumbleroo::OutGame
