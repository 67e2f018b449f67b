#pragma once
#include <chrono>
#include <functional>

namespace vantrel::e2e {

using namespace std::chrono_literals;

// Polls `done` until it holds or the deadline passes; true when it held.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout,
             std::chrono::milliseconds poll = 20ms);

}  // namespace vantrel::e2e
