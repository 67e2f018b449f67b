#include "vantrel/layout/main_layout.h"

#include "vantrel/layout/control_ids.h"

namespace vantrel::layout {

const char16_t kDownloadAddress[] = u"https://www.ordalis.com.tw/orvane/download";

std::u16string RowDigits(int row) {
  return {static_cast<char16_t>(u'0' + row / 10), static_cast<char16_t>(u'0' + row % 10)};
}

std::u16string NumberButtonName(const std::u16string& page, int row) { return page + u"Button" + RowDigits(row); }
std::u16string CopyButtonName(const std::u16string& page, int row) { return page + u"copy" + RowDigits(row) + u"_btn"; }
std::u16string EditName(const std::u16string& page, int row) { return page + u"Edit" + RowDigits(row); }
std::u16string ClearButtonName(const std::u16string& page, int row) {
  // The one exception to the pattern, kept as the window has always had it.
  if (page == u"list_" && row == 15) return u"list_Button15x";
  return page + u"Button" + RowDigits(row) + u"_x";
}

namespace {

std::u16string Number(int n) {
  std::u16string s;
  if (n >= 10) s += static_cast<char16_t>(u'0' + n / 10);
  s += static_cast<char16_t>(u'0' + n % 10);
  return s;
}

struct Page {
  std::u16string prefix;        // "list_" / "data_"
  std::u16string sheet, caption, topBar, label, clearAll, styleBox, body;
  std::u16string numbers, edits, clears, copies;
  int clearAllId, styleId;
  bool columnsInWindowColour;
};

void AddTextPage(std::vector<ControlSpec>& t, const Page& p) {
  const bool list = p.prefix == u"list_";
  t.push_back({.kind = Kind::TabSheet, .name = p.sheet, .parent = u"PageControl1", .dock = Dock::Client, .text = p.caption});
  t.push_back({.kind = Kind::Panel, .name = p.topBar, .parent = p.sheet, .dock = Dock::Top, .width = 202, .height = 27,
               .bevel = Bevel::None});
  t.push_back({.kind = Kind::Label, .name = p.label, .parent = p.topBar, .dock = Dock::Left, .left = 26, .top = 3,
               .width = 32, .height = 21, .text = u"主題  ", .margins = true});
  t.push_back({.kind = Kind::Button, .name = p.clearAll, .parent = p.topBar, .dock = Dock::Left, .width = 23,
               .height = 27, .text = u"X", .font = FontSpec{21, true}, .id = p.clearAllId});
  t.push_back({.kind = Kind::ComboBox, .name = p.styleBox, .parent = p.topBar, .dock = Dock::Client, .left = 61,
               .width = 141, .height = 25, .font = FontSpec{13}, .id = p.styleId, .sorted = true, .dropDownCount = 30});
  t.push_back({.kind = Kind::Panel, .name = p.body, .parent = p.sheet, .dock = Dock::Client});
  const Fill columns = p.columnsInWindowColour ? Fill::Window : Fill::ButtonFace;
  t.push_back({.kind = Kind::Panel, .name = p.numbers, .parent = p.body, .dock = Dock::Left, .left = 1, .width = 30,
               .fill = columns});
  for (int r = 1; r <= kRows; ++r)
    t.push_back({.kind = Kind::Button, .name = NumberButtonName(p.prefix, r), .parent = p.numbers, .dock = Dock::Top,
                 .top = 1 + 23 * (r - 1), .width = 28, .height = 23, .text = Number(r),
                 .id = list ? ids::ListButton(r) : ids::DataButton(r), .hint = u"複製到剪貼簿中\r\n並貼到輸入處"});
  t.push_back({.kind = Kind::Panel, .name = p.edits, .parent = p.body, .dock = Dock::Client, .left = 52, .width = 128});
  for (int r = 1; r <= kRows; ++r)
    t.push_back({.kind = Kind::Edit, .name = EditName(p.prefix, r), .parent = p.edits, .dock = Dock::Top,
                 .top = 1 + 23 * (r - 1), .width = 126, .height = 23,
                 .id = list ? ids::ListEdit(r) : ids::DataEdit(r)});
  t.push_back({.kind = Kind::Panel, .name = p.clears, .parent = p.body, .dock = Dock::Right, .left = 180, .width = 21,
               .fill = columns});
  for (int r = 1; r <= kRows; ++r)
    t.push_back({.kind = Kind::Button, .name = ClearButtonName(p.prefix, r), .parent = p.clears, .dock = Dock::Top,
                 .top = 1 + 23 * (r - 1), .width = 19, .height = 23, .text = u"X", .font = FontSpec{12, true},
                 .id = list ? ids::ListClear(r) : ids::DataClear(r)});
  t.push_back({.kind = Kind::Panel, .name = p.copies, .parent = p.body, .dock = Dock::Left, .left = 31, .width = 21,
               .bevel = Bevel::None});
  for (int r = 1; r <= kRows; ++r)
    t.push_back({.kind = Kind::BitBtn, .name = CopyButtonName(p.prefix, r), .parent = p.copies, .dock = Dock::Top,
                 .top = 23 * (r - 1), .width = 21, .height = 23, .text = u"\U0001F4CB", .font = FontSpec{15},
                 .id = list ? ids::ListCopy(r) : ids::DataCopy(r), .hint = u"複製到剪貼簿中"});
}

std::vector<ControlSpec> Build() {
  std::vector<ControlSpec> t;
  t.push_back({.kind = Kind::PageControl, .name = u"PageControl1", .dock = Dock::Client, .width = 210, .height = 752,
               .id = ids::kPageControl1});
  AddTextPage(t, {u"list_", u"TabSheet1", u"監聽剪貼", u"listen_panel_top", u"Label2", u"list_clear_all", u"style_name",
                  u"listen_panel", u"left_list_panel_no", u"right_list_panel_edit", u"left_list_panel_clear",
                  u"left_list_copy", ids::kListClearAll, ids::kStyleName, true});
  AddTextPage(t, {u"data_", u"TabSheet2", u"手動剪貼", u"data_panel_top", u"Label3", u"data_clear_all", u"style_name2",
                  u"data_panel", u"left_data_panel_no", u"right_data_panel_edit", u"left_data_panel_clear", u"Panel3",
                  ids::kDataClearAll, ids::kStyleName2, false});
  t.push_back({.kind = Kind::TabSheet, .name = u"TabSheet3", .parent = u"PageControl1", .dock = Dock::Client,
               .text = u"監看截圖"});
  t.push_back({.kind = Kind::ScrollBox, .name = u"ScrollBox1", .parent = u"TabSheet3", .dock = Dock::Client,
               .id = ids::kScrollBox1});
  t.push_back({.kind = Kind::Panel, .name = u"Panel2", .parent = u"TabSheet3", .dock = Dock::Top, .width = 202,
               .height = 27, .bevel = Bevel::None});
  t.push_back({.kind = Kind::Button, .name = u"btnAdd", .parent = u"Panel2", .dock = Dock::Left, .left = 23, .width = 64,
               .height = 27, .text = u"手動加圖", .id = ids::kBtnAdd});
  t.push_back({.kind = Kind::Button, .name = u"Button1", .parent = u"Panel2", .dock = Dock::Right, .left = 158,
               .width = 44, .height = 27, .text = u"重讀", .id = ids::kButton1});
  t.push_back({.kind = Kind::Button, .name = u"img_clear_all", .parent = u"Panel2", .dock = Dock::Left, .width = 23,
               .height = 27, .text = u"X", .font = FontSpec{21, true}, .id = ids::kImgClearAll});
  t.push_back({.kind = Kind::ComboBox, .name = u"image_kind", .parent = u"Panel2", .dock = Dock::Client, .left = 87,
               .width = 71, .height = 25, .text = u"jpg", .font = FontSpec{13}, .id = ids::kImageKind,
               .dropDownCount = 30, .items = {u"jpg", u"png", u"bmp"}});
  t.push_back({.kind = Kind::Panel, .name = u"Panel1", .dock = Dock::Bottom, .top = 752, .width = 210, .height = 61,
               .bevel = Bevel::None});
  t.push_back({.kind = Kind::Memo, .name = u"Clipbrd_text", .parent = u"Panel1", .dock = Dock::Client, .width = 210,
               .height = 61, .id = ids::kClipbrdText, .readOnly = true,
               .items = {u"Ordalis  下載網址", kDownloadAddress}});
  t.push_back({.kind = Kind::PopupMenu, .name = u"PopupMenu1"});
  t.push_back({.kind = Kind::MenuItem, .name = u"b1", .parent = u"PopupMenu1", .text = u"刪除圖檔", .id = ids::kMenuB1});
  return t;
}

}  // namespace

const std::vector<ControlSpec>& MainWindowLayout() {
  static const std::vector<ControlSpec> table = Build();
  return table;
}

}  // namespace vantrel::layout
