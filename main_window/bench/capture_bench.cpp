// What a clipboard text costs after the capture's 500 ms wait: the time until the slot holds
// it and the settings file has been rewritten, for a small text with empty slots, a small
// text with all 60 slots holding 4 KiB, and a 1 MiB text; beside it one plain write of the
// same file. Runs the real main window in-process, in a folder of its own.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Unit1.h"
#include "vantrel/forms/forms.h"
#include "vantrel/forms/style.h"
#include "vantrel/win32/clipboard.h"
#include "vantrel/win32/files.h"
#include "vantrel/win32/wide.h"

namespace {

using namespace vantrel;

double Now() {
  static const double frequency = [] {
    LARGE_INTEGER f;
    ::QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER t;
  ::QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) * 1000.0 / frequency;
}

struct Figures {
  double median, mean, max;
};

Figures Summarise(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  double sum = 0;
  for (double m : ms) sum += m;
  return {ms[ms.size() / 2], sum / static_cast<double>(ms.size()), ms.back()};
}

auto* Field(const std::u16string& name) { return static_cast<forms::TCustomEdit*>(Form1->FindComponent(name)); }

std::u16string SlotName(int i) {
  const int row = i % 30 + 1;
  std::u16string name = i < 30 ? u"list_Edit" : u"data_Edit";
  name += static_cast<char16_t>(u'0' + row / 10);
  name += static_cast<char16_t>(u'0' + row % 10);
  return name;
}

std::u16string Filler(std::size_t units, char16_t seed) {
  std::u16string s;
  s.reserve(units);
  for (std::size_t i = 0; s.size() < units; ++i) s += static_cast<char16_t>(u'a' + (seed + i) % 26);
  return s;
}

// Runs the capture of `runs` distinct texts made by `text(i)`; `reset` puts the slots back.
Figures Capture(int runs, std::u16string (*text)(int), void (*reset)()) {
  std::vector<double> ms;
  const win32::Clipboard clipboard(Form1->Handle());
  for (int i = 0; i < runs; ++i) {
    reset();
    clipboard.SetText(text(i));
    const double start = Now();
    Form1->LookAtClipboard();
    ms.push_back(Now() - start);
  }
  return Summarise(ms);
}

void Print(const char* what, const Figures& f, std::uintmax_t file_bytes) {
  std::printf("%-46s median %8.2f ms  mean %8.2f ms  max %8.2f ms  (file %ju bytes)\n", what, f.median, f.mean, f.max,
              file_bytes);
  std::fflush(stdout);
}

// The file as the last capture left it, written again as it is.
void PrintPlainWrite(const std::u16string& ini, int runs) {
  const std::string bytes = win32::ReadWholeFile(ini).value_or("");
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    const double start = Now();
    win32::ReplaceFileAtomically(ini, bytes);
    ms.push_back(Now() - start);
  }
  Print("  one write of the same file", Summarise(ms), bytes.size());
}

void FillSlots(std::size_t units) {
  for (int i = 0; i < 60; ++i) Field(SlotName(i))->SetText(units ? Filler(units, static_cast<char16_t>(i)) : u"");
}

std::u16string SmallText(int i) { return u"bench " + Filler(4, static_cast<char16_t>(i)); }  // 10 code units
// Long texts of one word, as a copied block of data would be; sizes in bytes of UTF-16.
template <std::size_t Bytes>
std::u16string LongText(int i) {
  return Filler(Bytes / 2, static_cast<char16_t>(i));
}
void FreeFirstSlot() { Field(u"list_Edit01")->SetText(u""); }
void Nothing() {}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const bool long_texts = argc > 1 && std::wstring(argv[1]) == L"--long";
  forms::TApplication app;
  app.Initialize();
  app.MainFormOnTaskBar = true;
  const std::u16string ini = win32::FolderOf(app.ExeName()) + u"Vantrel.ini";
  win32::ReplaceFileAtomically(ini, "\xEF\xBB\xBF[SETUP]\r\nstyle_name=Windows10\r\n\r\n");
  forms::TStyleManager::TrySetStyle(u"Windows10", true);
  app.CreateForm(Form1);
  Form1->Show();

  struct Case {
    const char* name;
    std::size_t slot_units;  // every slot filled with this many code units first
    int runs;
    std::u16string (*text)(int);
    void (*reset)();
    bool long_run = false;  // minutes under Wine: the footer's word wrap of one long word grows with its square
  };
  const Case cases[] = {
      {"10-byte text, 60 empty slots", 0, 40, SmallText, FreeFirstSlot},
      {"10-byte text, 60 slots of 4 KiB (none free)", 4096, 20, SmallText, Nothing},
      {"64 KiB text, 60 empty slots", 0, 3, LongText<64 * 1024>, FreeFirstSlot},
      {"256 KiB text, 60 empty slots", 0, 1, LongText<256 * 1024>, FreeFirstSlot, true},
      {"1 MiB text, 60 empty slots", 0, 1, LongText<1024 * 1024>, FreeFirstSlot, true},
  };
  std::printf("Capture after the wait until the slot is stored and the settings file rewritten\n");
  for (const Case& c : cases) {
    if (c.long_run && !long_texts) continue;
    FillSlots(c.slot_units);
    const Figures f = Capture(c.runs, c.text, c.reset);
    Print(c.name, f, win32::ReadWholeFile(ini).value_or("").size());
    PrintPlainWrite(ini, c.runs);
  }
  return 0;
}
