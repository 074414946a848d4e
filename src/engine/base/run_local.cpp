#include "engine/base/run_local.h"

#include <vector>

namespace engine {
namespace {

std::vector<std::pair<void (*)(void*), void*>> resets;

}  // namespace

void detail::AtRunEnd(void (*reset)(void*), void* state) { resets.emplace_back(reset, state); }

void ResetRunLocals() {
  // A destructor may bring another one back to life, which then joins the list again.
  while (!resets.empty()) {
    const auto [reset, state] = resets.back();
    resets.pop_back();
    reset(state);
  }
}

}  // namespace engine
