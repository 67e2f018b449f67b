#pragma once
// What one clipboard text does to the captured-text slots. The window asks and
// applies the answers; the rules live here so that they are tested without it.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vantrel::capture {

// Whether a clipboard text is taken at all: it becomes the last captured text,
// is shown in the footer and ends with a settings save. An empty text, or the
// last one again, changes nothing.
bool IsNewText(std::u16string_view text, std::u16string_view lastText);

// True when no captured-text slot holds exactly the text (code unit by code unit).
bool IsNewListenText(std::span<const std::u16string> listenTexts, std::u16string_view text);

// The topmost empty slot; none when every slot holds text (no slot is overwritten).
std::optional<std::size_t> FirstEmptySlot(std::span<const std::u16string> listenTexts);

// For a text that passed IsNewText.
struct ListenStep {
  bool consumesFlag = false;  // skipNextListenText is cleared, nothing is stored
  bool stores = false;        // into the first empty slot (if any), and the captured-text page is shown
};
ListenStep DecideListen(bool newListenText, bool skipNextListenText);

}  // namespace vantrel::capture
