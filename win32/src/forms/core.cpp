/*
 * Ties Win32 windows to control objects, sends their messages down one guarded path, docks child
 * windows and manages the lifetimes of owned components. A control's window comes from one of two
 * sources. It is either of a class registered with ClassProc, which binds it at WM_NCCREATE, or a
 * system class window that is subclassed after creation, with the class's procedure kept in
 * SystemProcs. Both procedures find the control in Registry and call RouteGuarded, which runs
 * Route inside Guarded so an exception goes to ShowException instead of leaving the window
 * procedure. Route handles WM_NCDESTROY, reflects notifications to the sending child's Notify, and
 * then calls the virtual WndProc. SetParent creates the window, and Realign places children by
 * docking order and then by their scaled design positions.
 */
#include "vantrel/forms/core.h"

#include <commctrl.h>

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "gdi_cache.h"
#include "painting.h"
#include "vantrel/forms/forms.h"
#include "vantrel/forms/style.h"
#include "vantrel/win32/wide.h"

namespace vantrel::forms {

using vantrel::win32::W;

namespace {

// Which control a window belongs to. Window properties would do as well, but under Wine each
// lookup is a round trip to the server, and every message of every control needs one.
std::unordered_map<HWND, TControl*>& Registry() {
  // A function-local static, built on first use, so it exists before the first window of any
  // control is created.
  static std::unordered_map<HWND, TControl*> map;
  return map;
}

// The system class's own procedure of each window that a control subclasses; it outlives
// the control when something subclassed the window after it, until the window goes.
// (comctl32's SetWindowSubclass would look its data up in a window property at every message.)
std::unordered_map<HWND, WNDPROC>& SystemProcs() {
  static std::unordered_map<HWND, WNDPROC> map;
  return map;
}

}  // namespace

// Calls fn and reports any exception through Application->ShowException, dropping it when
// Application is null. Nothing escapes, which is what the noexcept promises to the window
// procedures that use it.
void Guarded(const std::function<void()>& fn) noexcept {
  try {
    fn();
  } catch (const Exception& e) {
    if (Application) Application->ShowException(e);
  } catch (const std::exception& e) {
    if (Application) Application->ShowException(e);
  } catch (...) {
    // An exception of any other type is reported as a freshly made Exception, since it carries no
    // text to show.
    if (Application) Application->ShowException(Exception(u""));
  }
}

// ---------------------------------------------------------------- TComponent

TComponent::TComponent(TComponent* owner) : owner_(owner) {}

// Owned components are destroyed first. Each watcher is then unlinked and told through
// Notification, iterating over a swapped-out copy so that changes to watchers_ during Notification
// cannot break the loop.
TComponent::~TComponent() {
  DestroyComponents();
  auto forget = [this](std::vector<TComponent*>& list) { std::erase(list, this); };
  for (TComponent* watcher : std::exchange(watchers_, {})) {
    forget(watcher->watched_);
    watcher->Notification(this);
  }
  // This component also leaves the watcher list of every component it watched, so none of them
  // calls Notification on it after it is gone.
  for (TComponent* component : watched_) forget(component->watchers_);
}

// Links both ways so that either side's destructor can unlink the other. Null, this component
// itself and an already listed watcher are ignored, so each watcher is notified at most once.
void TComponent::FreeNotification(TComponent* watcher) {
  if (!watcher || watcher == this || std::ranges::find(watchers_, watcher) != watchers_.end()) return;
  watchers_.push_back(watcher);
  watcher->watched_.push_back(this);
}

// Destroys owned components from last to first. Each is moved out and popped before it dies (at
// the end of the loop body), so owned_ no longer holds it while its destructor runs.
void TComponent::DestroyComponents() noexcept {
  while (!owned_.empty()) {
    auto last = std::move(owned_.back());
    owned_.pop_back();
  }
}

// Destroys this component by removing its owning pointer from the owner's list, so nothing may
// touch this object after Free returns. Without an owner, or when the owner does not hold it,
// nothing happens.
void TComponent::Free() {
  if (!owner_) return;
  auto& list = owner_->owned_;
  auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
  if (it == list.end()) return;
  // Moved out before the erase, so the destruction happens when self goes out of scope, after the
  // list is already consistent.
  auto self = std::move(*it);
  list.erase(it);
}

// ---------------------------------------------------------------- TControl

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl() {
  DestroyComponents();
  // Children are only detached here, and their windows are left alone.
  for (TControl* child : children_) child->parent_ = nullptr;
  children_.clear();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  if (hwnd_) {
    Registry().erase(hwnd_.get());
    // Only a control with a parent, under a form with a tooltip and a successful RegisterHint, has
    // a tool to remove. The hwnd and uId must match those given in RegisterHint.
    if (TForm* form = parent_ ? ParentForm() : nullptr; form && form->TooltipHandle() && hintRegistered_) {
      TOOLINFOW ti{};
      ti.cbSize = sizeof ti;
      ti.hwnd = ::GetParent(hwnd_.get());
      ti.uId = reinterpret_cast<UINT_PTR>(hwnd_.get());
      ::SendMessageW(form->TooltipHandle(), TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    }
    // The class's own procedure back, unless another subclass stands above ours now: then
    // ours stays in the chain and passes everything on.
    if (subclassed_ && ::GetWindowLongPtrW(hwnd_.get(), GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&SubclassProc)) {
      ::SetWindowLongPtrW(hwnd_.get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SystemProcs()[hwnd_.get()]));
      // Erased only when the procedure is restored. Otherwise SubclassProc still needs the entry
      // to forward messages until WM_NCDESTROY.
      SystemProcs().erase(hwnd_.get());
    }
  }
}

// Returns null for a null handle or for a window that no control claims.
TControl* TControl::FromHandle(HWND hwnd) {
  if (!hwnd) return nullptr;
  auto it = Registry().find(hwnd);
  return it == Registry().end() ? nullptr : it->second;
}

// Walks to the topmost parent; the result is null when that top control is not a TForm.
TForm* TControl::ParentForm() {
  TControl* c = this;
  while (c->parent_) c = c->parent_;
  return dynamic_cast<TForm*>(c);
}

// The control pointer is passed as creation data so that ClassProc can bind the window at
// WM_NCCREATE, before the messages that follow it. ControlId becomes the child id that WM_COMMAND
// carries.
void TControl::SetParent(TControl* parent) {
  parent_ = parent;
  parent->children_.push_back(this);
  WindowSpec spec = Spec();
  HWND hwnd = ::CreateWindowExW(spec.exStyle, spec.className, W(text_), spec.style | WS_CHILD, 0, 0, 0, 0,
                                parent->Handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId)),
                                ::GetModuleHandleW(nullptr), this);
  if (!hwnd) throw Exception(u"Cannot create the window of " + Name);
  // Own classes paint themselves by default and subclassed system classes do not, unless the spec
  // says otherwise.
  paintsItself_ = spec.paintsItself.value_or(!spec.subclass);
  // A system class never runs ClassProc, so here the window is bound only after creation; messages
  // sent during creation reach only the system procedure.
  if (spec.subclass) {
    hwnd_.reset(hwnd);
    Registry()[hwnd] = this;
    // SetWindowLongPtrW returns the previous procedure, which DefaultHandler and SubclassProc
    // forward to.
    SystemProcs()[hwnd] = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TControl::SubclassProc)));
    subclassed_ = true;
  }
  SendFont(FALSE);
  HandleCreated();
  if (!hint_.empty() || ShowHint) RegisterHint();
  parent->Realign();
}

LRESULT CALLBACK TControl::ClassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // WM_NCCREATE is where the control from SetParent first sees its window; any message before it
  // finds no control and goes to DefWindowProcW.
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
    auto* self = static_cast<TControl*>(cs->lpCreateParams);
    if (self) {
      self->hwnd_.reset(hwnd);
      Registry()[hwnd] = self;
    }
  }
  TControl* self = FromHandle(hwnd);
  if (!self) return ::DefWindowProcW(hwnd, msg, wp, lp);
  return self->RouteGuarded(msg, wp, lp);
}

LRESULT CALLBACK TControl::SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (TControl* self = FromHandle(hwnd)) return self->RouteGuarded(msg, wp, lp);
  // The control is gone, the window not yet.
  const auto it = SystemProcs().find(hwnd);
  if (it == SystemProcs().end()) return ::DefWindowProcW(hwnd, msg, wp, lp);
  const WNDPROC proc = it->second;
  // The procedure was copied out beforehand, so the entry can be dropped at the window's last
  // message and still be forwarded to.
  if (msg == WM_NCDESTROY) SystemProcs().erase(it);
  return ::CallWindowProcW(proc, hwnd, msg, wp, lp);
}

// handled stays false when Route threw, and the message then goes to the default handling.
LRESULT TControl::RouteGuarded(UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT result = 0;
  bool handled = false;
  Guarded([&] {
    result = Route(msg, wp, lp);
    handled = true;
  });
  // A handler that failed leaves the message to Windows.
  return handled ? result : DefaultHandler(msg, wp, lp);
}

LRESULT TControl::Route(UINT msg, WPARAM wp, LPARAM lp) {
  // Registry is cleared first, so later messages for this window go through SubclassProc's
  // fallback. SystemProcs is cleared only after DefaultHandler has used it. release drops
  // ownership without destroying the window, which is already going, and subclassed_ false stops
  // the destructor from restoring the procedure.
  if (msg == WM_NCDESTROY) {
    HWND hwnd = hwnd_.get();
    Registry().erase(hwnd);
    LRESULT r = DefaultHandler(msg, wp, lp);
    SystemProcs().erase(hwnd);
    hwnd_.release();
    subclassed_ = false;
    return r;
  }
  if (msg == WM_SETFOCUS && parent_) {
    // The form is told which window had focus last.
    if (TForm* form = ParentForm()) form->RememberFocus(hwnd_.get());
  }
  LRESULT result = 0;
  if (ReflectToChild(msg, wp, lp, result)) return result;
  return WndProc(msg, wp, lp);
}

// WM_COMMAND, WM_NOTIFY and WM_DRAWITEM arrive at the parent and are passed to the sending child's
// Notify. It returns true only when that child handled the message, and then result holds the
// answer.
bool TControl::ReflectToChild(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  HWND from = nullptr;
  switch (msg) {
    case WM_COMMAND:
      from = reinterpret_cast<HWND>(lp);
      break;
    case WM_NOTIFY:
      from = reinterpret_cast<NMHDR*>(lp)->hwndFrom;
      break;
    case WM_DRAWITEM: {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      // Menu items have no window of their own, so they are not reflected.
      if (dis->CtlType != ODT_MENU) from = dis->hwndItem;
      break;
    }
    // Colour messages are always answered here, either by the sender's Notify or with the field
    // colours.
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN: {
      from = reinterpret_cast<HWND>(lp);
      TControl* target = FromHandle(from);
      if (!target) target = FromHandle(::GetParent(from));  // a combo box's edit field
      if (target && target->Notify(msg, wp, lp, result)) return true;
      // Edits, the memo and a combo box's field and list all take the field colours.
      result = FieldColours(reinterpret_cast<HDC>(wp));
      return true;
    }
    default:
      return false;
  }
  // A message from this control's own window is not reflected back to itself.
  if (!from || from == hwnd_.get()) return false;
  TControl* target = FromHandle(from);
  return target && target->Notify(msg, wp, lp, result);
}

// Own-class windows fall back to DefWindowProcW. Subclassed ones fall back to the stored system
// procedure, or to DefWindowProcW once that entry is gone.
LRESULT TControl::DefaultHandler(UINT msg, WPARAM wp, LPARAM lp) {
  if (!subclassed_) return ::DefWindowProcW(hwnd_.get(), msg, wp, lp);
  const auto it = SystemProcs().find(hwnd_.get());
  return it == SystemProcs().end() ? ::DefWindowProcW(hwnd_.get(), msg, wp, lp)
                                   : ::CallWindowProcW(it->second, hwnd_.get(), msg, wp, lp);
}

LRESULT TControl::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCPAINT && (::GetWindowLongW(hwnd_.get(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE)) {
    // Default painting runs first, and the two rings are then drawn over the system's edge. The
    // rect is moved to origin 0,0 because a window DC is in window coordinates.
    LRESULT r = DefaultHandler(msg, wp, lp);
    // The sunken edge in the style's colours.
    RECT rc;
    ::GetWindowRect(hwnd_.get(), &rc);
    ::OffsetRect(&rc, -rc.left, -rc.top);
    vantrel::win32::WindowDc dc(hwnd_.get(), true);
    const StyleColors& c = TStyleManager::Colors();
    FrameSolid(dc.get(), rc, ::GetFocus() == hwnd_.get() ? c.frameFocused : c.frame);
    ::InflateRect(&rc, -1, -1);
    FrameSolid(dc.get(), rc, BackgroundColor());
    return r;
  }
  switch (msg) {
    case WM_ERASEBKGND:
      // Returning 1 reports the background as erased, because Paint fills all of it anyway.
      if (paintsItself_) return 1;
      break;
    case WM_PAINT:
      if (!paintsItself_) break;
      // Everything is painted in Paint, through a buffer.
      PaintBuffered(hwnd_.get(), [this](HDC dc, const RECT& client) { Paint(dc, client); });
      return 0;
    case WM_SIZE: {
      // The default handling runs first, so the client area is already final when Realign reads
      // it.
      LRESULT r = DefaultHandler(msg, wp, lp);
      Realign();
      return r;
    }
    default:
      break;
  }
  return DefaultHandler(msg, wp, lp);
}

// By default nothing is handled, and the caller falls back to its own handling.
bool TControl::Notify(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

// Registers the class once per process and returns the name unchanged when it already exists.
// CS_DBLCLKS lets the windows receive double-click messages. Failure throws with the last error
// code.
const wchar_t* TControl::OwnWindowClass(const wchar_t* name) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  if (::GetClassInfoExW(::GetModuleHandleW(nullptr), name, &wc)) return name;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = &TControl::ClassProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = name;
  if (!::RegisterClassExW(&wc)) throw EOSError(u"Cannot register the window class", ::GetLastError());
  return name;
}

void TControl::Paint(HDC dc, const RECT& client) { FillBackground(dc, client); }

// Stores design values at 96 DPI. The window moves only through the parent's Realign, which scales
// them.
void TControl::SetBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  if (parent_ && hwnd_) parent_->Realign();
}

RECT TControl::AlignArea() const {
  RECT rc{};
  if (hwnd_) ::GetClientRect(hwnd_.get(), &rc);
  return rc;
}

int TControl::Dpi() const {
  const TControl* c = this;
  while (c->parent_) c = c->parent_;
  auto* form = dynamic_cast<const TForm*>(c);
  return form ? form->FormDpi() : 96;
}

// For example, 10 at 144 DPI gives MulDiv(10, 144, 96) = 15.
int TControl::Scale(int designed) const { return ::MulDiv(designed, Dpi(), 96); }

void TControl::Realign() {
  if (!hwnd_ || children_.empty()) return;
  // Skipped while the form reports LayingOut.
  if (TForm* form = ParentForm(); form && form->LayingOut()) return;
  RECT area = AlignArea();
  auto margins = [this](const TControl* c) {
    return c->AlignWithMargins ? RECT{Scale(c->Margins.Left), Scale(c->Margins.Top), Scale(c->Margins.Right),
                                      Scale(c->Margins.Bottom)}
                               : RECT{0, 0, 0, 0};
  };
  auto docked = [this](TAlign align) {
    std::vector<TControl*> list;
    for (TControl* c : children_)
      if (c->Align == align) list.push_back(c);
    // Top-docked controls sort by top and left-docked ones by left. Bottom-docked and right-docked
    // ones sort by the negated far edge, so bottoms of 300 and 280 give keys −300 and −280, and
    // the lower control is placed first against the bottom. stable_sort keeps children_ order on
    // ties.
    auto key = [align](const TControl* c) {
      switch (align) {
        case TAlign::alTop: return c->top_;
        case TAlign::alBottom: return -(c->top_ + c->height_);
        case TAlign::alLeft: return c->left_;
        case TAlign::alRight: return -(c->left_ + c->width_);
        default: return 0;
      }
    };
    std::stable_sort(list.begin(), list.end(),
                     [&](const TControl* a, const TControl* b) { return key(a) < key(b); });
    return list;
  };
  // Each band shrinks the free area. For example, a height of 20 at 144 DPI gives 30, and with
  // scaled margins of 3 above and below, area.top advances by 36.
  for (TControl* c : docked(TAlign::alTop)) {
    RECT m = margins(c);
    int h = Scale(c->height_);
    c->ApplyBounds({area.left + m.left, area.top + m.top, area.right - m.right, area.top + m.top + h});
    area.top += h + m.top + m.bottom;
  }
  for (TControl* c : docked(TAlign::alBottom)) {
    RECT m = margins(c);
    int h = Scale(c->height_);
    c->ApplyBounds({area.left + m.left, area.bottom - m.bottom - h, area.right - m.right, area.bottom - m.bottom});
    area.bottom -= h + m.top + m.bottom;
  }
  for (TControl* c : docked(TAlign::alLeft)) {
    RECT m = margins(c);
    int w = Scale(c->width_);
    c->ApplyBounds({area.left + m.left, area.top + m.top, area.left + m.left + w, area.bottom - m.bottom});
    area.left += w + m.left + m.right;
  }
  for (TControl* c : docked(TAlign::alRight)) {
    RECT m = margins(c);
    int w = Scale(c->width_);
    c->ApplyBounds({area.right - m.right - w, area.top + m.top, area.right - m.right, area.bottom - m.bottom});
    area.right -= w + m.left + m.right;
  }
  // Every client-aligned child gets the same remaining area.
  for (TControl* c : docked(TAlign::alClient)) {
    RECT m = margins(c);
    c->ApplyBounds({area.left + m.left, area.top + m.top, area.right - m.right, area.bottom - m.bottom});
  }
  // Children without docking stand where the content is scrolled to.
  const int scrolled = ScrollOffset();
  // Undocked children use their scaled design position, with y shifted up by the scroll offset.
  for (TControl* c : children_) {
    if (c->Align != TAlign::alNone) continue;
    int x = Scale(c->left_), y = Scale(c->top_) - scrolled;
    c->ApplyBounds({x, y, x + Scale(c->width_), y + Scale(c->height_)});
  }
}

// A negative width or height, as when margins exceed the area, is clamped to 0.
void TControl::ApplyBounds(const RECT& rc) {
  if (!hwnd_) return;
  ::SetWindowPos(hwnd_.get(), nullptr, rc.left, rc.top, std::max<LONG>(0, rc.right - rc.left),
                 std::max<LONG>(0, rc.bottom - rc.top), SWP_NOZORDER | SWP_NOACTIVATE);
}

void TControl::SetFont(const TFont& font) {
  font_ = font;
  if (hwnd_) {
    SendFont(TRUE);
    FontChanged();
  }
}

// The font comes from the nearest control up the parent chain that has one set, or a default TFont
// when none does.
const TFont& TControl::Font() const {
  static const TFont kDefault;
  for (const TControl* c = this; c; c = c->parent_)
    if (c->font_) return *c->font_;
  return kDefault;
}

HFONT TControl::FontHandle() const { return FontFor(Font(), Dpi()); }

std::u16string TControl::Text() const { return text_; }

void TControl::SetText(const std::u16string& text) {
  text_ = text;
  UpdateWindowText(text);
}

// Reads the live window text. The buffer has one extra slot for the terminator and is cut back to
// the count actually copied, or to empty when the count is negative.
std::u16string TControl::WindowText() const {
  if (!hwnd_) return {};
  int n = ::GetWindowTextLengthW(hwnd_.get());
  std::wstring buffer(static_cast<std::size_t>(n) + 1, L'\0');
  n = ::GetWindowTextW(hwnd_.get(), buffer.data(), n + 1);
  buffer.resize(static_cast<std::size_t>(std::max(n, 0)));
  return vantrel::win32::U16(buffer);
}

void TControl::UpdateWindowText(const std::u16string& text) {
  if (!hwnd_) return;
  ::SetWindowTextW(hwnd_.get(), W(text));
  ::InvalidateRect(hwnd_.get(), nullptr, TRUE);
}

// Before the window exists the hint is only stored, and SetParent registers it later.
void TControl::SetHint(const std::u16string& hint) {
  hint_ = hint;
  if (!hwnd_) return;
  if (!hintRegistered_) {
    RegisterHint();
    return;
  }
  TForm* form = ParentForm();
  if (!form || !form->TooltipHandle()) return;
  TOOLINFOW ti{};
  ti.cbSize = sizeof ti;
  ti.hwnd = ::GetParent(hwnd_.get());
  ti.uId = reinterpret_cast<UINT_PTR>(hwnd_.get());
  ti.lpszText = const_cast<wchar_t*>(W(hint_));
  ::SendMessageW(form->TooltipHandle(), TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
}

void TControl::RegisterHint() {
  TForm* form = ParentForm();
  if (!form || !form->TooltipHandle() || hintRegistered_) return;
  TOOLINFOW ti{};
  ti.cbSize = sizeof ti;
  // TTF_IDISHWND makes uId the control's window, and TTF_SUBCLASS lets the tooltip follow that
  // window's mouse messages itself.
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.hwnd = ::GetParent(hwnd_.get());
  ti.uId = reinterpret_cast<UINT_PTR>(hwnd_.get());
  ti.lpszText = const_cast<wchar_t*>(W(hint_));
  // Set only on success, so a later SetHint tries to register again.
  hintRegistered_ = ::SendMessageW(form->TooltipHandle(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)) != 0;
}

// A control without a window counts as hidden.
bool TControl::Visible() const { return hwnd_ && (::GetWindowLongW(hwnd_.get(), GWL_STYLE) & WS_VISIBLE); }

void TControl::SetVisible(bool visible) {
  // SW_SHOWNA shows the window without activating it; without a window, nothing happens.
  if (hwnd_) ::ShowWindow(hwnd_.get(), visible ? SW_SHOWNA : SW_HIDE);
}

// Only two colours exist: the window colour for clWindow and the face colour for every other
// Color.
COLORREF TControl::BackgroundColor() const {
  const StyleColors& c = TStyleManager::Colors();
  return Color == TColor::clWindow ? c.window : c.face;
}

COLORREF TControl::TextColor() const {
  const StyleColors& c = TStyleManager::Colors();
  return Color == TColor::clWindow ? c.windowText : c.faceText;
}

void TControl::FillBackground(HDC dc, const RECT& rc) const { FillSolid(dc, rc, BackgroundColor()); }

// Visits descendants depth first, each parent before its children, without the control itself.
void TControl::ForEachDescendant(const std::function<void(TControl*)>& fn) {
  for (TControl* child : children_) {
    fn(child);
    child->ForEachDescendant(fn);
  }
}

void TControl::StyleChanged() {
  if (!hwnd_) return;
  // A system control lays its text out anew on WM_SETFONT: only when the font changed (DPI).
  if (sentFont_ != FontHandle()) {
    SendFont(FALSE);
    FontChanged();
  }
}

// The handle sent is kept so that StyleChanged can tell whether the font really changed.
void TControl::SendFont(BOOL redraw) {
  sentFont_ = FontHandle();
  ::SendMessageW(hwnd_.get(), WM_SETFONT, reinterpret_cast<WPARAM>(sentFont_), redraw);
}

}  // namespace vantrel::forms
