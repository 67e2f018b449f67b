#pragma once
// The main window: three pages, 60 text slots, the footer with the last
// captured text.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "processing_gate.h"
#include "slot_rows.h"
#include "vantrel/forms/deferred.h"
#include "vantrel/forms/forms.h"
#include "vantrel/gallery/thumbnail_cache.h"

namespace vantrel {

using forms::TObject;

class TForm1 : public forms::TForm {
 public:
  explicit TForm1(forms::TComponent* owner);
  ~TForm1() override;

  void FormCreate(TObject* sender);
  void FormDestroy(TObject* sender);
  void PageControl1Change(TObject* sender);

  void LoadSettings(const std::u16string& path);
  void SaveSettings(const std::u16string& path);

  // Controls of the layout that the window's code works with.
  forms::TPageControl* PageControl1 = nullptr;
  forms::TTabSheet* TabSheet1 = nullptr;
  forms::TTabSheet* TabSheet2 = nullptr;
  forms::TTabSheet* TabSheet3 = nullptr;
  forms::TComboBox* style_name = nullptr;
  forms::TComboBox* style_name2 = nullptr;
  forms::TComboBox* image_kind = nullptr;
  forms::TPanel* right_list_panel_edit = nullptr;
  forms::TPanel* right_data_panel_edit = nullptr;
  forms::TScrollBox* ScrollBox1 = nullptr;
  forms::TMemo* Clipbrd_text = nullptr;
  forms::TPopupMenu* PopupMenu1 = nullptr;
  forms::TMenuItem* b1 = nullptr;

  // A component of the window by its name; null when there is none.
  forms::TComponent* FindComponent(const std::u16string& name) const;

 private:
  void BuildLayout();
  // The 60 slot fields in the order they were made: list_Edit01 ... data_Edit30.
  std::vector<forms::TCustomEdit*> SlotFields() const;
  // The stored place where a monitor shows it, the designed place where none does.
  void PlaceAsStored(int left, int top);

  std::u16string lastClipboardText;
  std::uint32_t lastClipboardSeq = 0;
  std::vector<forms::TPanel*> thumbnailPanels;
  int nextThumbTop = 0;
  std::u16string exeDir;

  // Saves wait for a load that succeeded: a save before it, or after a failed
  // one, would write empty slots over the stored settings.
  enum class SettingsState { NotLoaded, Loaded, LoadFailed };
  SettingsState settingsState = SettingsState::NotLoaded;

  // ---- The clipboard road: the capture of each clipboard change, the copy
  // buttons and the paste by typing (clipboard.cpp, slot_actions.cpp).
  void Dispatch(forms::TMessage& message) override;
  void ProcessClipboard();
  // ProcessClipboard's work after its wait.
  void LookAtClipboard();
  void HandleNewClipboardText(const std::u16string& text);
  bool IsNewListenText(const std::u16string& text) const;
  void PutInFirstEmptyListenSlot(const std::u16string& text);
  void SaveImage();  // the picture capture (gallery/capture.cpp)
#define VANTREL_DECLARE_SLOT_ACTIONS(NN)         \
  void list_copy##NN##_btnClick(TObject* sender); \
  void data_copy##NN##_btnClick(TObject* sender); \
  void list_Button##NN##Click(TObject* sender);   \
  void data_Button##NN##Click(TObject* sender);
  VANTREL_SLOT_ROWS(VANTREL_DECLARE_SLOT_ACTIONS)
#undef VANTREL_DECLARE_SLOT_ACTIONS
  void PasteToForeground();
  // Types the text into the foreground window; uses nothing of the window.
  static void TypeText(std::u16string text);

  // Holds the capture back during the window's creation and gallery operations;
  // a held-back notification comes again as a posted WM_CLIPBOARDUPDATE.
  ProcessingGate processingGate{[this] { ::PostMessageW(Handle(), WM_CLIPBOARDUPDATE, 0, 0); }};

 private:
  void BindSlotActions();
  void CopySlot(const char16_t* fieldName, bool manualPage);
  std::vector<forms::TCustomEdit*> ListenFields() const;
  std::vector<std::u16string> ListenTexts() const;
  // ---- end of the clipboard road

  // ---- The thumbnail list (gallery/thumbnails.cpp).
 public:
  void LoadThumbnails();
  void AddThumbnail(const std::u16string& source);
  void ReloadThumbnails();

 private:
  // Where a thumbnail's reduced picture comes from when it is not decoded on the spot.
  using ThumbnailSource = std::function<gallery::ThumbnailCache::Entry()>;
  void AppendThumbnail(const std::u16string& source, const ThumbnailSource* load, const gallery::FileStamp* stamp);
  void FreeThumbnailPaths();
  // Inside a load whose placing waits for its end: the thumbnails placed now, for a box.
  void PlaceBeforeBox();
  gallery::ThumbnailCache thumbnailCache;
  // ---- end of the thumbnail list

  // Gallery commands and the viewer's opening (gallery/commands.cpp).
 public:
  void btnAddClick(TObject* sender);
  void Button1Click(TObject* sender);
  void img_clear_allClick(TObject* sender);
  void b1Click(TObject* sender);
  void ThumbnailClick(TObject* sender);

 private:
  void OpenViewer(const std::u16string& path);
  bool viewerOpen = false;
  // Rebuilds and the viewer run from here, never inside a thumbnail's own message.
  forms::TDeferredCalls galleryCalls;
};

// Deletes every plain file of the folder, whatever its name; sub-folders stay.
void DeleteAllFiles(const std::u16string& folder);

extern TForm1* Form1;
extern bool formActivated;
extern bool skipNextListenText;
extern std::uint32_t lastImageSaveTick;

}  // namespace vantrel
