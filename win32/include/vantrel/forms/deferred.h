#pragma once
// Calls run from the message loop after the message being handled has
// returned: for work that would destroy the control whose message is still
// running (a rebuild started from a thumbnail), or that opens a modal window
// which must not run inside another control's message. Pending calls are
// dropped with the queue.
#include <windows.h>

#include <deque>
#include <functional>

#include "vantrel/win32/handles.h"

namespace vantrel::forms {

class TDeferredCalls {
 public:
  TDeferredCalls() = default;
  TDeferredCalls(const TDeferredCalls&) = delete;
  TDeferredCalls& operator=(const TDeferredCalls&) = delete;
  ~TDeferredCalls();

  // Queues the call; whichever message loop of the thread runs next runs it,
  // in the order posted. Its exceptions go to the exception box.
  void Post(std::function<void()> call);

 private:
  static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
  void RunNext();

  vantrel::win32::UniqueWindow window_;  // message-only
  std::deque<std::function<void()>> calls_;
};

}  // namespace vantrel::forms
