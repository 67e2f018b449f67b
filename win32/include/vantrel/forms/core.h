#pragma once
// The core of the form toolkit: components with owners and names, and the
// windowed control that every kind of control builds on (parents, docking,
// fonts, hints, message routing). Geometry is given as designed at 96 DPI and
// scaled with the form's DPI.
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

// Raises an event through a copy of its handler: the handler may free the object that holds it.
inline void Fire(const TNotifyEvent& event, TObject* sender) {
  if (!event) return;
  TNotifyEvent handler = event;
  handler(sender);
}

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

  // `watcher` is told through its Notification when this component goes, so that it can
  // drop what it keeps of it. Either may go first.
  void FreeNotification(TComponent* watcher);

 protected:
  // The last made goes first, so children die before their containers.
  void DestroyComponents() noexcept;
  // A component whose end this one asked to hear of is going.
  virtual void Notification(TComponent* /*gone*/) {}

 private:
  TComponent* owner_;
  std::vector<std::unique_ptr<TComponent>> owned_;
  std::vector<TComponent*> watchers_;  // told when this one goes
  std::vector<TComponent*> watched_;   // whose end this one hears of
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

  // Called on every control after a style change or a DPI change; the form repaints
  // everything afterwards (TForm::RestyleControls).
  virtual void StyleChanged();

  // What the control's background is painted with, and the colour of text on it (children
  // that draw over it, such as labels, use them too).
  virtual COLORREF BackgroundColor() const;
  virtual COLORREF TextColor() const;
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

  // The control's message handling; DefaultHandler passes a message on. The
  // notifications of child controls are routed to those first (see Notify):
  // WM_COMMAND, WM_NOTIFY and WM_DRAWITEM arrive here only when the child left
  // them unhandled, WM_CTLCOLOR* never.
  virtual LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp);
  LRESULT DefaultHandler(UINT msg, WPARAM wp, LPARAM lp);
  // Notifications that the parent window receives on the control's behalf
  // (WM_COMMAND, WM_NOTIFY, WM_DRAWITEM, WM_CTLCOLOR*). A WM_CTLCOLOR* left
  // unhandled gets the style's text-field colours.
  virtual bool Notify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
  // The look of a window of the toolkit's own classes.
  virtual void Paint(HDC dc, const RECT& client);

  // The client area that docked children share.
  virtual RECT AlignArea() const;
  // How far the content is scrolled up, in pixels: children without docking stand that much higher.
  virtual int ScrollOffset() const { return 0; }
  // Moves the window to a place in the parent's client area (pixels).
  virtual void ApplyBounds(const RECT& physical);
  void UpdateWindowText(const std::u16string& text);
  // The text the window holds now.
  std::u16string WindowText() const;
  // A window class of the toolkit's own, registered on first use; for Spec.
  static const wchar_t* OwnWindowClass(const wchar_t* name);

  std::u16string text_;

 private:
  friend class TForm;
  static LRESULT CALLBACK ClassProc(HWND, UINT, WPARAM, LPARAM);
  static LRESULT CALLBACK SubclassProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT Route(UINT msg, WPARAM wp, LPARAM lp);
  LRESULT RouteGuarded(UINT msg, WPARAM wp, LPARAM lp);
  bool ReflectToChild(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
  void RegisterHint();
  void SendFont(BOOL redraw);
  void ForEachDescendant(const std::function<void(TControl*)>& fn);

  TControl* parent_ = nullptr;
  std::vector<TControl*> children_;
  vantrel::win32::UniqueWindow hwnd_;
  bool subclassed_ = false;
  bool paintsItself_ = false;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  std::optional<TFont> font_;
  HFONT sentFont_ = nullptr;  // what the window was last given
  std::u16string hint_;
  bool hintRegistered_ = false;
};

}  // namespace vantrel::forms
