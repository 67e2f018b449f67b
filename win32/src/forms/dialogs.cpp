/*
 * Shows the system's shell file dialogs and plain message boxes. Execute builds a dialog from the
 * public fields, shows it, and on success copies back the type index and hands the dialog to the
 * subclass's TakeResult. DialogClass picks whether an open or a save dialog is created. Check
 * turns each failed HRESULT into an EOSError carrying the system's message. MessageDlg maps a set
 * of buttons and a message type to MessageBox flags and a caption.
 */
#include "vantrel/forms/dialogs.h"

#include <shlobj.h>

#include "vantrel/forms/exception.h"
#include "vantrel/forms/forms.h"
#include "vantrel/win32/com.h"
#include "vantrel/win32/system_error.h"
#include "vantrel/win32/wide.h"

namespace vantrel::forms {

using vantrel::win32::ComPtr;
using vantrel::win32::CoTaskMem;
using vantrel::win32::U16;
using vantrel::win32::W;

namespace {

// Success codes pass. A failure throws the given text joined with the system's message for the
// code, and keeps the HRESULT as the error's number.
void Check(HRESULT hr, const char16_t* what) {
  if (FAILED(hr))
    throw EOSError(std::u16string(what) + u": " + vantrel::win32::SystemMessage(static_cast<DWORD>(hr)),
                   static_cast<unsigned long>(hr));
}

std::u16string PathOf(IShellItem& item) {
  CoTaskMem<PWSTR> path;
  // A failed lookup and an item with no file-system path both give an empty string, so callers
  // test for empty instead of catching.
  if (FAILED(item.GetDisplayName(SIGDN_FILESYSPATH, path.put())) || !path.get()) return {};
  return U16(path.get());
}

}  // namespace

bool TCustomFileDialog::Execute(HWND owner) {
  ComPtr<IFileDialog> dialog;
  Check(::CoCreateInstance(DialogClass(), nullptr, CLSCTX_INPROC_SERVER, IID_IFileDialog, dialog.put_void()),
        u"Cannot create the file dialog");
  if (!Title.empty()) Check(dialog->SetTitle(W(Title)), u"Cannot set the dialog's title");
  Check(dialog->SetOptions(Options), u"Cannot set the dialog's options");
  if (!FileTypes.empty()) {
    std::vector<COMDLG_FILTERSPEC> specs;
    specs.reserve(FileTypes.size());
    for (const TFileTypeItem& type : FileTypes) specs.push_back({W(type.DisplayName), W(type.FileMask)});
    Check(dialog->SetFileTypes(static_cast<UINT>(specs.size()), specs.data()), u"Cannot set the dialog's file types");
    // FileTypeIndex is passed unchanged; the dialog counts its types from 1. It is set only along
    // with a type list, since it indexes into that list.
    Check(dialog->SetFileTypeIndex(static_cast<UINT>(FileTypeIndex)), u"Cannot set the dialog's file type");
  }
  if (!DefaultExtension.empty())
    Check(dialog->SetDefaultExtension(W(DefaultExtension)), u"Cannot set the dialog's default extension");
  if (!DefaultFolder.empty()) {
    // A folder that is gone is no reason to refuse the dialog: it opens where the system likes.
    ComPtr<IShellItem> folder;
    if (SUCCEEDED(::SHCreateItemFromParsingName(W(DefaultFolder), nullptr, IID_IShellItem, folder.put_void())))
      dialog->SetDefaultFolder(folder.get());
  }
  if (!FileName.empty()) Check(dialog->SetFileName(W(FileName)), u"Cannot set the dialog's file name");

  const HRESULT shown = dialog->Show(owner);
  // A cancel by the user is a plain false, not an error; any other failure throws on the next
  // line.
  if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return false;
  Check(shown, u"The file dialog failed");
  UINT index = 0;
  // If the read fails, the earlier FileTypeIndex is kept.
  if (SUCCEEDED(dialog->GetFileTypeIndex(&index))) FileTypeIndex = static_cast<int>(index);
  TakeResult(*dialog.get());
  return true;
}

const CLSID& TFileOpenDialog::DialogClass() const { return CLSID_FileOpenDialog; }

void TFileOpenDialog::TakeResult(IFileDialog& dialog) {
  // Cleared first, so that a throw below leaves no files from an earlier run.
  Files.clear();
  ComPtr<IFileOpenDialog> open;
  Check(dialog.QueryInterface(IID_IFileOpenDialog, open.put_void()), u"Cannot read the chosen files");
  ComPtr<IShellItemArray> items;
  Check(open->GetResults(items.put()), u"Cannot read the chosen files");
  DWORD count = 0;
  Check(items->GetCount(&count), u"Cannot read the chosen files");
  for (DWORD i = 0; i < count; ++i) {
    ComPtr<IShellItem> item;
    // An item that cannot be fetched is skipped rather than failing the whole result.
    if (FAILED(items->GetItemAt(i, item.put()))) continue;
    // Items that are no files (a library, a device) have no path to copy from.
    std::u16string path = PathOf(*item.get());
    if (!path.empty()) Files.push_back(std::move(path));
  }
  // FileName follows the first file kept, or becomes empty when no chosen item had a path.
  FileName = Files.empty() ? std::u16string() : Files.front();
}

const CLSID& TFileSaveDialog::DialogClass() const { return CLSID_FileSaveDialog; }

void TFileSaveDialog::TakeResult(IFileDialog& dialog) {
  ComPtr<IShellItem> item;
  Check(dialog.GetResult(item.put()), u"Cannot read the chosen file");
  FileName = PathOf(*item.get());
  // Unlike the open dialog, a save with no path throws, since there is no file to hand back.
  if (FileName.empty()) throw Exception(u"The chosen place is not a file");
}

// The last parameter is ignored.
int MessageDlg(const std::u16string& text, TMsgDlgType type, TMsgDlgButtons buttons, int) {
  UINT flags = MB_OK;
  // For example, mbYes|mbNo|mbCancel gives MB_YESNOCANCEL, and mbOK|mbCancel gives MB_OKCANCEL.
  // Any other set, such as mbOK alone or mbYes|mbOK, falls back to MB_OK.
  if ((buttons & (mbYes | mbNo)) == (mbYes | mbNo)) {
    flags = (buttons & mbCancel) ? MB_YESNOCANCEL : MB_YESNO;
  } else if ((buttons & (mbOK | mbCancel)) == (mbOK | mbCancel)) {
    flags = MB_OKCANCEL;
  }
  const char16_t* caption = u"";
  switch (type) {
    case TMsgDlgType::mtWarning: flags |= MB_ICONWARNING; caption = u"警告"; break;
    case TMsgDlgType::mtError: flags |= MB_ICONERROR; caption = u"錯誤"; break;
    case TMsgDlgType::mtInformation: flags |= MB_ICONINFORMATION; caption = u"資訊"; break;
    case TMsgDlgType::mtConfirmation: flags |= MB_ICONQUESTION; caption = u"確認"; break;
  }
  // With an application, the box goes through it, which picks the owner window and disables the
  // others. Without one, the box has no owner.
  if (Application) return Application->MessageBox(text, caption, flags);
  return ::MessageBoxW(nullptr, W(text), W(std::u16string(caption)), flags);
}

}  // namespace vantrel::forms
