#pragma once
// Holds the clipboard processing back while the main window is in a state that
// a capture must not run into: its own creation (the settings are not loaded
// yet) and a gallery operation whose panels a rebuild would destroy under it.
// A notification that comes while the gate is held is remembered, and replayed
// once when the last hold ends; the dispatcher then compares sequence numbers
// as for any notification, so a burst is still handled once.
#include <functional>
#include <utility>

namespace vantrel {

class ProcessingGate {
 public:
  // Ends its hold when destroyed; holds nest.
  class [[nodiscard]] Hold {
   public:
    explicit Hold(ProcessingGate& gate) : gate_(&gate) { ++gate_->holds_; }
    Hold(Hold&& other) noexcept : gate_(std::exchange(other.gate_, nullptr)) {}
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    Hold& operator=(Hold&&) = delete;
    ~Hold() {
      if (gate_) gate_->Release();
    }

   private:
    ProcessingGate* gate_;
  };

  // How a held-back notification comes again (the window posts it to itself).
  explicit ProcessingGate(std::function<void()> replay) : replay_(std::move(replay)) {}

  Hold Close() { return Hold(*this); }
  bool Held() const { return holds_ > 0; }

  // The dispatcher asks before it looks at a notification: true to handle it now;
  // false when it was held back for the replay.
  bool Admit() {
    if (holds_ == 0) return true;
    pending_ = true;
    return false;
  }

 private:
  void Release() {
    if (--holds_ > 0 || !pending_) return;
    pending_ = false;
    if (replay_) replay_();
  }

  std::function<void()> replay_;
  int holds_ = 0;
  bool pending_ = false;
};

}  // namespace vantrel
