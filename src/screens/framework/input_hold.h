#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace Tumbleroo::OutGame {

/// A claim on the input blocker that cannot be forgotten: it ends with `Release`, or when its last copy is destroyed.
/// Keep it in the routine, callback or component whose work needs it.
///
///     const InputHold hold = Screens().HoldInput("chest");
///     co_await OpenLid();
class [[nodiscard]] InputHold {
 public:
  InputHold() = default;
  explicit InputHold(std::function<void()> release) : claim_(std::make_shared<Claim>(std::move(release))) {}

  /// Ends it for every copy. A second call does nothing.
  void Release() const {
    if (claim_) claim_->End();
  }
  bool IsHeld() const { return claim_ && claim_->release; }

 private:
  struct Claim {
    explicit Claim(std::function<void()> action) : release(std::move(action)) {}
    ~Claim() { End(); }
    void End() {
      if (const auto action = std::exchange(release, nullptr)) action();
    }

    std::function<void()> release;
  };

  std::shared_ptr<Claim> claim_;
};

}  // namespace Tumbleroo::OutGame
