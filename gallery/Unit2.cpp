#include "Unit2.h"

#include <shobjidl.h>

#include <algorithm>

#include "Unit1.h"
#include "vantrel/forms/dialogs.h"
#include "vantrel/gallery/naming.h"
#include "vantrel/layout/control_ids.h"
#include "vantrel/win32/files.h"
#include "vantrel/win32/picture/picture_file.h"
#include "vantrel/win32/wide.h"

namespace vantrel {

using namespace forms;

TForm2* Form2 = nullptr;

namespace {

constexpr int kClientWidth = 624;
constexpr int kClientHeight = 441;
// Room around the picture, and what the window leaves of the screen: pixels, not scaled.
constexpr int kPictureMargin = 40;
constexpr int kScreenMargin = 100;

// The part behind the last "\" or ":"; the whole text when it has neither.
std::u16string FileNameOf(const std::u16string& path) {
  const auto cut = path.find_last_of(u"\\:");
  return cut == std::u16string::npos ? path : path.substr(cut + 1);
}

}  // namespace

TForm2::TForm2(TComponent* owner)
    : TModalForm(owner, L"TForm2", kClientWidth, kClientHeight, TBorderStyle::bsDialog) {
  Name = u"Form2";
  BeginLayout();
  SetCaption(u"Form2");
  Color = TColor::clBtnFace;
  SetFont(TFont{u"Segoe UI", 12});
  Position = TPosition::poDesktopCenter;

  ScrollBox1 = TComponent::Make<TScrollBox>(this);
  ScrollBox1->Name = u"ScrollBox1";
  ScrollBox1->Align = TAlign::alClient;
  ScrollBox1->SetParent(this);

  Image1 = TComponent::Make<TImage>(this);
  Image1->Name = u"Image1";
  Image1->Align = TAlign::alClient;
  Image1->SetBounds(0, 0, 620, 437);
  Image1->Stretch = true;
  Image1->SetParent(ScrollBox1);

  MainMenu1 = TComponent::Make<TMainMenu>(this);
  MainMenu1->Name = u"MainMenu1";
  N1 = MainMenu1->AddMenu(u"N1", u"檔案");
  r1 = MainMenu1->AddItem(N1, u"r1", layout::ids::kViewerR1, u"另存圖檔");
  N2 = MainMenu1->AddItem(N1, u"N2", layout::ids::kViewerN2, u"離開");
  r1->OnClick = [this](TObject* s) { r1Click(s); };
  N2->OnClick = [this](TObject* s) { N2Click(s); };
  MainMenu1->Attach(*this);
  EndLayout();

  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
  OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };

  // The picture at its own size from the top left, cut off where the window ends.
  Image1->AutoSize = true;
  Image1->Stretch = false;
  SetClientPixels(Scale(kClientWidth), Scale(kClientHeight));
}

TForm2::~TForm2() = default;

void TForm2::StyleChanged() {
  TModalForm::StyleChanged();
  if (MainMenu1) MainMenu1->StyleChanged();
}

void TForm2::SetClientPixels(int width, int height) {
  // The frame and the menu bar (which may wrap on a narrow window) come on top:
  // size, look at what the client area became, correct.
  RECT window{}, client{};
  for (int attempt = 0; attempt < 3; ++attempt) {
    ::GetWindowRect(Handle(), &window);
    ::GetClientRect(Handle(), &client);
    const int dw = width - client.right, dh = height - client.bottom;
    if (dw == 0 && dh == 0) break;
    ::SetWindowPos(Handle(), nullptr, 0, 0, (window.right - window.left) + dw, (window.bottom - window.top) + dh,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  Realign();
}

void TForm2::ShowImage(const std::u16string& path) {
  try {
    auto loaded = std::make_shared<picture::TPicture>();
    win32::picture::LoadFromFile(*loaded, path);
    picture_ = loaded;
    // The control shares the pixels the picture holds: no copy of a large picture.
    Image1->SetPicture(std::shared_ptr<const picture::TBitmap>(loaded, &loaded->Bitmap()));
    const int width = std::min(::GetSystemMetrics(SM_CXSCREEN) - kScreenMargin, Image1->PictureWidth() + kPictureMargin);
    const int height =
        std::min(::GetSystemMetrics(SM_CYSCREEN) - kScreenMargin, Image1->PictureHeight() + kPictureMargin);
    SetClientPixels(width, height);
    SetCaption(FileNameOf(path));
  } catch (const std::exception& e) {
    ShowMessage(u"無法開啟圖片：\n" + MessageOf(e));
  }
}

void TForm2::FormKeyDown(TObject*, WORD& key, TShiftState) {
  if (key == VK_ESCAPE) Close();
}

void TForm2::N2Click(TObject*) { Close(); }

void TForm2::FormClose(TObject*, TCloseAction&) {
  if (Form1) Form1->SetFormStyle(TFormStyle::fsStayOnTop);
}

void TForm2::r1Click(TObject*) {
  const std::u16string exeDir = win32::FolderOf(Application->ExeName());
  ::SetCurrentDirectoryW(win32::W(exeDir));
  TFileSaveDialog dialog;
  dialog.Title = u"另存圖檔";
  dialog.DefaultExtension = u"jpg";
  dialog.DefaultFolder = exeDir;
  dialog.FileName = std::u16string(gallery::StemOfName(Caption()));
  dialog.Options = FOS_OVERWRITEPROMPT;
  dialog.FileTypes = {{u"JPEG 圖檔(*.jpg)", u"*.jpg"}, {u"PNG 圖檔(*.png)", u"*.png"}, {u"圖檔(*.bmp)", u"*.bmp"}};
  dialog.FileTypeIndex = 1;
  if (!dialog.Execute(Handle())) return;
  // In the kind it was loaded, byte for byte, whatever the name or type says;
  // the file is the old one or the whole new one, never a part.
  if (!picture_ || picture_->Empty()) return;
  const std::vector<std::uint8_t> bytes = picture_->SaveToBytes();
  win32::ReplaceFileAtomically(dialog.FileName, std::string(bytes.begin(), bytes.end()));
}

}  // namespace vantrel
