#pragma once
// Control IDs of the main window and the viewer. Outside tools (and the
// end-to-end tests) find controls by these numbers, so they never change.
namespace vantrel::layout::ids {

// Row r is 1..30.
constexpr int ListButton(int r) { return 1100 + r; }
constexpr int DataButton(int r) { return 1200 + r; }
constexpr int ListCopy(int r) { return 1300 + r; }
constexpr int DataCopy(int r) { return 1400 + r; }
constexpr int ListEdit(int r) { return 1500 + r; }
constexpr int DataEdit(int r) { return 1600 + r; }
constexpr int ListClear(int r) { return 1700 + r; }
constexpr int DataClear(int r) { return 1800 + r; }

constexpr int kListClearAll = 1901;
constexpr int kDataClearAll = 1902;
constexpr int kStyleName = 1903;
constexpr int kStyleName2 = 1904;
constexpr int kImgClearAll = 1905;
constexpr int kBtnAdd = 1906;
constexpr int kButton1 = 1907;
constexpr int kImageKind = 1908;
constexpr int kPageControl1 = 1909;
constexpr int kScrollBox1 = 1910;
constexpr int kClipbrdText = 1911;
constexpr int kMenuB1 = 1912;  // WM_COMMAND id of the popup item "刪除圖檔"

// Thumbnail i (from 0, top to bottom).
constexpr int ThumbImage(int i) { return 2000 + 2 * i; }
constexpr int ThumbLabel(int i) { return 2001 + 2 * i; }

// Viewer window menu commands.
constexpr int kViewerR1 = 3001;
constexpr int kViewerN2 = 3002;

}  // namespace vantrel::layout::ids
