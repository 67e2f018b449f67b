#pragma once
// The main window: three pages, 60 text slots, the footer with the last
// captured text.
#include <cstdint>
#include <string>
#include <vector>

#include "vantrel/forms/forms.h"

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
};

extern TForm1* Form1;
extern bool formActivated;
extern bool skipNextListenText;
extern std::uint32_t lastImageSaveTick;

}  // namespace vantrel
