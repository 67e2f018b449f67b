// Where a modal form is centred on the desktop that all monitors span, and calls deferred to
// the message loop.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vantrel/forms/deferred.h"
#include "vantrel/forms/modal.h"

namespace vantrel::forms::testing {
namespace {

struct CentreCase {
  const char* what;
  RECT desktop;
  int width, height;
  POINT want;
};

TEST(DesktopCentre, OnTheDesktopAllMonitorsSpan) {
  // The expected points fit left + desktop width / 2 - width / 2 with each half rounded down: 0 +
  // 640 - 170 = 470 and 0 + 512 - 150 = 362; in the last case -100 + 450 - 600 = -250 lies left of
  // the desktop, so the left edge -100 is expected.
  const CentreCase cases[] = {
      {"one monitor", {0, 0, 1280, 1024}, 340, 301, {470, 362}},
      {"odd sizes halve downwards", {0, 0, 1279, 1023}, 341, 301, {469, 361}},
      {"a monitor left of the primary", {-1920, 0, 1280, 1080}, 640, 480, {-640, 300}},
      {"a monitor above the primary", {0, -1080, 1920, 1080}, 640, 480, {640, -240}},
      {"wider and higher than the desktop: its left and top edge", {-100, -50, 800, 600}, 1200, 900, {-100, -50}},
  };
  for (const CentreCase& c : cases) {
    SCOPED_TRACE(c.what);
    const POINT got = DesktopCentre(c.desktop, c.width, c.height);
    EXPECT_EQ(got.x, c.want.x);
    EXPECT_EQ(got.y, c.want.y);
  }
}

// Dispatches every message waiting in this thread's queue and returns as soon as it is empty,
// never blocking.
void PumpUntilIdle() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
}

TEST(DeferredCalls, RunInOrderAfterThePostersMessageAndNotAfterTheQueueGoes) {
  std::vector<int> ran;
  {
    TDeferredCalls calls;
    // This call posts another while it runs, so the test also checks that a call posted mid-run
    // goes behind those already waiting.
    calls.Post([&] {
      ran.push_back(1);
      // Posted from inside a call: after the ones already waiting.
      calls.Post([&] { ran.push_back(3); });
    });
    calls.Post([&] { ran.push_back(2); });
    EXPECT_TRUE(ran.empty()) << "nothing runs while the poster's message is still running";
    PumpUntilIdle();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3})) << "the calls run in the order posted";
    // Posted just before the queue leaves scope, so the later pump must find nothing of it to run.
    calls.Post([&] { ran.push_back(4); });
  }
  PumpUntilIdle();
  EXPECT_EQ(ran.size(), 3u) << "a call still waiting when its queue goes is dropped";
}

}  // namespace
}  // namespace vantrel::forms::testing
