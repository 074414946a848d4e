#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/routine.h"

namespace engine {

/// A started routine, with whatever routines run inside it.
struct RoutineState {
  explicit RoutineState(Routine routine);

  /// Runs up to the next wait.
  void Resume();
  void Stop();
  bool IsDue() const;

  std::optional<Routine> outermost;
  Routine::Frame innermost;
  Wait wait;
  int64_t waitFrame = 0;
  bool executing = false;
  bool stopped = false;
};

/// Resumes the waiting routines, in the order in which they were started.
class Scheduler {
 public:
  RoutineHandle Start(Routine routine, std::vector<RoutineHandle>& ownersList);
  void ResumeDue();
  void ResumeAtEndOfFrame();

 private:
  std::vector<std::shared_ptr<RoutineState>> routines_;
};

}  // namespace engine
