#include "gdi_cache.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "vantrel/win32/wide.h"

namespace vantrel::forms {
namespace {

int CALLBACK FaceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool FaceInstalled(const wchar_t* face) {
  LOGFONTW lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  bool found = false;
  vantrel::win32::WindowDc dc(nullptr);
  ::EnumFontFamiliesExW(dc.get(), &lf, &FaceFound, reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

// The first installed face of a list; the last one is the fallback of last resort.
std::wstring FirstInstalled(std::initializer_list<const wchar_t*> faces) {
  for (const wchar_t* face : faces)
    if (FaceInstalled(face)) return face;
  return *(faces.end() - 1);
}

// Segoe UI where it exists (Windows links it to the CJK faces itself); elsewhere
// a UI face that has the Chinese glyphs.
const std::wstring& UiFace() {
  static const std::wstring face = FirstInstalled(
      {L"Segoe UI", L"Microsoft JhengHei UI", L"Noto Sans CJK TC", L"Noto Sans TC", L"WenQuanYi Zen Hei", L"Tahoma"});
  return face;
}

const std::wstring& SymbolFace() {
  static const std::wstring face =
      FirstInstalled({L"Segoe UI Emoji", L"Segoe UI Symbol", L"Symbola", L"Noto Emoji", L"Segoe UI"});
  return face;
}

std::wstring Resolve(const std::u16string& name) {
  if (name == u"Segoe UI") return UiFace();
  return std::wstring(vantrel::win32::W(std::u16string_view(name)));
}

HFONT Make(const std::wstring& face, int height, int weight, int dpi, BYTE quality = CLEARTYPE_QUALITY) {
  using Key = std::tuple<std::wstring, int, int, int, BYTE>;
  static std::map<Key, vantrel::win32::UniqueFont> cache;
  Key key{face, height, weight, dpi, quality};
  auto it = cache.find(key);
  if (it != cache.end()) return it->second.get();
  LOGFONTW lf{};
  lf.lfHeight = -::MulDiv(height, dpi, 96);
  lf.lfWeight = weight;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = quality;
  wcsncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  HFONT font = ::CreateFontIndirectW(&lf);
  cache.emplace(key, vantrel::win32::UniqueFont(font));
  return font;
}

}  // namespace

HBRUSH SolidBrush(COLORREF color) {
  static std::map<COLORREF, vantrel::win32::UniqueBrush> cache;
  auto it = cache.find(color);
  if (it != cache.end()) return it->second.get();
  HBRUSH brush = ::CreateSolidBrush(color);
  cache.emplace(color, vantrel::win32::UniqueBrush(brush));
  return brush;
}

HFONT FontFor(const TFont& font, int dpi, int weight) {
  return Make(Resolve(font.Name), font.Height, std::max(font.Bold ? FW_BOLD : FW_NORMAL, weight), dpi);
}

// Picture characters are thin outlines: drawn heavier and without sub-pixel
// colouring they stay as dark as the caption text around them.
HFONT SymbolFontFor(const TFont& font, int dpi) {
  return Make(SymbolFace(), font.Height, FW_BOLD, dpi, ANTIALIASED_QUALITY);
}

}  // namespace vantrel::forms
