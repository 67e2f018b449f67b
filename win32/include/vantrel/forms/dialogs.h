#pragma once
// The system's item dialogs for picking files to open and a name to save
// under. Each Execute makes the dialog object anew and lets it go before it
// returns; what the user chose stays in the wrapper.
#include <windows.h>
#include <shobjidl.h>

#include <string>
#include <vector>

namespace vantrel::forms {

struct TFileTypeItem {
  std::u16string DisplayName;
  std::u16string FileMask;  // "*.jpg", or several joined by ";"
};

// What both dialogs share. Options are handed to the system exactly as they
// stand: none of the dialog's own defaults are kept.
class TCustomFileDialog {
 public:
  TCustomFileDialog() = default;
  TCustomFileDialog(const TCustomFileDialog&) = delete;
  TCustomFileDialog& operator=(const TCustomFileDialog&) = delete;
  virtual ~TCustomFileDialog() = default;

  std::u16string Title;
  std::u16string DefaultFolder;     // where it opens when the system remembers none
  std::u16string FileName;          // proposed before, chosen after (full path)
  std::u16string DefaultExtension;  // without its dot
  FILEOPENDIALOGOPTIONS Options = 0;
  std::vector<TFileTypeItem> FileTypes;
  int FileTypeIndex = 1;  // counted from 1

  // Modal over `owner`: true when the user confirmed. A failure of the system
  // dialog itself raises EOSError.
  bool Execute(HWND owner);

 protected:
  virtual const CLSID& DialogClass() const = 0;
  // Reads the choice from the confirmed dialog.
  virtual void TakeResult(IFileDialog& dialog) = 0;
};

class TFileOpenDialog : public TCustomFileDialog {
 public:
  // Full paths of the chosen files, in the order the dialog gives them.
  std::vector<std::u16string> Files;

 protected:
  const CLSID& DialogClass() const override;
  void TakeResult(IFileDialog& dialog) override;
};

class TFileSaveDialog : public TCustomFileDialog {
 protected:
  const CLSID& DialogClass() const override;
  void TakeResult(IFileDialog& dialog) override;
};

// The message dialog: a modal box of a kind (its icon and caption) with a set
// of buttons; the result names the button chosen (mrYes = 6, mrNo = 7, ...).
enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation };
enum TMsgDlgBtn : unsigned { mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8 };
using TMsgDlgButtons = unsigned;
constexpr int mrOk = IDOK, mrCancel = IDCANCEL, mrYes = IDYES, mrNo = IDNO;

int MessageDlg(const std::u16string& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext = 0);

}  // namespace vantrel::forms
