// How long Vantrel takes to start without settings, with empty slots and with 60 slots of
// 4 KiB each, and how long a copied text takes to reach the last free one of 59 full slots.
// Each start is a fresh copy in a folder of its own, as a new user's; the figures are
// medians. (The window's own part of a new slot text: main_window/bench, vantrel_slot_change_bench.)
//   scripts/wine-env run DIR build/win64/tests/e2e/vantrel_startup_bench.exe [starts]
// with VANTREL_EXE naming the program (ctest's e2e environment does).
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <cstdio>
#include <string>
#include <vector>

#include "harness/app.h"
#include "harness/clipboard.h"
#include "harness/controls.h"
#include "harness/files.h"
#include "harness/hints.h"
#include "harness/style.h"

namespace {

using namespace vantrel::e2e;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// 4096 UTF-16 units of words, different in every slot (slots never hold the same text).
std::wstring LongText(int slot, size_t units = 4096) {
    static const wchar_t* words[] = {L"clipboard ", L"slot ", L"text ", L"剪貼 ", L"Vantrel ", L"keeps ", L"what "};
    std::wstring t = L"#" + std::to_wstring(slot) + L" ";
    for (size_t i = 0; t.size() < units; ++i) t += words[(i * 7 + static_cast<size_t>(slot)) % 7];
    t.resize(units);
    return t;
}

struct Start {
    double visible, idle;  // from CreateProcess to the window shown, and to its first idle
};

// No settings: the first start of a new user, who has no file yet.
Start TimeStart(const std::optional<std::string>& ini) {
    AppFolder folder({.ini = ini});
    const auto t0 = Clock::now();
    Process p(folder.exe());
    HWND w = p.WaitTopWindow(L"TForm1", 60s);
    const auto t1 = Clock::now();
    WaitForInputIdle(p.handle(), 60000);
    const auto t2 = Clock::now();
    if (!w) std::fprintf(stderr, "no window\n");
    if (w) PostMessageW(w, WM_CLOSE, 0, 0);
    p.WaitExit(30s);
    return {Ms(t1 - t0), Ms(t2 - t0)};
}

double MedianVisible(const std::vector<Start>& starts) {
    std::vector<double> visible;
    for (const auto& s : starts) visible.push_back(s.visible);
    return Median(visible);
}

void Report(const char* what, const std::vector<Start>& starts) {
    std::vector<double> visible, idle;
    for (const auto& s : starts) {
        visible.push_back(s.visible);
        idle.push_back(s.idle);
    }
    std::printf("%-28s visible %8.1f ms   idle %8.1f ms   (median of %zu; visible:", what, Median(visible),
                Median(idle), starts.size());
    for (double v : visible) std::printf(" %.0f", v);
    std::printf(")\n");
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    SlotTexts full;
    for (int i = 0; i < kSlotCount; ++i) full[static_cast<size_t>(i)] = LongText(i);
    const std::string empty_ini = IniWithStyle("Windows10");
    const std::string full_ini = IniWithSlots("Windows10", full);

    std::vector<Start> no_file_starts, empty_starts, full_starts;
    TimeStart(empty_ini);  // the first start of a session pays for Wine's own warm-up
    for (int i = 0; i < runs; ++i) {
        no_file_starts.push_back(TimeStart(std::nullopt));
        empty_starts.push_back(TimeStart(empty_ini));
        full_starts.push_back(TimeStart(full_ini));
    }
    Report("start, no settings file", no_file_starts);
    Report("start, empty slots", empty_starts);
    Report("start, 60 slots of 4 KiB", full_starts);
    std::printf("full / empty slots (visible) %.2f\n", MedianVisible(full_starts) / MedianVisible(empty_starts));

    // A copied text captured into the last free one of 59 full slots, the hints following:
    // from the clipboard write to the slot showing it, and to the settings file holding it.
    // The capture itself waits 500 ms before it reads the clipboard.
    SlotTexts almost = full;
    std::vector<double> shown, saved;
    for (int i = 0; i < runs; ++i) {
        almost[29].clear();
        AppFolder folder({.ini = IniWithSlots("Windows10", almost)});
        Process p(folder.exe());
        HWND w = p.WaitTopWindow(L"TForm1", 60s);
        WaitForInputIdle(p.handle(), 60000);
        HWND slot = FindControl(w, SlotEditId(29));
        const std::wstring text = LongText(200 + i);
        const std::string entry = SlotKey(29) + "=..=" + Utf8(text) + "\r\n";
        const auto t0 = Clock::now();
        PutClipboardText(text);
        WaitFor([&] { return WindowText(slot) == text; }, 10s, 5ms);
        const auto t1 = Clock::now();
        WaitFor([&] { return folder.IniBytes().value_or("").find(entry) != std::string::npos; }, 10s, 5ms);
        const auto t2 = Clock::now();
        shown.push_back(Ms(t1 - t0));
        saved.push_back(Ms(t2 - t0));
        PostMessageW(w, WM_CLOSE, 0, 0);
        p.WaitExit(30s);
    }
    std::printf("capture into slot 30 of 59 full: shown after %.1f ms, in the file after %.1f ms (medians of %d;"
                " 500 ms of it the capture's own wait)\n", Median(shown), Median(saved), runs);

    return 0;
}
