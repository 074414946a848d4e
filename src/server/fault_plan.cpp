/*
 * Counts requests by target and gives each arrival the oldest fault queued for its target, while
 * stalled requests sleep until the round number moves on.
 */
#include "server/fault_plan.h"

#include <algorithm>

namespace Tumbleroo::Server {
namespace {

// Anyone may ask for any name, so only this many different ones are counted.
constexpr size_t kMostTargets = 1000;

}  // namespace

void FaultPlan::Add(Fault fault) {
  const std::scoped_lock lock(mutex_);
  // `Arrive` decrements before it tests for zero, so a stored zero would miss its removal.
  if (fault.times != 0) faults_.push_back(std::move(fault));
}

void FaultPlan::Clear() {
  const std::scoped_lock lock(mutex_);
  faults_.clear();
  ++round_;
  roundEnded_.notify_all();
}

std::optional<FaultPlan::Strike> FaultPlan::Arrive(const std::string& target) {
  const std::scoped_lock lock(mutex_);
  if (requestCounts_.size() < kMostTargets || requestCounts_.contains(target)) ++requestCounts_[target];
  const auto fault = std::ranges::find(faults_, target, &Fault::target);
  if (fault == faults_.end()) return std::nullopt;
  // Copied first, as the entry may be erased below: with `times` 2, the second arrival removes it.
  Strike strike{*fault, round_};
  if (fault->times == Fault::kAlways) return strike;
  --fault->times;
  if (fault->times == 0) faults_.erase(fault);
  return strike;
}

void FaultPlan::Stall(const Strike& strike) {
  std::unique_lock lock(mutex_);
  // Comparing rounds also catches a `Clear` that came between `Arrive` and this wait.
  roundEnded_.wait(lock, [&] { return round_ != strike.round; });
}

int FaultPlan::RequestCount(const std::string& target) const {
  const std::scoped_lock lock(mutex_);
  const auto found = requestCounts_.find(target);
  // Names turned away by the full map also read as 0.
  return found == requestCounts_.end() ? 0 : found->second;
}

}  // namespace Tumbleroo::Server
