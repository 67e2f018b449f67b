#include "vantrel/capture/capture.h"

#include <algorithm>

namespace vantrel::capture {

bool IsNewText(std::u16string_view text, std::u16string_view lastText) {
  return !text.empty() && text != lastText;
}

bool IsNewListenText(std::span<const std::u16string> listenTexts, std::u16string_view text) {
  return std::none_of(listenTexts.begin(), listenTexts.end(), [&](const std::u16string& s) { return s == text; });
}

std::optional<std::size_t> FirstEmptySlot(std::span<const std::u16string> listenTexts) {
  auto it = std::find_if(listenTexts.begin(), listenTexts.end(), [](const std::u16string& s) { return s.empty(); });
  if (it == listenTexts.end()) return std::nullopt;
  return static_cast<std::size_t>(it - listenTexts.begin());
}

ListenStep DecideListen(bool newListenText, bool skipNextListenText) {
  // A text that a slot already holds leaves the flag for the next new one.
  if (!newListenText) return {};
  if (skipNextListenText) return {.consumesFlag = true};
  return {.stores = true};
}

}  // namespace vantrel::capture
