// The gallery in the real program under Wine: the start with 200 pictures of
// 1920 x 1080 in PICTURE beside the start with none, a capture into those 200
// (its rebuild included), and the capture of one 3840 x 2160 picture in each kind, from the clipboard change to the picture
// page (less the capture's fixed 500 ms wait). A benchmark program: it prints
// its figures and checks nothing.
//
//   scripts/wine-env run DIR build/win64/tests/e2e/vantrel_gallery_wine_bench.exe
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "harness/app.h"
#include "harness/clipboard.h"
#include "harness/controls.h"
#include "harness/pictures.h"
#include "harness/style.h"
#include "vantrel/layout/control_ids.h"

using namespace vantrel::e2e;
namespace ids = vantrel::layout::ids;
using Clock = std::chrono::steady_clock;

namespace {

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// From the start to the main window shown and idle.
double StartMs(const AppFiles& files) {
    const auto t0 = Clock::now();
    App app(files);
    return Ms(Clock::now() - t0);
}

Picture Photo(int w, int h, int seed) {
    Picture p{w, h, std::vector<std::uint32_t>(static_cast<size_t>(w) * h)};
    std::uint32_t noise = 12345u * seed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const std::uint32_t r = (x * 255 / w + (noise >> 28)) & 0xFF, g = (y * 255 / h) & 0xFF,
                                b = ((x + y) * 128 / (w + h) + seed * 40) & 0xFF;
            p.argb[static_cast<size_t>(y) * w + x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
    return p;
}

}  // namespace

int main() {
    std::printf("making the pictures ...\n");
    AppFiles full{.ini = IniWithStyle("Windows10")};
    const std::string variants[4] = {EncodeWithWic(Photo(1920, 1080, 1), L"jpg"),
                                     EncodeWithWic(Quadrants(1920, 1080, kOpaqueQuadrants), L"jpg"),
                                     EncodeWithWic(Photo(1920, 1080, 2), L"png"),
                                     EncodeWithWic(Quadrants(1920, 1080, kOpaqueQuadrants), L"png")};
    for (int i = 0; i < 200; ++i)
        full.pictures.push_back({L"Image_" + std::to_wstring(1000 + i) + (i % 4 < 2 ? L".jpg" : L".png"), variants[i % 4]});
    const double empty = StartMs({.ini = IniWithStyle("Windows10")});
    const double loaded = StartMs(full);
    std::printf("start to an idle window: no picture %.0f ms, 200 pictures %.0f ms (the load: %.0f ms)\n", empty,
                loaded, loaded - empty);

    {
        App withPictures(full);
        HWND tab = FindControl(withPictures.window(), ids::kPageControl1);
        const auto t0 = Clock::now();
        PutClipboardDib24(Quadrants(1920, 1080, kOpaqueQuadrants));
        WaitFor([&] { return CurrentTab(tab) == 2; }, 60s, 5ms);
        std::printf("capture of a 1920 x 1080 picture into those 200, rebuild included, less the 500 ms wait: %.0f ms\n",
                    Ms(Clock::now() - t0) - 500);
    }

    std::printf("capture of one 3840 x 2160 picture, change to picture page, less the 500 ms wait:\n");
    App app({.ini = IniWithStyle("Windows10")});
    HWND tab = FindControl(app.window(), ids::kPageControl1);
    HWND kind = FindControl(app.window(), ids::kImageKind);
    const Picture big = Photo(3840, 2160, 3);
    for (const wchar_t* k : {L"jpg", L"png", L"bmp"}) {
        SelectTabAsUser(tab, 0);
        SendMessageW(kind, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(k));
        Sleep(1700);
        const auto t0 = Clock::now();
        PutClipboardDib24(big);
        WaitFor([&] { return CurrentTab(tab) == 2; }, 30s, 5ms);
        std::printf("  %ls: %.0f ms\n", k, Ms(Clock::now() - t0) - 500);
    }
    return 0;
}
