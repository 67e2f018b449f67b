// How long a live style switch of the main window takes, from the call to the last pixel
// repainted, over every style the program carries; and that no window is made anew, no GDI
// object is left behind and the memory stays put. Runs under Wine, in-process, in a folder of
// its own (the main window keeps its settings and pictures beside the executable).
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "Unit1.h"
#include "Unit2.h"
#include "vantrel/forms/forms.h"
#include "vantrel/forms/style.h"
#include "vantrel/text/utf.h"

using namespace vantrel;
using namespace vantrel::forms;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRounds = 3;

void PumpMessages() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

BOOL CALLBACK AddWindow(HWND hwnd, LPARAM param) {
  reinterpret_cast<std::set<HWND>*>(param)->insert(hwnd);
  return TRUE;
}

std::set<HWND> WindowsOf(HWND top) {
  std::set<HWND> windows{top};
  ::EnumChildWindows(top, AddWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

std::size_t WorkingSet() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
  return counters.WorkingSetSize;
}

DWORD GdiObjects() { return ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int wmain() {
  TApplication app;
  app.Initialize();
  // The first use inflates and parses the whole collection.
  const auto loadStart = Clock::now();
  TStyleManager::TrySetStyle(u"Windows10", false);
  const double loadMs = std::chrono::duration<double, std::milli>(Clock::now() - loadStart).count();
  app.CreateForm(Form1);
  app.CreateForm(Form2);
  HWND main = Form1->Handle();
  Form1->Show();
  ::UpdateWindow(main);
  PumpMessages();

  const std::vector<std::u16string> names = TStyleManager::StyleNames();
  const std::set<HWND> before = WindowsOf(main);
  std::vector<double> times, applyMs;  // call and repaint; the call alone
  std::string slowest;
  double slowestMs = 0;
  std::size_t memoryAfterFirstRound = 0;
  DWORD gdiAfterFirstRound = 0;

  for (int round = 0; round < kRounds; ++round) {
    for (const std::u16string& name : names) {
      const auto start = Clock::now();
      if (!TStyleManager::TrySetStyle(name, false)) {
        std::printf("FAIL: style \"%s\" not found\n", vantrel::text::EncodeUtf8(name).c_str());
        return 1;
      }
      const auto mid = Clock::now();
      applyMs.push_back(std::chrono::duration<double, std::milli>(mid - start).count());
      ::RedrawWindow(main, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
      PumpMessages();
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      times.push_back(ms);
      if (ms > slowestMs) {
        slowestMs = ms;
        slowest = vantrel::text::EncodeUtf8(name);
      }
    }
    if (round == 0) {
      memoryAfterFirstRound = WorkingSet();
      gdiAfterFirstRound = GdiObjects();
    }
  }

  const bool sameWindows = WindowsOf(main) == before;
  const long long memoryGrowth = static_cast<long long>(WorkingSet()) - static_cast<long long>(memoryAfterFirstRound);
  const long long gdiGrowth = static_cast<long long>(GdiObjects()) - static_cast<long long>(gdiAfterFirstRound);
  std::printf("styles: %zu, loaded in %.1f ms; switches: %zu (%d rounds)\n", names.size(), loadMs, times.size(),
              kRounds);
  std::printf("switch, median: %.1f ms (the call %.1f ms, the repaint the rest)   slowest: %.1f ms (%s)\n",
              Median(times), Median(applyMs), slowestMs, slowest.c_str());
  std::printf("windows: %zu, the same before and after: %s\n", before.size(), sameWindows ? "yes" : "NO");
  std::printf("after round 1 -> after round %d: working set %+lld KiB, GDI objects %+lld\n", kRounds,
              memoryGrowth / 1024, gdiGrowth);
  app.DestroyForms();
  return sameWindows ? 0 : 1;
}
