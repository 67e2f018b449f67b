// Windows test program (run under Wine): where a modal form is centred on the
// desktop that all monitors span, and calls deferred to the message loop.
// Prints one line per check and "N passed, N failed" at the end.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "check.h"
#include "vantrel/forms/deferred.h"
#include "vantrel/forms/modal.h"
#include "vantrel/forms/style.h"

using namespace vantrel::forms;

namespace {

void DesktopCentreCases() {
  struct Case {
    const char* what;
    RECT desktop;
    int width, height;
    POINT want;
  };
  const Case cases[] = {
      {"one monitor", {0, 0, 1280, 1024}, 340, 301, {470, 362}},
      {"odd sizes halve downwards", {0, 0, 1279, 1023}, 341, 301, {469, 361}},
      {"a monitor left of the primary", {-1920, 0, 1280, 1080}, 640, 480, {-640, 300}},
      {"a monitor above the primary", {0, -1080, 1920, 1080}, 640, 480, {640, -240}},
      {"wider and higher than the desktop: its left and top edge", {-100, -50, 800, 600}, 1200, 900, {-100, -50}},
  };
  for (const Case& c : cases) {
    const POINT got = DesktopCentre(c.desktop, c.width, c.height);
    Expect(got.x == c.want.x && got.y == c.want.y,
           std::string("centre: ") + c.what + " -> " + std::to_string(got.x) + "," + std::to_string(got.y));
  }
}

void PumpUntilIdle() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
}

void DeferredCalls() {
  std::vector<int> ran;
  {
    TDeferredCalls calls;
    calls.Post([&] {
      ran.push_back(1);
      // Posted from inside a call: after the ones already waiting.
      calls.Post([&] { ran.push_back(3); });
    });
    calls.Post([&] { ran.push_back(2); });
    Expect(ran.empty(), "deferred: nothing runs while the poster's message is still running");
    PumpUntilIdle();
    Expect(ran == std::vector<int>{1, 2, 3}, "deferred: the calls run in the order posted");
    calls.Post([&] { ran.push_back(4); });
  }
  PumpUntilIdle();
  Expect(ran.size() == 3, "deferred: a call still waiting when its queue goes is dropped");
}

}  // namespace

int main() {
  DesktopCentreCases();
  DeferredCalls();
  return ChecksSummary();
}
