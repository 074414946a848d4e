#pragma once

#include <functional>
#include <memory>

#include "engine/scene/routine.h"
#include "foundation/prelude.h"

namespace Tumbleroo::OutGame {

/// Lets a routine wait for a callback, which may outlive it.
class Signal {
 public:
  std::function<void()> Raiser() const {
    return [raised = raised_] { *raised = true; };
  }
  Wait Raised() const {
    return Until([raised = raised_] { return *raised; });
  }

 private:
  std::shared_ptr<bool> raised_ = std::make_shared<bool>();
};

}  // namespace Tumbleroo::OutGame
