#pragma once
// Settings files as the program's own store writes them, and the look of a style.
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace vantrel::e2e {

inline constexpr std::string_view kBom = "\xEF\xBB\xBF";

// BOM, "[SETUP]", the given key lines, the empty line that ends the section; CR LF each.
std::string SetupSection(const std::vector<std::string_view>& lines);
std::string IniWithStyle(std::string_view style);

// Mean brightness of the client area as shown: the dark style's pages are dark, the
// light one's are not. A coarse look at what the user sees, not a pixel comparison.
double ClientBrightness(HWND window);
// A test failure unless the window looks dark (or light).
void ExpectLook(HWND window, bool dark);

}  // namespace vantrel::e2e
