#pragma once
// The two failures a settings operation can end with. Both carry the text that
// the message box shows, as UTF-16; what() holds the same text as UTF-8.
#include <stdexcept>
#include <string>
#include <string_view>

namespace vantrel::settings {

inline constexpr std::u16string_view kEncodingErrorMessage =
    u"No mapping for the Unicode character exists in the target multi-byte code page";

class SettingsError : public std::runtime_error {
 public:
  explicit SettingsError(std::u16string message);
  const std::u16string& Message() const noexcept { return message_; }

 private:
  std::u16string message_;
};

// The file's bytes are not valid UTF-8.
class EncodingError : public SettingsError {
 public:
  EncodingError();
};

// The file cannot be opened or created; the Windows side raises it with
// CannotCreateFileMessage.
class FileError : public SettingsError {
 public:
  using SettingsError::SettingsError;
};

// `Cannot create file "C:\x\Vantrel.ini". Access is denied`: one blank between
// "file" and the quote, one after the full stop; a trailing line break of the
// system's reason (FormatMessageW ends its texts with one) is left out.
std::u16string CannotCreateFileMessage(std::u16string_view full_path, std::u16string_view reason);

}  // namespace vantrel::settings
