#pragma once
// A small form toolkit over Win32: components with owners and names, windowed
// controls with parents, docking, fonts and hints, painted by the style engine.
// Geometry is given as designed at 96 DPI and scaled with the form's DPI.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vantrel/forms/exception.h"
#include "vantrel/win32/handles.h"

namespace vantrel::forms {

class TComponent;
class TControl;
class TForm;
using TObject = TComponent;
using TNotifyEvent = std::function<void(TObject* sender)>;

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum class TBevelCut { bvNone, bvRaised, bvLowered };
enum class TColor { clBtnFace, clWindow };
enum class TAlignment { taLeftJustify, taCenter, taRightJustify };

struct TFont {
  std::u16string Name = u"Segoe UI";
  int Height = 12;  // character height in pixels at 96 DPI
  bool Bold = false;
  bool operator==(const TFont&) const = default;
};

struct TMargins {
  int Left = 3, Top = 3, Right = 3, Bottom = 3;
};

struct TMessage {
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
  LRESULT Result;
};

// Runs a handler so that no exception leaves it: the toolkit's exception box shows it.
void Guarded(const std::function<void()>& fn) noexcept;

class TComponent {
 public:
  explicit TComponent(TComponent* owner);
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;
  virtual ~TComponent();

  std::u16string Name;
  std::intptr_t Tag = 0;

  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return static_cast<int>(owned_.size()); }
  TComponent* Components(int index) const { return owned_.at(static_cast<std::size_t>(index)).get(); }

  // Makes a component owned by `owner`; the owner destroys it with itself.
  template <typename T, typename... Args>
  static T* Make(TComponent* owner, Args&&... args) {
    auto made = std::make_unique<T>(owner, std::forward<Args>(args)...);
    T* raw = made.get();
    owner->owned_.push_back(std::move(made));
    return raw;
  }
  // Destroys a component made with Make before its owner goes.
  void Free();

 protected:
  // The last made goes first, so children die before their containers.
  void DestroyComponents() noexcept;

 private:
  TComponent* owner_;
  std::vector<std::unique_ptr<TComponent>> owned_;
};

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  // Creates the control's window inside the parent's (the parent's window must exist).
  void SetParent(TControl* parent);
  TControl* Parent() const { return parent_; }
  int ControlCount() const { return static_cast<int>(children_.size()); }
  TControl* Controls(int index) const { return children_.at(static_cast<std::size_t>(index)); }
  TForm* ParentForm();

  HWND Handle() const { return hwnd_.get(); }
  static TControl* FromHandle(HWND hwnd);

  // Design geometry (96 DPI, relative to the parent's client area).
  void SetBounds(int left, int top, int width, int height);
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetTop(int top) { SetBounds(left_, top, width_, height_); }
  void SetWidth(int width) { SetBounds(left_, top_, width, height_); }
  void SetHeight(int height) { SetBounds(left_, top_, width_, height); }

  TAlign Align = TAlign::alNone;
  bool AlignWithMargins = false;
  TMargins Margins;
  TColor Color = TColor::clBtnFace;
  int ControlId = 0;

  void SetFont(const TFont& font);
  const TFont& Font() const;

  virtual std::u16string Text() const;
  virtual void SetText(const std::u16string& text);

  const std::u16string& Hint() const { return hint_; }
  void SetHint(const std::u16string& hint);
  bool ShowHint = false;

  bool Visible() const;
  void SetVisible(bool visible);

  // Lays the children out again (docking, then the fixed ones).
  void Realign();
  // Pixels on the screen for a length as designed.
  int Scale(int designed) const;
  int Dpi() const;

  HFONT FontHandle() const;

  // Called on every control after a style change or a DPI change.
  virtual void StyleChanged();

  // What the control's background is painted with (children that draw over it use it too).
  COLORREF BackgroundColor() const;
  void FillBackground(HDC dc, const RECT& rc) const;

 protected:
  struct WindowSpec {
    const wchar_t* className;
    DWORD style;
    DWORD exStyle = 0;
    bool subclass = false;  // a system control class: messages go to its own procedure
    // Paint draws all of it; by default the toolkit's own classes do, system classes don't.
    std::optional<bool> paintsItself = std::nullopt;
  };
  virtual WindowSpec Spec() const = 0;
  virtual void HandleCreated() {}
  // After the font or its size (DPI) changed.
  virtual void FontChanged() {}

  // The control's message handling; DefaultHandler passes a message on.
  virtual LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp);
  LRESULT DefaultHandler(UINT msg, WPARAM wp, LPARAM lp);
  // Notifications that the parent window receives on the control's behalf.
  virtual bool Notify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
  // The look of a window of the toolkit's own classes.
  virtual void Paint(HDC dc, const RECT& client);

  // The client area that docked children share.
  virtual RECT AlignArea() const;
  void UpdateWindowText(const std::u16string& text);

  std::u16string text_;

 private:
  friend class TForm;
  static LRESULT CALLBACK ClassProc(HWND, UINT, WPARAM, LPARAM);
  static LRESULT CALLBACK SubclassProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  LRESULT Route(UINT msg, WPARAM wp, LPARAM lp);
  LRESULT RouteGuarded(UINT msg, WPARAM wp, LPARAM lp, LRESULT(CALLBACK* fallback)(HWND, UINT, WPARAM, LPARAM));
  bool ReflectToChild(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
  void ApplyBounds(const RECT& physical);
  void RegisterHint();
  void ForEachDescendant(const std::function<void(TControl*)>& fn);

  TControl* parent_ = nullptr;
  std::vector<TControl*> children_;
  vantrel::win32::UniqueWindow hwnd_;
  bool subclassed_ = false;
  bool paintsItself_ = false;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  std::optional<TFont> font_;
  std::u16string hint_;
  bool hintRegistered_ = false;
};

// A container of our own window class.
class TPanel : public TControl {
 public:
  explicit TPanel(TComponent* owner);
  TBevelCut BevelOuter = TBevelCut::bvRaised;

 protected:
  WindowSpec Spec() const override;
  RECT AlignArea() const override;
  void Paint(HDC dc, const RECT& client) override;
};

class TLabel : public TControl {
 public:
  explicit TLabel(TComponent* owner);
  TAlignment Alignment = TAlignment::taLeftJustify;
  bool CentreVertically = false;
  bool EndEllipsis = false;
  void SetCaption(const std::u16string& caption) { SetText(caption); }

 protected:
  WindowSpec Spec() const override;
  void Paint(HDC dc, const RECT& client) override;
};

class TButton : public TControl {
 public:
  explicit TButton(TComponent* owner);
  TNotifyEvent OnClick;
  void SetCaption(const std::u16string& caption) { SetText(caption); }

 protected:
  WindowSpec Spec() const override;
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
  bool Notify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  virtual HFONT CaptionFont() const { return FontHandle(); }

 private:
  bool hot_ = false;
};

// A button whose caption may be a picture character (emoji): drawn with a font
// that has the glyph, since the button class cannot show it.
class TBitBtn : public TButton {
 public:
  explicit TBitBtn(TComponent* owner);

 protected:
  HFONT CaptionFont() const override;
};

// What single-line and multi-line text fields share. OnChange runs whenever the
// text changes, typed or set, and never for a text equal to the one it holds.
class TCustomEdit : public TControl {
 public:
  explicit TCustomEdit(TComponent* owner);
  TNotifyEvent OnChange;
  std::u16string Text() const override;
  void SetText(const std::u16string& text) override;

 protected:
  bool Notify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
};

// Single-line text field; a text with line breaks shows on its one line.
class TEdit : public TCustomEdit {
 public:
  explicit TEdit(TComponent* owner);

 protected:
  WindowSpec Spec() const override;
};

// Multi-line text box: word wrap, no scroll bars.
class TMemo : public TCustomEdit {
 public:
  explicit TMemo(TComponent* owner);
  bool ReadOnly = false;
  void SetLines(const std::vector<std::u16string>& lines);

 protected:
  WindowSpec Spec() const override;
};

// Drop-down combo box in which text may be typed. OnChange is the user's
// (a pick or typing), never the program's.
class TComboBox : public TControl {
 public:
  explicit TComboBox(TComponent* owner);
  TNotifyEvent OnChange;
  bool Sorted = false;
  int DropDownCount = 8;

  void ItemsClear();
  void ItemsAdd(const std::u16string& item);
  void ItemsAssign(const TComboBox& other);
  int ItemsCount() const;
  std::u16string Items(int index) const;
  void BeginUpdate();
  void EndUpdate();

  int ItemIndex() const;
  void SetItemIndex(int index);
  std::u16string Text() const override;
  void SetText(const std::u16string& text) override;

 protected:
  WindowSpec Spec() const override;
  void HandleCreated() override;
  void FontChanged() override;
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
  bool Notify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 private:
  friend class TControl;  // sizes the closed box after each move
  void Paint(HDC dc);
  int programmatic_ = 0;
};

class TTabSheet;

// Tabs on top; each page is a TTabSheet. OnChange is the user's page change only.
class TPageControl : public TControl {
 public:
  explicit TPageControl(TComponent* owner);
  TNotifyEvent OnChange;

  int PageCount() const { return static_cast<int>(pages_.size()); }
  TTabSheet* Pages(int index) const { return pages_.at(static_cast<std::size_t>(index)); }
  TTabSheet* ActivePage() const;
  int ActivePageIndex() const;
  void SetActivePage(TTabSheet* page);

 protected:
  WindowSpec Spec() const override;
  bool Notify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  RECT AlignArea() const override;
  void Paint(HDC dc, const RECT& client) override;

 private:
  friend class TTabSheet;
  void AddPage(TTabSheet* page);
  void ShowSelected();
  std::vector<TTabSheet*> pages_;
};

class TTabSheet : public TPanel {
 public:
  explicit TTabSheet(TComponent* owner);
  void SetPageControl(TPageControl* control);
  void SetCaption(const std::u16string& caption);
  const std::u16string& Caption() const { return caption_; }

 private:
  std::u16string caption_;
};

// A panel whose content scrolls vertically; the range is set by its user.
class TScrollBox : public TPanel {
 public:
  explicit TScrollBox(TComponent* owner);
  bool AutoScroll = false;
  int VertRange() const { return range_; }
  void SetVertRange(int range);
  int VertPosition() const { return position_; }
  void SetVertPosition(int position);

 protected:
  WindowSpec Spec() const override;
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
  void Paint(HDC dc, const RECT& client) override;

 private:
  void UpdateBar();
  int range_ = 0;
  int position_ = 0;
};

class TMenuItem : public TComponent {
 public:
  TMenuItem(TComponent* owner, int command, std::u16string caption)
      : TComponent(owner), Command(command), Caption(std::move(caption)) {}
  const int Command;
  const std::u16string Caption;
  TNotifyEvent OnClick;
};

class TPopupMenu : public TComponent {
 public:
  explicit TPopupMenu(TComponent* owner) : TComponent(owner) {}
  TMenuItem* Add(const std::u16string& name, int command, const std::u16string& caption);
  // Shows the menu at a screen point; the chosen item's OnClick runs through the form.
  void Popup(TControl* source, POINT screen);
  TControl* PopupComponent() const { return popupComponent_; }
  TMenuItem* FindCommand(int command) const;

 private:
  std::vector<TMenuItem*> items_;
  TControl* popupComponent_ = nullptr;
};

}  // namespace vantrel::forms
