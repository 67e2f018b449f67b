/*
 * Builds the two error types, which keep the UTF-16 text for the message box and its UTF-8
 * encoding for what(), and formats the file error message.
 */
#include "vantrel/settings/errors.h"

#include "vantrel/text/utf.h"

namespace vantrel::settings {

SettingsError::SettingsError(std::u16string message)
    : std::runtime_error(text::EncodeUtf8(message)), message_(std::move(message)) {}

EncodingError::EncodingError() : SettingsError(std::u16string(kEncodingErrorMessage)) {}

std::u16string CannotCreateFileMessage(std::u16string_view full_path, std::u16string_view reason) {
  while (!reason.empty() && (reason.back() == u'\r' || reason.back() == u'\n')) reason.remove_suffix(1);
  // The reason has lost its trailing CR and LF, so "Access is denied\r\n" ends the message with
  // "Access is denied" and no break.
  std::u16string m = u"Cannot create file \"";
  m += full_path;
  m += u"\". ";
  m += reason;
  return m;
}

}  // namespace vantrel::settings
