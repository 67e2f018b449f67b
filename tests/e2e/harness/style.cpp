/*
 * Builds settings-file bytes in the layout the program's store uses. A window's style is judged by
 * the mean brightness of its captured client area, not by its pixels.
 */
#include "harness/style.h"

#include <gtest/gtest.h>

#include "harness/image.h"

namespace vantrel::e2e {

std::string SetupSection(const std::vector<std::string_view>& lines) {
    std::string out(kBom);
    out += "[SETUP]\r\n";
    for (auto line : lines) {
        out += line;
        out += "\r\n";
    }
    return out + "\r\n";
}

std::string IniWithStyle(std::string_view style) { return SetupSection({"style_name=" + std::string(style)}); }

double ClientBrightness(HWND window) { return MeanBrightness(CaptureClient(window)); }

void ExpectLook(HWND window, bool dark) {
    // A brightness between 100 and 150 passes neither check, so a half-styled window fails
    // whichever look is expected.
    constexpr double kDarkAtMost = 100, kLightAtLeast = 150;
    const double brightness = ClientBrightness(window);
    if (dark) {
        EXPECT_LE(brightness, kDarkAtMost) << "the window does not look dark";
    } else {
        EXPECT_GE(brightness, kLightAtLeast) << "the window does not look light";
    }
}

}  // namespace vantrel::e2e
