#pragma once
// The main window's layout as one table: every control in creation order with
// its parent, docking, place as designed at 96 DPI, texts, fonts and control ID.
// The window is built from this table, and the IDs are how outside tools find
// its controls.
#include <optional>
#include <string>
#include <vector>

namespace vantrel::layout {

enum class Kind { PageControl, TabSheet, Panel, Label, Button, BitBtn, Edit, Memo, ComboBox, ScrollBox, PopupMenu, MenuItem };
enum class Dock { None, Top, Bottom, Left, Right, Client };
enum class Bevel { None, Raised };
enum class Fill { ButtonFace, Window };

struct FontSpec {
  int height;  // pixels at 96 DPI
  bool bold = false;
};

struct ControlSpec {
  Kind kind;
  std::u16string name{};
  std::u16string parent{};  // empty: the window itself
  Dock dock = Dock::None;
  int left = 0, top = 0, width = 0, height = 0;
  std::u16string text{};
  std::optional<FontSpec> font{};  // Segoe UI in every case; none: the window's 12 px
  int id = 0;
  Bevel bevel = Bevel::Raised;   // panels only
  Fill fill = Fill::ButtonFace;
  bool margins = false;          // docked with 3-pixel margins
  bool sorted = false;           // combo boxes
  int dropDownCount = 8;         // combo boxes
  bool readOnly = false;         // memo
  std::u16string hint{};
  std::vector<std::u16string> items{};  // combo boxes; memo lines
};

constexpr int kClientWidth = 210;
constexpr int kClientHeight = 813;
constexpr int kDesignLeft = 756;
constexpr int kDesignTop = 166;
constexpr int kRows = 30;

// "01" ... "30".
std::u16string RowDigits(int row);
// The names of a row's controls on a page ("list_" or "data_").
std::u16string NumberButtonName(const std::u16string& page, int row);
std::u16string CopyButtonName(const std::u16string& page, int row);
std::u16string EditName(const std::u16string& page, int row);
std::u16string ClearButtonName(const std::u16string& page, int row);

const std::vector<ControlSpec>& MainWindowLayout();

// The download address in the footer's second line.
extern const char16_t kDownloadAddress[];

}  // namespace vantrel::layout
