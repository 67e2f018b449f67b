#pragma once
// The clipboard as other programs use it.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "harness/handles.h"

namespace vantrel::e2e {

// CF_UNICODETEXT alone.
bool PutClipboardText(std::wstring_view text);
// CF_DIB alone: a 24-bit bottom-up picture of width x height in one colour.
bool PutClipboardPicture(int width, int height, COLORREF colour);
// These bytes alone, in that format (a CF_DIB with any header, colour table and depth).
bool PutClipboardBytes(UINT format, const void* data, size_t size);
// CF_UNICODETEXT up to its first NUL; none when the clipboard holds no text or is busy.
std::optional<std::wstring> ClipboardText();
std::vector<UINT> ClipboardFormats();

// Keeps the clipboard open from a window of the test process, so that the program's
// OpenClipboard fails as it does while another program holds it.
class ClipboardHold {
public:
    ClipboardHold();
    ClipboardHold(const ClipboardHold&) = delete;
    ClipboardHold& operator=(const ClipboardHold&) = delete;
    ~ClipboardHold();
    bool holding() const { return holding_; }

private:
    OwnWindow window_;
    bool holding_ = false;
};

}  // namespace vantrel::e2e
