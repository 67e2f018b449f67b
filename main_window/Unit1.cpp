/*
 * Main window, built from the layout table. The constructor creates the controls and wires up
 * their events. FormCreate registers the clipboard listener, loads the thumbnails and reads
 * Vantrel.ini from the program's folder. Settings are saved on every tab change and on destroy,
 * but only after a load that succeeded, so a failed load leaves the file as it was.
 */
#include "Unit1.h"

#include <map>

#include "build_label.h"
#include "vantrel/layout/main_layout.h"
#include "vantrel/layout/placement.h"
#include "vantrel/settings/settings_file.h"
#include "vantrel/win32/files.h"
#include "vantrel/win32/wide.h"

namespace vantrel {

using namespace forms;
using layout::ControlSpec;
using layout::Kind;

// FormCreate sets the caption through this pointer, so it must point at the form before OnCreate
// fires.
TForm1* Form1 = nullptr;
bool formActivated = false;
bool skipNextListenText = false;
std::uint32_t lastImageSaveTick = 0;

namespace {

// Dock::None, and any value not listed, gives alNone.
TAlign AlignOf(layout::Dock dock) {
  switch (dock) {
    case layout::Dock::Top: return TAlign::alTop;
    case layout::Dock::Bottom: return TAlign::alBottom;
    case layout::Dock::Left: return TAlign::alLeft;
    case layout::Dock::Right: return TAlign::alRight;
    case layout::Dock::Client: return TAlign::alClient;
    case layout::Dock::None: break;
  }
  return TAlign::alNone;
}

// Creates only visual controls; popup menus and menu items give nullptr, and BuildLayout handles
// them before it ever gets here.
TControl* MakeControl(TForm1* form, const ControlSpec& spec) {
  switch (spec.kind) {
    case Kind::PageControl: return TComponent::Make<TPageControl>(form);
    case Kind::TabSheet: return TComponent::Make<TTabSheet>(form);
    case Kind::Panel: {
      auto* panel = TComponent::Make<TPanel>(form);
      // Any bevel other than None is drawn raised.
      panel->BevelOuter = spec.bevel == layout::Bevel::None ? TBevelCut::bvNone : TBevelCut::bvRaised;
      return panel;
    }
    case Kind::Label: {
      auto* label = TComponent::Make<TLabel>(form);
      label->Alignment = TAlignment::taCenter;
      label->CentreVertically = true;
      return label;
    }
    case Kind::Button: return TComponent::Make<TButton>(form);
    case Kind::BitBtn: return TComponent::Make<TBitBtn>(form);
    case Kind::Edit: return TComponent::Make<TEdit>(form);
    case Kind::Memo: {
      auto* memo = TComponent::Make<TMemo>(form);
      memo->ReadOnly = spec.readOnly;
      return memo;
    }
    case Kind::ComboBox: {
      auto* combo = TComponent::Make<TComboBox>(form);
      combo->Sorted = spec.sorted;
      combo->DropDownCount = spec.dropDownCount;
      return combo;
    }
    case Kind::ScrollBox: return TComponent::Make<TScrollBox>(form);
    case Kind::PopupMenu:
    case Kind::MenuItem: break;
  }
  return nullptr;
}

}  // namespace

TForm1::TForm1(TComponent* owner)
    : TForm(owner, L"TForm1", layout::kClientWidth, layout::kClientHeight, TBorderStyle::bsSingle,
            TFormStyle::fsStayOnTop) {
  Name = u"Form1";
  ShowHint = true;
  SetCaption(u"Orvane");
  // The controls exist only after BuildLayout, so the page and button lookups below must come
  // after it.
  BuildLayout();
  SetFormPlace(layout::kDesignLeft, layout::kDesignTop);
  PageControl1->SetActivePage(TabSheet1);
  formActivated = false;
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnDestroy = [this](TObject* s) { FormDestroy(s); };
  PageControl1->OnChange = [this](TObject* s) { PageControl1Change(s); };
  BindSlotActions();
  // Gallery commands.
  auto button = [this](const char16_t* name) { return static_cast<TButton*>(FindComponent(name)); };
  button(u"btnAdd")->OnClick = [this](TObject* s) { btnAddClick(s); };
  button(u"Button1")->OnClick = [this](TObject* s) { Button1Click(s); };
  button(u"img_clear_all")->OnClick = [this](TObject* s) { img_clear_allClick(s); };
  b1->OnClick = [this](TObject* s) { b1Click(s); };
}

TForm1::~TForm1() = default;

void TForm1::BuildLayout() {
  // Reads the table in order. A control's parent must appear before it, because byName.at throws
  // for any name it has not stored yet.
  BeginLayout();
  std::map<std::u16string, TControl*> byName;
  for (const ControlSpec& spec : layout::MainWindowLayout()) {
    if (spec.kind == Kind::PopupMenu) {
      PopupMenu1 = TComponent::Make<TPopupMenu>(this);
      PopupMenu1->Name = spec.name;
      continue;
    }
    if (spec.kind == Kind::MenuItem) {
      // Each menu item joins the most recently made popup menu, and b1 ends up holding the last
      // item added.
      b1 = PopupMenu1->Add(spec.name, spec.id, spec.text);
      continue;
    }
    TControl* c = MakeControl(this, spec);
    c->Name = spec.name;
    c->ControlId = spec.id;
    c->Align = AlignOf(spec.dock);
    c->AlignWithMargins = spec.margins;
    // Panels take their colour from the spec; other controls keep their default colour.
    if (spec.kind == Kind::Panel) c->Color = spec.fill == layout::Fill::Window ? TColor::clWindow : TColor::clBtnFace;
    c->SetBounds(spec.left, spec.top, spec.width, spec.height);
    // Without a font in the spec, the control keeps its default font.
    if (spec.font) c->SetFont(TFont{u"Segoe UI", spec.font->height, spec.font->bold});
    TControl* parent = spec.parent.empty() ? static_cast<TControl*>(this) : byName.at(spec.parent);
    // A tab sheet joins its page control instead of getting a parent, so its parent in the table
    // must be a page control.
    if (auto* sheet = dynamic_cast<TTabSheet*>(c)) {
      sheet->SetCaption(spec.text);
      sheet->SetPageControl(static_cast<TPageControl*>(parent));
    } else {
      // Memos get their lines and combo boxes their items below; a combo's text is set only after
      // its items are added.
      if (spec.kind != Kind::Memo && spec.kind != Kind::ComboBox) c->SetText(spec.text);
      c->SetParent(parent);
    }
    if (!spec.hint.empty()) c->SetHint(spec.hint);
    if (auto* combo = dynamic_cast<TComboBox*>(c)) {
      for (const auto& item : spec.items) combo->ItemsAdd(item);
      if (!spec.text.empty()) combo->SetText(spec.text);
    }
    if (auto* memo = dynamic_cast<TMemo*>(c)) memo->SetLines(spec.items);
    byName[spec.name] = c;
  }
  // Throws std::out_of_range if the table lacks any of these names.
  auto get = [&](const char16_t* name) { return byName.at(name); };
  PageControl1 = static_cast<TPageControl*>(get(u"PageControl1"));
  TabSheet1 = static_cast<TTabSheet*>(get(u"TabSheet1"));
  TabSheet2 = static_cast<TTabSheet*>(get(u"TabSheet2"));
  TabSheet3 = static_cast<TTabSheet*>(get(u"TabSheet3"));
  style_name = static_cast<TComboBox*>(get(u"style_name"));
  style_name2 = static_cast<TComboBox*>(get(u"style_name2"));
  image_kind = static_cast<TComboBox*>(get(u"image_kind"));
  right_list_panel_edit = static_cast<TPanel*>(get(u"right_list_panel_edit"));
  right_data_panel_edit = static_cast<TPanel*>(get(u"right_data_panel_edit"));
  ScrollBox1 = static_cast<TScrollBox*>(get(u"ScrollBox1"));
  Clipbrd_text = static_cast<TMemo*>(get(u"Clipbrd_text"));
  EndLayout();
}

// Searches the form's components in order and returns the first with that name, or nullptr if none
// has it.
TComponent* TForm1::FindComponent(const std::u16string& name) const {
  for (int i = 0; i < ComponentCount(); ++i)
    if (Components(i)->Name == name) return Components(i);
  return nullptr;
}

void TForm1::FormCreate(TObject*) {
  // A clipboard change during creation (a box below runs a message loop) waits for its end.
  ProcessingGate::Hold creating = processingGate.Close();
  if (!::AddClipboardFormatListener(Handle())) ShowMessage(u"無法註冊剪貼簿監聽！");
  Form1->SetCaption(std::u16string(u"Orvane   ") + VANTREL_BUILD_LABEL);
  exeDir = win32::FolderOf(Application->ExeName());
  ::SetCurrentDirectoryW(win32::W(exeDir));
  // Thumbnails are placed starting from this top offset, so it must be set before LoadThumbnails.
  nextThumbTop = 10;
  ScrollBox1->AutoScroll = true;
  LoadThumbnails();
  LoadSettings(exeDir + u"Vantrel.ini");
}

void TForm1::FormDestroy(TObject*) {
  // Saves before the clipboard listener is removed; SaveSettings does nothing unless the load
  // succeeded.
  FreeThumbnailPaths();
  SaveSettings(exeDir + u"Vantrel.ini");
  ::RemoveClipboardFormatListener(Handle());
}

void TForm1::PageControl1Change(TObject*) { SaveSettings(exeDir + u"Vantrel.ini"); }

// Every TEdit in component order; this order maps each field to a slot_texts index, so reordering
// the layout table changes which field gets which stored slot.
std::vector<TCustomEdit*> TForm1::SlotFields() const {
  std::vector<TCustomEdit*> fields;
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* edit = dynamic_cast<TEdit*>(Components(i))) fields.push_back(edit);
  return fields;
}

void TForm1::LoadSettings(const std::u16string& path) {
  try {
    // The current FormLeft goes in alongside the file's bytes.
    settings::LoadResult loaded = settings::LoadSettings(win32::ReadWholeFile(path), FormLeft());
    if (loaded.error) throw Exception(*loaded.error);
    const settings::SettingsValues& v = loaded.values;
    PlaceAsStored(v.form1_left, v.form1_top);
    style_name->SetText(v.style_name);
    // style_name2 copies the text style_name was given.
    style_name2->SetText(style_name->Text());
    image_kind->SetItemIndex(v.image_kind_item_index);
    // The file is rewritten with the loader's write_back bytes only after the values have been
    // applied.
    win32::ReplaceFileAtomically(path, loaded.write_back);
    std::vector<TCustomEdit*> fields = SlotFields();
    // Copies only as many slots as there are both fields and stored texts.
    for (std::size_t i = 0; i < fields.size() && i < v.slot_texts.size(); ++i) fields[i]->SetText(v.slot_texts[i]);
    // Set only at the very end, so an exception at any earlier step leaves saving turned off.
    settingsState = SettingsState::Loaded;
  } catch (const std::exception& e) {
    settingsState = SettingsState::LoadFailed;
    // Rethrown with a notice appended; with LoadFailed set, SaveSettings leaves the existing file
    // alone for the rest of this run.
    throw Exception(MessageOf(e) +
                    u"\n\n設定檔載入失敗：本次執行不會儲存設定，原有的設定檔保持不變。");
  }
}

void TForm1::PlaceAsStored(int left, int top) {
  std::vector<layout::ScreenRect> areas;
  for (const RECT& r : MonitorWorkAreas()) areas.push_back({r.left, r.top, r.right, r.bottom});
  const SIZE size = FormSize();
  // StartPlace chooses the position from the stored point, the form's size and the work area of
  // each monitor.
  const layout::ScreenPoint place = layout::StartPlace({left, top}, size.cx, size.cy, areas);
  SetFormPlace(place.x, place.y);
}

void TForm1::SaveSettings(const std::u16string& path) {
  // Nothing is written unless the load succeeded, so a file that failed to load is never
  // overwritten.
  if (settingsState != SettingsState::Loaded) return;
  settings::SettingsValues v;
  v.form1_left = FormLeft();
  v.form1_top = FormTop();
  v.style_name = style_name->Text();
  v.image_kind_item_index = image_kind->ItemIndex();
  std::vector<TCustomEdit*> fields = SlotFields();
  for (std::size_t i = 0; i < fields.size() && i < v.slot_texts.size(); ++i) v.slot_texts[i] = fields[i]->Text();
  // The current file bytes are passed in along with the values, and the result replaces the file
  // in one step.
  settings::SaveResult saved = settings::SaveSettings(win32::ReadWholeFile(path), v);
  if (saved.error) throw Exception(*saved.error);
  win32::ReplaceFileAtomically(path, saved.file_bytes);
}

}  // namespace vantrel
