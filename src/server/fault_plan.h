#pragma once

#include <condition_variable>
#include <map>
#include <mutex>

#include "server/game_server.h"

namespace Tumbleroo::Server {

/// The faults that tests have asked for, and the count of requests. Safe from any thread.
class FaultPlan {
 public:
  /// The fault that strikes a request, and the round of faults that it belongs to.
  struct Strike {
    Fault fault;
    int round;
  };

  void Add(Fault fault);
  /// Ends the round: no fault is left, and every stall is over.
  void Clear();

  /// Counts a request that has arrived.
  std::optional<Strike> Arrive(const std::string& target);
  /// Blocks until the strike's round has ended.
  void Stall(const Strike& strike);
  int RequestCount(const std::string& target) const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable roundEnded_;
  int round_ = 0;
  std::vector<Fault> faults_;
  std::map<std::string, int> requestCounts_;
};

}  // namespace Tumbleroo::Server
