// What a new slot text costs the main window when the slots are full of 4 KiB texts and
// the hints follow the texts: the field's text, its change handling and the hint sync
// over all 60 fields. The window runs in-process from a copy of this program in a folder
// of its own (its settings file lies beside it).
//   scripts/wine-env run DIR build/win64/bench/vantrel_slot_change_bench.exe
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Unit1.h"
#include "vantrel/forms/style.h"
#include "vantrel/text/utf.h"

namespace {

using namespace vantrel;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

std::u16string LongText(int slot) {
  static const char16_t* words[] = {u"clipboard ", u"slot ", u"text ", u"Vantrel ", u"keeps ", u"what "};
  std::u16string t = u"#" + text::FromUtf8(std::to_string(slot)) + u" ";
  for (size_t i = 0; t.size() < 4096; ++i) t += words[(i * 5 + static_cast<size_t>(slot)) % 6];
  t.resize(4096);
  return t;
}

void Pump() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

template <typename Fn>
double TimeMs(Fn fn) {
  auto t0 = Clock::now();
  fn();
  return Ms(Clock::now() - t0);
}

int RunWindow() {
  // 59 full slots: the captured page's last one is free.
  std::string ini = "\xEF\xBB\xBF[SETUP]\r\nstyle_name=Windows10\r\n";
  for (int i = 0; i < 60; ++i) {
    const int row = i % 30 + 1;
    ini += std::string(i < 30 ? "list_Edit" : "data_Edit") + char('0' + row / 10) + char('0' + row % 10) + "=..=" +
           (i == 29 ? "" : text::EncodeUtf8(LongText(i))) + "\r\n";
  }
  wchar_t self[MAX_PATH];
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::ofstream(std::filesystem::path(self).parent_path() / "Vantrel.ini", std::ios::binary) << ini << "\r\n";

  forms::TApplication app;
  app.Initialize();
  forms::TStyleManager::TrySetStyle(u"Windows10", true);
  double create = TimeMs([&] { app.CreateForm(Form1); });
  Form1->Show();
  Pump();
  double activate = TimeMs([&] { Form1->FormActivate(Form1); });
  auto* slot30 = static_cast<forms::TCustomEdit*>(Form1->FindComponent(u"list_Edit30"));
  auto* slot01 = static_cast<forms::TCustomEdit*>(Form1->FindComponent(u"list_Edit01"));

  std::vector<double> capture, clear, typed, sync;
  for (int i = 0; i < 21; ++i) {
    const std::u16string text = LongText(100 + i);
    capture.push_back(TimeMs([&] { slot30->SetText(text); }));
    Pump();
    clear.push_back(TimeMs([&] { Form1->list_Button30_xClick(nullptr); }));
    Pump();
    // A character typed at the start of a full field, as the edit receives it.
    ::SendMessageW(slot01->Handle(), EM_SETSEL, 0, 0);
    typed.push_back(TimeMs([&] { ::SendMessageW(slot01->Handle(), WM_CHAR, L'x', 0); }));
    ::SendMessageW(slot01->Handle(), EM_SETSEL, 0, 1);
    ::SendMessageW(slot01->Handle(), WM_CHAR, VK_BACK, 0);
    Pump();
    sync.push_back(TimeMs([&] { Form1->list_Edit01Change(nullptr); }));
  }
  bool inSync = true;
  for (int i = 0; i < Form1->ComponentCount(); ++i)
    if (auto* edit = dynamic_cast<forms::TEdit*>(Form1->Components(i))) inSync = inSync && edit->Hint() == edit->Text();
  std::printf("window created with 59 slots of 4 KiB: %.1f ms; first activation (59 hints set): %.2f ms\n", create,
              activate);
  std::printf("new 4 KiB text into the free slot, hints following: %.2f ms (median of 21)\n", Median(capture));
  std::printf("that slot cleared by its button:                    %.2f ms\n", Median(clear));
  std::printf("one character typed into a full slot:               %.2f ms\n", Median(typed));
  std::printf("hint sync with nothing to change (60 fields read):  %.2f ms\n", Median(sync));
  std::printf("hints equal texts afterwards: %s\n", inSync ? "yes" : "NO");
  Form1->Hide();
  app.DestroyForms();
  return inSync ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc > 1 && std::wstring(argv[1]) == L"--window") return RunWindow();
  // A copy in a fresh folder, so that the window's settings file is its own.
  wchar_t self[MAX_PATH];
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  wchar_t temp[MAX_PATH];
  ::GetTempPathW(MAX_PATH, temp);
  const auto dir = std::filesystem::path(temp) / (L"vantrel-bench-" + std::to_wstring(::GetCurrentProcessId()));
  std::filesystem::create_directories(dir);
  const auto copy = dir / L"bench.exe";
  if (!::CopyFileW(self, copy.c_str(), FALSE)) return 2;
  std::wstring command = L"\"" + copy.wstring() + L"\" --window";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!::CreateProcessW(copy.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, dir.c_str(), &si, &pi))
    return 3;
  ::WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 0;
  ::GetExitCodeProcess(pi.hProcess, &code);
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return static_cast<int>(code);
}
