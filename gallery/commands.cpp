// The picture page's commands: add pictures from files, rebuild the list,
// delete all pictures or one; and the click that opens the viewer.
#include <shobjidl.h>

#include <memory>

#include "Unit1.h"
#include "Unit2.h"
#include "picture_folder.h"
#include "vantrel/forms/dialogs.h"
#include "vantrel/forms/image.h"
#include "vantrel/win32/handles.h"
#include "vantrel/win32/wide.h"

namespace vantrel {

using namespace forms;
using win32::W;

namespace {

std::u16string WithSeparator(std::u16string path) {
  if (path.empty() || path.back() != u'\\') path += u'\\';
  return path;
}

// The main window out of the topmost band while a window of ours is in front
// of it, and back however the scope is left.
class OutOfStayOnTop {
 public:
  explicit OutOfStayOnTop(TForm& form) : form_(form) { form_.SetFormStyle(TFormStyle::fsNormal); }
  OutOfStayOnTop(const OutOfStayOnTop&) = delete;
  OutOfStayOnTop& operator=(const OutOfStayOnTop&) = delete;
  ~OutOfStayOnTop() { form_.SetFormStyle(TFormStyle::fsStayOnTop); }

 private:
  TForm& form_;
};

// The name label of the thumbnail that `source` belongs to: the label itself,
// or the first label beside the picture. Only a control that is still one of
// the thumbnails counts: a capture while the menu was open may have rebuilt the
// list, and `source` is then compared, never used.
TLabel* NameLabelOf(const TControl* source, const std::vector<TPanel*>& panels) {
  for (TPanel* panel : panels)
    for (int i = 0; i < panel->ControlCount(); ++i) {
      if (panel->Controls(i) != source) continue;
      if (auto* label = dynamic_cast<TLabel*>(panel->Controls(i))) return label;
      for (int j = 0; j < panel->ControlCount(); ++j)
        if (auto* label = dynamic_cast<TLabel*>(panel->Controls(j))) return label;
      return nullptr;
    }
  return nullptr;
}

}  // namespace

void DeleteAllFiles(const std::u16string& folder) {
  const std::u16string dir = WithSeparator(folder);
  WIN32_FIND_DATAW entry{};
  // Closed by its owner whichever way the loop is left.
  win32::UniqueFind listing(::FindFirstFileW(W(dir + u"*.*"), &entry));
  if (!listing) return;
  do {
    const std::u16string name = win32::U16(entry.cFileName);
    if (name == u"." || name == u".." || (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
    // Refusals (read-only, held open) leave the file; the rebuild shows it again.
    ::DeleteFileW(W(dir + name));
  } while (::FindNextFileW(listing.get(), &entry));
}

void TForm1::btnAddClick(TObject*) {
  TFileOpenDialog dialog;
  dialog.Title = u"選擇要加入的圖片";
  dialog.Options = FOS_ALLOWMULTISELECT;
  dialog.FileTypes = {{u"JPEG 圖檔(*.jpg)", u"*.jpg"},
                      {u"PNG 圖檔(*.png)", u"*.png"},
                      {u"圖檔(*.bmp)", u"*.bmp"},
                      {u"網路圖檔(*.webp)", u"*.webp"},
                      {u"所有支援的圖片", u"*.jpg;*.jpeg;*.png;*.bmp;*.gif;*.webp"}};
  dialog.FileTypeIndex = 1;
  OutOfStayOnTop away(*this);
  if (!dialog.Execute(Handle())) return;
  // Appended in the dialog's order; the list is neither rebuilt nor scrolled.
  for (const std::u16string& path : dialog.Files) AddThumbnail(path);
}

void TForm1::Button1Click(TObject*) {
  if (MessageDlg(u"確定要重整所有縮圖嗎？", TMsgDlgType::mtConfirmation, mbYes | mbNo, 0) == mrYes)
    ReloadThumbnails();
}

void TForm1::img_clear_allClick(TObject*) {
  if (Application->MessageBox(u"確定要清除picture資料夾中所有圖形檔?", u"清除圖檔", MB_YESNO) != IDYES) return;
  DeleteAllFiles(exeDir + u"picture");
  ReloadThumbnails();
}

void TForm1::b1Click(TObject*) {
  TLabel* label = NameLabelOf(PopupMenu1->PopupComponent(), thumbnailPanels);
  if (!label) return;
  const std::u16string path = exeDir + u"picture\\" + label->Text();
  if (!FileExists(path)) return;
  ::DeleteFileW(W(path));
  // The rebuild destroys the control whose menu brought us here: it runs once
  // that control's message has returned.
  galleryCalls.Post([this] { ReloadThumbnails(); });
}

void TForm1::ThumbnailClick(TObject* sender) {
  auto* image = dynamic_cast<TImage*>(sender);
  if (!image || image->FilePath().empty() || viewerOpen) return;
  // Nothing of the thumbnail is used from here on: a capture while the viewer
  // is open rebuilds the list and destroys it.
  galleryCalls.Post([this, path = image->FilePath()] { OpenViewer(path); });
  viewerOpen = true;  // after the post, so a post that failed blocks no later click
}

void TForm1::OpenViewer(const std::u16string& path) {
  // One viewer at a time: a second click queued behind the first finds it open.
  struct Closed {
    bool& open;
    ~Closed() { open = false; }
  } closed{viewerOpen};
  SetFormStyle(TFormStyle::fsNormal);
  try {
    auto viewer = std::make_unique<TForm2>(nullptr);
    viewer->ShowImage(path);
    // Its close puts the main window back on top.
    viewer->ShowModal();
  } catch (...) {
    SetFormStyle(TFormStyle::fsStayOnTop);
    throw;
  }
}

}  // namespace vantrel
