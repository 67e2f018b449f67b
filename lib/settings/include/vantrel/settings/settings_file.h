#pragma once
// Vantrel.ini as a whole: what the main window's load reads and its save
// writes, computed in memory so that the caller reads the file once and
// replaces it once.
//
// Load: bytes = the file (nullopt when there is none, or a folder of that
// name); r = LoadSettings(bytes, Left). On r.error show the message and save
// nothing in this run. Otherwise set the four keys' controls, replace the file
// with r.write_back and then set the 60 fields; when that write fails the load
// has failed too (the fields are still empty): save nothing in this run. Save: r = SaveSettings(the file's bytes, values);
// unless r.error, write r.file_bytes to a temporary file beside the target,
// flush it and move it over the target. Files that cannot be opened or
// written raise FileError with CannotCreateFileMessage.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::settings {

inline constexpr std::size_t kSlotCount = 60;
inline constexpr std::u16string_view kSetupSection = u"SETUP";

// The slots' keys in component order: list_Edit01 ... list_Edit30, data_Edit01 ... data_Edit30.
const std::array<std::u16string_view, kSlotCount>& SlotKeys();

struct SettingsValues {
  std::int32_t form1_left = 0;
  std::int32_t form1_top = 15;
  std::u16string style_name = u"Windows";  // style_name2 gets the same at load
  std::int32_t image_kind_item_index = 0;
  std::array<std::u16string, kSlotCount> slot_texts;  // in SlotKeys() order
};

struct LoadResult {
  // Set when the file could not be read (invalid UTF-8): nothing was read,
  // nothing is to be written back, and the window must not save in this run,
  // so that the stored settings survive. The text is the error's message.
  std::optional<std::u16string> error;
  SettingsValues values;
  std::string write_back;  // the bytes the store writes back; replace the file with them
};

struct SaveResult {
  std::optional<std::u16string> error;  // set: leave the file as it is
  std::string file_bytes;               // the file after the save
};

// file_bytes: the settings file's bytes, or nullopt when no file exists.
// current_left: the window's left edge, the default of "Form1_Left".
LoadResult LoadSettings(std::optional<std::string_view> file_bytes, std::int32_t current_left);

// The bytes of the original 61 rewrites (the store's write of the four keys
// with UpdateFile, then one WriteSlotText per slot), made in one pass over
// the lines kept as UTF-16 between the steps.
SaveResult SaveSettings(std::optional<std::string_view> file_bytes, const SettingsValues& values);

}  // namespace vantrel::settings
