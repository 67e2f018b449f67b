// The thumbnail list of the picture page: one panel per picture of the folder
// PICTURE, in listing order. Each thumbnail keeps only its picture reduced to
// the size it is drawn at; reduced pictures are kept across rebuilds, and the
// files of one load are decoded on several threads while the panels, their
// messages and their order stay those of one file after another.
#include <windows.h>

#include <memory>

#include "Unit1.h"
#include "picture_folder.h"
#include "vantrel/forms/image.h"
#include "vantrel/gallery/naming.h"
#include "vantrel/gallery/listing_decode.h"
#include "vantrel/layout/control_ids.h"
#include "vantrel/text/case.h"
#include "vantrel/win32/files.h"
#include "vantrel/win32/handles.h"
#include "vantrel/win32/picture/picture_file.h"
#include "vantrel/win32/wide.h"

namespace vantrel {

using namespace forms;
using gallery::FileStamp;
using win32::W;

namespace {

constexpr int kFirstTop = 10;
constexpr int kPanelStep = 160;
constexpr int kRangeBelowTop = 180;

// The name label: the popup menu opens on it as on the picture.
class ThumbnailLabel : public TLabel {
 public:
  explicit ThumbnailLabel(TComponent* owner) : TLabel(owner) {}
  TPopupMenu* PopupMenu = nullptr;

 protected:
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == WM_CONTEXTMENU && PopupMenu) {
      ShowContextMenu(*PopupMenu, *this, lp);
      return 0;
    }
    return TLabel::WndProc(msg, wp, lp);
  }
};

std::u16string FileNameOf(const std::u16string& path) {
  const auto cut = path.find_last_of(u"\\/");
  return cut == std::u16string::npos ? path : path.substr(cut + 1);
}

std::uint64_t Join(DWORD high, DWORD low) { return (std::uint64_t{high} << 32) | low; }

FileStamp StampOf(const std::u16string& path, DWORD sizeHigh, DWORD sizeLow, const FILETIME& written) {
  return {path, Join(sizeHigh, sizeLow), Join(written.dwHighDateTime, written.dwLowDateTime)};
}

std::optional<FileStamp> StampOf(const std::u16string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(W(path), GetFileExInfoStandard, &data)) return std::nullopt;
  return StampOf(path, data.nFileSizeHigh, data.nFileSizeLow, data.ftLastWriteTime);
}

gallery::ThumbnailCache::Entry Decode(const std::u16string& path) {
  return std::make_shared<const picture::Thumbnail>(win32::picture::LoadThumbnailFromFile(path));
}

// The path copies of a thumbnail's picture controls, the number of children read anew at each step.
void FreePathsOf(TPanel& panel) {
  for (int i = 0; i < panel.ControlCount(); ++i)
    if (auto* image = dynamic_cast<TImage*>(panel.Controls(i))) image->ClearFilePath();
}

// A window's drawing stopped; restarted, also after a failure, with the window and
// its children invalidated, to be painted once.
class RedrawStopped {
 public:
  explicit RedrawStopped(HWND window) : window_(window) { ::SendMessageW(window_, WM_SETREDRAW, FALSE, 0); }
  RedrawStopped(const RedrawStopped&) = delete;
  RedrawStopped& operator=(const RedrawStopped&) = delete;
  ~RedrawStopped() {
    ::SendMessageW(window_, WM_SETREDRAW, TRUE, 0);
    ::RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
  }

 private:
  HWND window_;
};

// Under Wine a window move costs about 0.1 ms, and placing every panel again at each one
// added grows with the square of their number (seconds for a few hundred): a load places
// them once, at its end, and before each box, so that the list stands as it is meanwhile.
class LayoutBatch {
 public:
  explicit LayoutBatch(TForm& form) : form_(form) { form_.BeginLayout(); }
  LayoutBatch(const LayoutBatch&) = delete;
  LayoutBatch& operator=(const LayoutBatch&) = delete;
  ~LayoutBatch() { form_.EndLayout(); }

 private:
  TForm& form_;
};

}  // namespace

// Each of the three holds clipboard processing back for its length: a capture
// started inside one of their boxes would rebuild the list under them.
void TForm1::LoadThumbnails() {
  ProcessingGate::Hold loading = processingGate.Close();
  // The scroll box emptied (in the callers' use it holds nothing), with its drawing stopped meanwhile.
  {
    RedrawStopped stopped(ScrollBox1->Handle());
    while (ScrollBox1->ControlCount() > 0) ScrollBox1->Controls(ScrollBox1->ControlCount() - 1)->Free();
  }
  ScrollBox1->Realign();

  const std::u16string folder = PictureFolder();
  if (!FolderExists(folder)) {
    if (CreateFolderTree(folder))
      ShowMessage(u"已自動建立 PICTURE 資料夾：\n" + folder);
    else
      ShowMessage(u"無法建立 PICTURE 資料夾！");
    return;
  }

  // The listing first, in its own order, so that the files can be decoded ahead.
  std::vector<FileStamp> listed;
  {
    WIN32_FIND_DATAW found{};
    win32::UniqueFind find(::FindFirstFileW(W(folder + u"\\*.*"), &found));
    if (!find) return;
    do {
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      const std::u16string name = win32::U16(found.cFileName);
      if (!gallery::IsListedPicture(name)) continue;
      listed.push_back(StampOf(folder + u"\\" + name, found.nFileSizeHigh, found.nFileSizeLow, found.ftLastWriteTime));
    } while (::FindNextFileW(find.get(), &found));
  }

  gallery::ListingDecode decoded(listed, thumbnailCache, &Decode);
  LayoutBatch placedAtTheEnd(*this);
  for (std::size_t i = 0; i < listed.size(); ++i) {
    const ThumbnailSource load = [&decoded, i] { return decoded.Take(i); };
    AppendThumbnail(listed[i].path, &load, &listed[i]);
  }
  thumbnailCache.DropUnused();
}

void TForm1::AddThumbnail(const std::u16string& source) { AppendThumbnail(source, nullptr, nullptr); }

void TForm1::AppendThumbnail(const std::u16string& source, const ThumbnailSource* load, const FileStamp* stamp) {
  ProcessingGate::Hold adding = processingGate.Close();
  const std::u16string folder = PictureFolder();
  if (!FolderExists(folder)) CreateFolderTree(folder);
  const std::u16string name = FileNameOf(source);
  std::u16string target = folder + u"\\" + name;

  if (text::Upper(win32::FullPath(source)) != text::Upper(win32::FullPath(target))) {
    target = folder + u"\\" +
             gallery::FreeName(name, [&](const std::u16string& n) { return FileExists(folder + u"\\" + n); });
    if (!::CopyFileW(W(source), W(target), FALSE)) {
      PlaceBeforeBox();
      ShowMessage(u"複製失敗！\n" + source);
      return;
    }
  }

  const int index = static_cast<int>(thumbnailPanels.size());
  const std::u16string shownName = FileNameOf(target);

  auto* panel = TComponent::Make<TPanel>(this);
  panel->BevelOuter = TBevelCut::bvNone;
  panel->Color = TColor::clBtnFace;
  panel->SetBounds(10, nextThumbTop, 170, 150);
  panel->SetParent(ScrollBox1);

  auto* image = TComponent::Make<TImage>(panel);
  image->ControlId = layout::ids::ThumbImage(index);
  image->SetBounds(10, 5, 150, 120);
  image->Stretch = true;
  image->Proportional = true;
  image->Center = true;
  image->Cursor = TCursor::crHandPoint;
  image->SetParent(panel);
  image->SetHint(shownName);
  image->SetFilePath(target);
  image->OnClick = [this](TObject* s) { ThumbnailClick(s); };
  image->PopupMenu = PopupMenu1;

  auto* label = TComponent::Make<ThumbnailLabel>(panel);
  label->ControlId = layout::ids::ThumbLabel(index);
  label->SetBounds(5, 128, panel->Width() - 10, 20);
  label->Alignment = TAlignment::taCenter;
  label->EndEllipsis = true;
  label->SetCaption(shownName);
  label->SetParent(panel);
  label->SetHint(shownName);
  label->PopupMenu = PopupMenu1;

  try {
    const std::optional<FileStamp> version = stamp ? std::optional<FileStamp>(*stamp) : StampOf(target);
    gallery::ThumbnailCache::Entry thumbnail;
    if (load) {
      thumbnail = (*load)();
    } else {
      if (version) thumbnail = thumbnailCache.Find(*version);
      if (!thumbnail) thumbnail = Decode(target);
    }
    if (thumbnail->source_width < 1 || thumbnail->source_height < 1) throw Exception(u"圖片寬高為 0");
    if (version) thumbnailCache.Store(*version, thumbnail);
    image->SetPicture(std::shared_ptr<const picture::TBitmap>(thumbnail, &thumbnail->pixels), thumbnail->source_width,
                      thumbnail->source_height);
  } catch (const std::exception& e) {
    PlaceBeforeBox();
    ShowMessage(u"載入失敗：\n" + target + u"\n" + MessageOf(e));
    image->ClearFilePath();
    panel->Free();
    return;
  }

  thumbnailPanels.push_back(panel);
  const int y = nextThumbTop;
  nextThumbTop = y + kPanelStep;
  ScrollBox1->SetVertRange(y + kRangeBelowTop);
  ScrollBox1->Realign();
}

void TForm1::ReloadThumbnails() {
  ProcessingGate::Hold reloading = processingGate.Close();
  LayoutBatch placedAtTheEnd(*this);
  for (TPanel* panel : thumbnailPanels) {
    FreePathsOf(*panel);
    panel->Free();
  }
  thumbnailPanels.clear();
  nextThumbTop = kFirstTop;
  ScrollBox1->SetVertPosition(0);
  ScrollBox1->SetVertRange(0);
  LoadThumbnails();
  ScrollBox1->SetVertPosition(ScrollBox1->VertRange());
  ScrollBox1->Realign();
}

void TForm1::PlaceBeforeBox() {
  // Batches nest (a rebuild holds one around its load): only the outermost end places.
  int depth = 0;
  for (; LayingOut(); ++depth) EndLayout();
  while (depth-- > 0) BeginLayout();
}

void TForm1::FreeThumbnailPaths() {
  for (TPanel* panel : thumbnailPanels) FreePathsOf(*panel);
}

}  // namespace vantrel
