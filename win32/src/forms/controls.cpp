/*
 * Implements the component tree and the window controls built on it. TComponent owns its children
 * through owned_ and destroys them last-added first. TControl creates its window in SetParent and
 * links the HWND to the object with a window property. Every message goes through RouteGuarded,
 * which catches exceptions, then Route, which reflects WM_COMMAND, WM_NOTIFY, WM_DRAWITEM and
 * WM_CTLCOLOR* to the child they concern before the control's own WndProc sees them. Realign lays
 * out children edge by edge in designed pixels scaled to the form's DPI, and the concrete controls
 * paint in the style manager's colours.
 */
#include "vantrel/forms/controls.h"

#include <commctrl.h>
#include <usp10.h>

#include <algorithm>

#include "gdi_cache.h"
#include "vantrel/forms/forms.h"
#include "vantrel/forms/style.h"
#include "vantrel/win32/wide.h"

namespace vantrel::forms {

using vantrel::win32::PaintDc;
using vantrel::win32::SelectGuard;
using vantrel::win32::W;

namespace {

// Property name under which each window stores its TControl pointer; FromHandle reads it.
constexpr wchar_t kControlProp[] = L"VantrelControl";
constexpr wchar_t kPanelClass[] = L"VantrelPanel";
constexpr wchar_t kLabelClass[] = L"VantrelLabel";
constexpr wchar_t kScrollBoxClass[] = L"VantrelScrollBox";

// Registers a window class once per module, and a class already known under the name is left as it
// is. CS_DBLCLKS lets these windows receive double-click messages.
void RegisterOwnClass(const wchar_t* name, WNDPROC proc) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  if (::GetClassInfoExW(::GetModuleHandleW(nullptr), name, &wc)) return;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = proc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = name;
  ::RegisterClassExW(&wc);
}

// Off-screen copy of one rectangle of a DC. Drawing goes to a compatible bitmap whose origin is
// moved to the rectangle's corner, so callers keep using the target's coordinates. The destructor
// copies the result back in one BitBlt. Copying is deleted because each copy would blit and
// restore the bitmap again.
struct BufferedPaint {
  BufferedPaint(HDC target, const RECT& rc) : target_(target), rc_(rc) {
    mem_.reset(::CreateCompatibleDC(target));
    // Width and height are kept at least 1 so that an empty rectangle still yields a bitmap.
    bmp_.reset(::CreateCompatibleBitmap(target, std::max<LONG>(1, rc.right - rc.left),
                                        std::max<LONG>(1, rc.bottom - rc.top)));
    old_ = ::SelectObject(mem_.get(), bmp_.get());
    ::SetWindowOrgEx(mem_.get(), rc.left, rc.top, nullptr);
  }
  BufferedPaint(const BufferedPaint&) = delete;
  BufferedPaint& operator=(const BufferedPaint&) = delete;
  // The blit reads from the rectangle's own corner to match the shifted window origin. The
  // original bitmap is selected back first, so the bitmap member is no longer selected when the
  // members are destroyed (bitmap before DC).
  ~BufferedPaint() {
    ::BitBlt(target_, rc_.left, rc_.top, rc_.right - rc_.left, rc_.bottom - rc_.top, mem_.get(), rc_.left,
             rc_.top, SRCCOPY);
    ::SelectObject(mem_.get(), old_);
  }
  HDC dc() const { return mem_.get(); }

 private:
  HDC target_;
  RECT rc_;
  vantrel::win32::UniqueMemoryDc mem_;
  vantrel::win32::UniqueBitmap bmp_;
  HGDIOBJ old_;
};

// Paints a whole window through an off-screen bitmap, so nothing flickers.
template <typename PaintFn>
void PaintBuffered(HWND hwnd, PaintFn paint) {
  // buffer is declared after pdc, so it is destroyed first and its copy reaches the window's DC
  // while that DC is still in use.
  PaintDc pdc(hwnd);
  RECT client;
  ::GetClientRect(hwnd, &client);
  BufferedPaint buffer(pdc.get(), client);
  paint(buffer.dc(), client);
}

// The answer to WM_CTLCOLOR* for a text field: the style's field colours and brush.
LRESULT FieldColours(HDC dc) {
  // The text and background colours set on the DC cover the characters, and the returned brush
  // fills the rest of the field.
  const StyleColors& c = TStyleManager::Colors();
  ::SetTextColor(dc, c.windowText);
  ::SetBkColor(dc, c.window);
  return reinterpret_cast<LRESULT>(SolidBrush(c.window));
}

void FillSolid(HDC dc, const RECT& rc, COLORREF color) { ::FillRect(dc, &rc, SolidBrush(color)); }

void FrameSolid(HDC dc, const RECT& rc, COLORREF color) { ::FrameRect(dc, &rc, SolidBrush(color)); }

// Draws one-pixel lines: top and left in topLeft, bottom and right in bottomRight. The latter are
// drawn last, so they take the top-right and bottom-left corners.
void DrawBevel(HDC dc, const RECT& rc, COLORREF topLeft, COLORREF bottomRight) {
  FillSolid(dc, {rc.left, rc.top, rc.right, rc.top + 1}, topLeft);
  FillSolid(dc, {rc.left, rc.top, rc.left + 1, rc.bottom}, topLeft);
  FillSolid(dc, {rc.left, rc.bottom - 1, rc.right, rc.bottom}, bottomRight);
  FillSolid(dc, {rc.right - 1, rc.top, rc.right, rc.bottom}, bottomRight);
}

void DrawCaption(HDC dc, const std::u16string& text, RECT rc, HFONT font, COLORREF color, UINT flags) {
  SelectGuard f(dc, font);
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, color);
  const UINT centred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  // Only single-line centred text without an ellipsis goes through Uniscribe, because the code
  // places it by hand and does no truncation. All other text, and any failed analysis, falls back
  // to DrawTextW.
  if ((flags & centred) == centred && !(flags & DT_END_ELLIPSIS) && !text.empty()) {
    // Uniscribe draws surrogate pairs (the copy buttons' emoji) where DrawTextW shows boxes.
    SCRIPT_STRING_ANALYSIS ssa = nullptr;
    const int length = static_cast<int>(text.size());
    // The glyph buffer holds 1.5 glyphs per character plus 16, e.g. 31 for 10 characters.
    // SSA_FALLBACK lets another font supply characters the selected one lacks.
    if (SUCCEEDED(::ScriptStringAnalyse(dc, W(text), length, length * 3 / 2 + 16, -1, SSA_GLYPHS | SSA_FALLBACK, 0,
                                        nullptr, nullptr, nullptr, nullptr, nullptr, &ssa))) {
      const SIZE* size = ::ScriptString_pSize(ssa);
      TEXTMETRICW tm{};
      ::GetTextMetricsW(dc, &tm);
      // The text is centred by hand, x from the analysed width and y from the font's full height.
      // For example, 60-wide text in a 100-wide box starts 20 in. ETO_CLIPPED keeps the output
      // inside rc.
      int width = size ? size->cx : 0;
      int x = rc.left + ((rc.right - rc.left) - width) / 2;
      int y = rc.top + ((rc.bottom - rc.top) - tm.tmHeight) / 2;
      ::ScriptStringOut(ssa, x, y, ETO_CLIPPED, &rc, 0, 0, FALSE);
      ::ScriptStringFree(&ssa);
      return;
    }
  }
  ::DrawTextW(dc, W(text), static_cast<int>(text.size()), &rc, flags | DT_NOPREFIX);
}

std::u16string WindowText(HWND hwnd) {
  // The buffer is the length from GetWindowTextLengthW plus one for the terminator. The string is
  // then cut to the count actually copied, and a negative count becomes empty.
  int n = ::GetWindowTextLengthW(hwnd);
  std::wstring buffer(static_cast<std::size_t>(n) + 1, L'\0');
  n = ::GetWindowTextW(hwnd, buffer.data(), n + 1);
  buffer.resize(static_cast<std::size_t>(std::max(n, 0)));
  return vantrel::win32::U16(buffer);
}

}  // namespace

// Runs fn and turns any escaping exception into a message through Application, so nothing thrown
// in a handler crosses a window procedure; with no Application the exception is dropped. Unknown
// exception types are shown as an Exception with an empty message.
void Guarded(const std::function<void()>& fn) noexcept {
  try {
    fn();
  } catch (const Exception& e) {
    if (Application) Application->ShowException(e);
  } catch (const std::exception& e) {
    if (Application) Application->ShowException(e);
  } catch (...) {
    if (Application) Application->ShowException(Exception(u""));
  }
}

// ---------------------------------------------------------------- TComponent

TComponent::TComponent(TComponent* owner) : owner_(owner) {}

TComponent::~TComponent() { DestroyComponents(); }

void TComponent::DestroyComponents() noexcept {
  // Each component is taken off the list before it is destroyed at the end of the iteration, so a
  // destructor that looks at its owner's list no longer finds itself. Destruction runs from the
  // last added to the first.
  while (!owned_.empty()) {
    auto last = std::move(owned_.back());
    owned_.pop_back();
  }
}

// Removes this from its owner and destroys it: the owning pointer is moved into self and dies when
// Free returns, so nothing may use this after the call. A component without an owner, or missing
// from its owner's list, is left alone.
void TComponent::Free() {
  if (!owner_) return;
  auto& list = owner_->owned_;
  auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
  if (it == list.end()) return;
  auto self = std::move(*it);
  list.erase(it);
}

// ---------------------------------------------------------------- TControl

TControl::TControl(TComponent* owner) : TComponent(owner) {}

// Tear-down runs in this order: owned components go first, children lose their parent link, this
// leaves its parent's list, then the window is unhooked from the object so that later messages no
// longer reach it.
TControl::~TControl() {
  DestroyComponents();
  for (TControl* child : children_) child->parent_ = nullptr;
  children_.clear();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  if (hwnd_) {
    ::RemovePropW(hwnd_.get(), kControlProp);
    if (subclassed_) ::RemoveWindowSubclass(hwnd_.get(), &TControl::SubclassProc, 1);
    // The tooltip entry is removed only when one was added. ParentForm is asked only while a
    // parent is still linked, since it walks the parent_ chain.
    if (TForm* form = parent_ ? ParentForm() : nullptr; form && form->TooltipHandle() && hintRegistered_) {
      TOOLINFOW ti{};
      ti.cbSize = sizeof ti;
      ti.hwnd = ::GetParent(hwnd_.get());
      ti.uId = reinterpret_cast<UINT_PTR>(hwnd_.get());
      ::SendMessageW(form->TooltipHandle(), TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    }
  }
}

// Returns null for a null handle or for a window without the property.
TControl* TControl::FromHandle(HWND hwnd) {
  return hwnd ? static_cast<TControl*>(::GetPropW(hwnd, kControlProp)) : nullptr;
}

// Returns the root of the parent chain if it is a form, and null otherwise.
TForm* TControl::ParentForm() {
  TControl* c = this;
  while (c->parent_) c = c->parent_;
  return dynamic_cast<TForm*>(c);
}

// Links and creates in one step, so it must be called once per control, and the parent must
// already have its window. The object's pointer goes in as the creation parameter, which ClassProc
// picks up at WM_NCCREATE for the library's own classes; other classes are subclassed after
// creation instead. The window starts at zero size, and the parent's Realign at the end gives it
// its place.
void TControl::SetParent(TControl* parent) {
  parent_ = parent;
  parent->children_.push_back(this);
  WindowSpec spec = Spec();
  // Registration is skipped when the class already exists, so repeating it for every control costs
  // only a lookup.
  RegisterOwnClass(kPanelClass, &TControl::ClassProc);
  RegisterOwnClass(kLabelClass, &TControl::ClassProc);
  RegisterOwnClass(kScrollBoxClass, &TControl::ClassProc);
  HWND hwnd = ::CreateWindowExW(spec.exStyle, spec.className, W(text_), spec.style | WS_CHILD, 0, 0, 0, 0,
                                parent->Handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId)),
                                ::GetModuleHandleW(nullptr), this);
  if (!hwnd) throw Exception(u"Cannot create the window of " + Name);
  // A control paints itself unless the spec says otherwise, and by default only a window that
  // isn't subclassed does.
  paintsItself_ = spec.paintsItself.value_or(!spec.subclass);
  if (spec.subclass) {
    hwnd_.reset(hwnd);
    ::SetPropW(hwnd, kControlProp, this);
    ::SetWindowSubclass(hwnd, &TControl::SubclassProc, 1, reinterpret_cast<DWORD_PTR>(this));
    subclassed_ = true;
  }
  ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), FALSE);
  HandleCreated();
  if (!hint_.empty() || ShowHint) RegisterHint();
  parent->Realign();
}

LRESULT CALLBACK TControl::ClassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // WM_NCCREATE carries the creation parameter. Messages before it, and windows created without an
  // object, go straight to DefWindowProcW.
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
    auto* self = static_cast<TControl*>(cs->lpCreateParams);
    if (self) {
      self->hwnd_.reset(hwnd);
      ::SetPropW(hwnd, kControlProp, self);
    }
  }
  TControl* self = FromHandle(hwnd);
  if (!self) return ::DefWindowProcW(hwnd, msg, wp, lp);
  return self->RouteGuarded(msg, wp, lp, &::DefWindowProcW);
}

// ref is the TControl pointer given to SetWindowSubclass in SetParent.
LRESULT CALLBACK TControl::SubclassProc(HWND, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref) {
  return reinterpret_cast<TControl*>(ref)->RouteGuarded(msg, wp, lp, &::DefSubclassProc);
}

// fallback is DefWindowProcW for the library's own classes and DefSubclassProc for subclassed
// windows. hwnd is read before Route runs because WM_NCDESTROY releases hwnd_ inside it.
LRESULT TControl::RouteGuarded(UINT msg, WPARAM wp, LPARAM lp, LRESULT(CALLBACK* fallback)(HWND, UINT, WPARAM, LPARAM)) {
  HWND hwnd = hwnd_.get();
  LRESULT result = 0;
  bool handled = false;
  Guarded([&] {
    result = Route(msg, wp, lp);
    handled = true;
  });
  // A handler that failed leaves the message to Windows.
  return handled ? result : fallback(hwnd, msg, wp, lp);
}

LRESULT TControl::Route(UINT msg, WPARAM wp, LPARAM lp) {
  // This is the window's last message. The property and subclass are removed and default
  // processing runs while the handle is still known; only then does hwnd_ let go of the handle and
  // the subclass flag get cleared.
  if (msg == WM_NCDESTROY) {
    HWND hwnd = hwnd_.get();
    ::RemovePropW(hwnd, kControlProp);
    if (subclassed_) ::RemoveWindowSubclass(hwnd, &TControl::SubclassProc, 1);
    LRESULT r = subclassed_ ? ::DefSubclassProc(hwnd, msg, wp, lp) : ::DefWindowProcW(hwnd, msg, wp, lp);
    hwnd_.release();
    subclassed_ = false;
    return r;
  }
  LRESULT result = 0;
  // A notification about a child is answered by that child first, and only unclaimed messages
  // reach this control's WndProc.
  if (ReflectToChild(msg, wp, lp, result)) return result;
  return WndProc(msg, wp, lp);
}

// Finds the child a parent-bound message is about and lets its Notify answer. Colour messages are
// always answered here, with the field colours if the child declines. Other messages are claimed
// only when the sender is another wrapped control and its Notify returns true.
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
      // Menu items have no window, so owner-drawn menus stay with this control.
      if (dis->CtlType != ODT_MENU) from = dis->hwndItem;
      break;
    }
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
  // A message from this control's own window isn't reflected back to it.
  if (!from || from == hwnd_.get()) return false;
  TControl* target = FromHandle(from);
  return target && target->Notify(msg, wp, lp, result);
}

LRESULT TControl::DefaultHandler(UINT msg, WPARAM wp, LPARAM lp) {
  return subclassed_ ? ::DefSubclassProc(hwnd_.get(), msg, wp, lp) : ::DefWindowProcW(hwnd_.get(), msg, wp, lp);
}

LRESULT TControl::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  // For WS_EX_CLIENTEDGE windows the default non-client paint runs first. The two outer pixel
  // rings of the window rectangle are then overdrawn: the frame colour outside, the background
  // colour inside.
  if (msg == WM_NCPAINT && (::GetWindowLongW(hwnd_.get(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE)) {
    LRESULT r = DefaultHandler(msg, wp, lp);
    // The sunken edge in the style's colours.
    RECT rc;
    ::GetWindowRect(hwnd_.get(), &rc);
    ::OffsetRect(&rc, -rc.left, -rc.top);
    vantrel::win32::WindowDc dc(hwnd_.get(), true);
    const StyleColors& c = TStyleManager::Colors();
    FrameSolid(dc.get(), rc, c.frame);
    ::InflateRect(&rc, -1, -1);
    FrameSolid(dc.get(), rc, BackgroundColor());
    return r;
  }
  switch (msg) {
    case WM_ERASEBKGND:
      // Windows that paint themselves skip erasing, because Paint fills everything through the
      // buffer.
      if (paintsItself_) return 1;
      break;
    case WM_PAINT:
      if (!paintsItself_) break;
      // Everything is painted in Paint, through a buffer.
      PaintBuffered(hwnd_.get(), [this](HDC dc, const RECT& client) { Paint(dc, client); });
      return 0;
    case WM_SIZE: {
      // Children are laid out after the default handling, once the new client size is in effect.
      LRESULT r = DefaultHandler(msg, wp, lp);
      Realign();
      return r;
    }
    default:
      break;
  }
  return DefaultHandler(msg, wp, lp);
}

bool TControl::Notify(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

void TControl::Paint(HDC dc, const RECT& client) { FillBackground(dc, client); }

// Bounds are in designed pixels at 96 dpi, and Realign scales them. Before the window exists, or
// without a parent, they are only stored.
void TControl::SetBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  if (parent_ && hwnd_) parent_->Realign();
}

// Returns the client rectangle that children are laid out in; subclasses shrink it for bevels or
// tabs. It is empty when there is no window.
RECT TControl::AlignArea() const {
  RECT rc{};
  if (hwnd_) ::GetClientRect(hwnd_.get(), &rc);
  return rc;
}

// Returns the DPI of the form at the root of the parent chain, or 96 when the chain doesn't end in
// a form.
int TControl::Dpi() const {
  const TControl* c = this;
  while (c->parent_) c = c->parent_;
  auto* form = dynamic_cast<const TForm*>(c);
  return form ? form->FormDpi() : 96;
}

// Converts designed pixels to physical ones: at 144 dpi, Scale(10) is 15. MulDiv rounds to the
// nearest value.
int TControl::Scale(int designed) const { return ::MulDiv(designed, Dpi(), 96); }

// Lays out children in a fixed order: top, bottom, left, right, then client. Each band takes its
// slice of what earlier bands left, and undocked children are placed last at their own scaled
// position. Nothing happens without a window or children, or while the form reports it is laying
// out.
void TControl::Realign() {
  if (!hwnd_ || children_.empty()) return;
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
    // The sort key orders docked controls from the edge inwards by their designed position. Bottom
    // and right bands use the negated far edge, so the lowest or rightmost comes first, and
    // stable_sort keeps list order for ties.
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
  // Example at 96 dpi, no margins: two top bands of height 20 take 0..20 and 20..40, and area.top
  // ends at 40. A Top and Bottom margin of 4 each makes a band use 28.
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
  // Every alClient child gets the same remaining area; the area is not split between them.
  for (TControl* c : docked(TAlign::alClient)) {
    RECT m = margins(c);
    c->ApplyBounds({area.left + m.left, area.top + m.top, area.right - m.right, area.bottom - m.bottom});
  }
  // A scroll box's children stand where its content is scrolled to.
  auto* box = dynamic_cast<TScrollBox*>(this);
  // The scroll position is in designed pixels, and undocked children are moved up by its scaled
  // value.
  int scrolled = box ? Scale(box->VertPosition()) : 0;
  for (TControl* c : children_) {
    if (c->Align != TAlign::alNone) continue;
    int x = Scale(c->left_), y = Scale(c->top_) - scrolled;
    c->ApplyBounds({x, y, x + Scale(c->width_), y + Scale(c->height_)});
  }
}

// Sets the window to the physical rc. A combo box's height grows by its open list, e.g. item
// height 16 with 8 entries adds 130, and FontChanged then refits the closed box. A negative size
// is clamped to 0.
void TControl::ApplyBounds(const RECT& rc) {
  if (!hwnd_) return;
  int height = rc.bottom - rc.top;
  if (auto* combo = dynamic_cast<TComboBox*>(this)) {
    // A drop-down combo's window height includes its open list.
    int item = static_cast<int>(::SendMessageW(hwnd_.get(), CB_GETITEMHEIGHT, 0, 0));
    height += std::max(1, item) * std::max(1, combo->DropDownCount) + 2;
  }
  ::SetWindowPos(hwnd_.get(), nullptr, rc.left, rc.top, std::max<LONG>(0, rc.right - rc.left), std::max(0, height),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  if (auto* combo = dynamic_cast<TComboBox*>(this)) combo->FontChanged();
}

// The font is stored even without a window and is applied to the window, with a repaint, only when
// it exists.
void TControl::SetFont(const TFont& font) {
  font_ = font;
  if (hwnd_) {
    ::SendMessageW(hwnd_.get(), WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), TRUE);
    FontChanged();
  }
}

// Returns the nearest font set on this control or an ancestor, else one default TFont shared by
// all.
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

// Changes only the window, leaving text_ to the caller, so edits can compare against the old
// stored text after the update.
void TControl::UpdateWindowText(const std::u16string& text) {
  if (!hwnd_) return;
  ::SetWindowTextW(hwnd_.get(), W(text));
  ::InvalidateRect(hwnd_.get(), nullptr, TRUE);
}

// Registers the tool on first use, and later changes update the tooltip's text in place. Without a
// window only hint_ is stored, and SetParent registers it later.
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
  // TTF_IDISHWND makes uId the control's handle, so the tool covers the whole window. TTF_SUBCLASS
  // lets the tooltip watch mouse messages itself. The tool belongs to the control's parent window.
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.hwnd = ::GetParent(hwnd_.get());
  ti.uId = reinterpret_cast<UINT_PTR>(hwnd_.get());
  ti.lpszText = const_cast<wchar_t*>(W(hint_));
  // hintRegistered_ stays false on failure, so a later SetHint or SetParent tries again.
  hintRegistered_ = ::SendMessageW(form->TooltipHandle(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)) != 0;
}

// Reads the WS_VISIBLE style bit, and is false without a window.
bool TControl::Visible() const { return hwnd_ && (::GetWindowLongW(hwnd_.get(), GWL_STYLE) & WS_VISIBLE); }

void TControl::SetVisible(bool visible) {
  // SW_SHOWNA shows the window without activating it; without a window nothing happens.
  if (hwnd_) ::ShowWindow(hwnd_.get(), visible ? SW_SHOWNA : SW_HIDE);
}

// Only clWindow selects the field colour; every other Color value gives the face colour.
COLORREF TControl::BackgroundColor() const {
  const StyleColors& c = TStyleManager::Colors();
  return Color == TColor::clWindow ? c.window : c.face;
}

void TControl::FillBackground(HDC dc, const RECT& rc) const { FillSolid(dc, rc, BackgroundColor()); }

// Visits depth-first, each child before its own children.
void TControl::ForEachDescendant(const std::function<void(TControl*)>& fn) {
  for (TControl* child : children_) {
    fn(child);
    child->ForEachDescendant(fn);
  }
}

// Sends the font again, lets the control refit to it, and repaints the whole window with erase;
// without a window nothing happens.
void TControl::StyleChanged() {
  if (!hwnd_) return;
  ::SendMessageW(hwnd_.get(), WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), FALSE);
  FontChanged();
  ::InvalidateRect(hwnd_.get(), nullptr, TRUE);
}

// ---------------------------------------------------------------- TPanel

TPanel::TPanel(TComponent* owner) : TControl(owner) {}

// WS_EX_CONTROLPARENT makes dialog navigation step into the panel's children.
TControl::WindowSpec TPanel::Spec() const {
  return {kPanelClass, WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT};
}

// Shrinks one pixel on each side when a bevel is drawn, so children don't cover it.
RECT TPanel::AlignArea() const {
  RECT rc = TControl::AlignArea();
  if (BevelOuter != TBevelCut::bvNone) ::InflateRect(&rc, -1, -1);
  return rc;
}

void TPanel::Paint(HDC dc, const RECT& client) {
  FillBackground(dc, client);
  const StyleColors& c = TStyleManager::Colors();
  if (BevelOuter == TBevelCut::bvRaised) DrawBevel(dc, client, c.bevelLight, c.bevelDark);
  if (BevelOuter == TBevelCut::bvLowered) DrawBevel(dc, client, c.bevelDark, c.bevelLight);
}

// ---------------------------------------------------------------- TLabel

TLabel::TLabel(TComponent* owner) : TControl(owner) {}

TControl::WindowSpec TLabel::Spec() const { return {kLabelClass, WS_VISIBLE | WS_CLIPSIBLINGS}; }

// The parent's background is filled first so the label blends into it. Multi-line labels wrap,
// while vertical centring or an ellipsis forces a single line.
void TLabel::Paint(HDC dc, const RECT& client) {
  if (Parent()) Parent()->FillBackground(dc, client);
  UINT flags = Alignment == TAlignment::taCenter        ? DT_CENTER
               : Alignment == TAlignment::taRightJustify ? DT_RIGHT
                                                         : DT_LEFT;
  if (CentreVertically) flags |= DT_VCENTER | DT_SINGLELINE;
  if (EndEllipsis) flags |= DT_END_ELLIPSIS | DT_SINGLELINE;
  if (!(flags & DT_SINGLELINE)) flags |= DT_WORDBREAK;
  DrawCaption(dc, text_, client, FontHandle(), TStyleManager::Colors().faceText, flags);
}

// ---------------------------------------------------------------- TButton

TButton::TButton(TComponent* owner) : TControl(owner) {}

TControl::WindowSpec TButton::Spec() const {
  return {L"BUTTON", WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW | WS_CLIPSIBLINGS, 0, true};
}

LRESULT TButton::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    // The first move after the mouse enters arms a one-shot leave notification. Later moves do
    // nothing until WM_MOUSELEAVE clears hot_.
    case WM_MOUSEMOVE:
      if (!hot_) {
        hot_ = true;
        TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, Handle(), 0};
        ::TrackMouseEvent(&tme);
        ::InvalidateRect(Handle(), nullptr, FALSE);
      }
      break;
    case WM_MOUSELEAVE:
      hot_ = false;
      ::InvalidateRect(Handle(), nullptr, FALSE);
      break;
    case WM_LBUTTONDBLCLK:
      // An owner-drawn button turns a quick second click into BN_DOUBLECLICKED: make it a click.
      msg = WM_LBUTTONDOWN;
      break;
    // The owner-draw handler covers the whole button, so background erasing is skipped.
    case WM_ERASEBKGND:
      return 1;
    default:
      break;
  }
  return TControl::WndProc(msg, wp, lp);
}

bool TButton::Notify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
    if (OnClick) OnClick(this);
    result = 0;
    return true;
  }
  if (msg == WM_DRAWITEM) {
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
    const StyleColors& c = TStyleManager::Colors();
    bool pressed = (dis->itemState & ODS_SELECTED) != 0;
    RECT rc = dis->rcItem;
    // Drawn into a buffer over the item rectangle, which is copied to the item DC when buffer goes
    // out of scope at the end of this branch.
    BufferedPaint buffer(dis->hDC, rc);
    HDC dc = buffer.dc();
    // Colour precedence is pressed, then hot, then normal, and a hot or pressed button gets the
    // highlight border.
    FillSolid(dc, rc, pressed ? c.buttonPressed : hot_ ? c.buttonHot : c.button);
    FrameSolid(dc, rc, hot_ || pressed ? c.highlight : c.buttonBorder);
    RECT textRc = rc;
    if (pressed) ::OffsetRect(&textRc, 1, 1);
    DrawCaption(dc, text_, textRc, CaptionFont(), c.buttonText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The focus rectangle sits two pixels inside the border.
    if (dis->itemState & ODS_FOCUS) {
      RECT focus = rc;
      ::InflateRect(&focus, -2, -2);
      ::SetTextColor(dc, c.buttonText);
      ::DrawFocusRect(dc, &focus);
    }
    result = TRUE;
    return true;
  }
  return false;
}

TBitBtn::TBitBtn(TComponent* owner) : TButton(owner) {}

// The caption is drawn in the symbol font; everything else is TButton's.
HFONT TBitBtn::CaptionFont() const { return SymbolFontFor(Font(), Dpi()); }

// ---------------------------------------------------------------- TEdit

TCustomEdit::TCustomEdit(TComponent* owner) : TControl(owner) { Color = TColor::clWindow; }

TEdit::TEdit(TComponent* owner) : TCustomEdit(owner) {}

TControl::WindowSpec TEdit::Spec() const {
  return {L"EDIT", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | WS_CLIPSIBLINGS, WS_EX_CLIENTEDGE, true};
}

// Returns the live window text when there is a window, otherwise the stored text.
std::u16string TCustomEdit::Text() const { return Handle() ? WindowText(Handle()) : text_; }

// Returns early when the text doesn't change, so repeating a value fires no event.
void TCustomEdit::SetText(const std::u16string& text) {
  if (Text() == text) return;
  UpdateWindowText(text);
  // EN_CHANGE has normally raised the event by now; make sure it ran once.
  if (text_ != text) {
    text_ = text;
    if (OnChange) OnChange(this);
  }
}

// The window text is compared with text_, so an EN_CHANGE that follows SetText, which has already
// stored the text, doesn't fire OnChange a second time.
bool TCustomEdit::Notify(UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
  if (msg == WM_COMMAND && HIWORD(wp) == EN_CHANGE) {
    std::u16string now = WindowText(Handle());
    if (now != text_) {
      text_ = std::move(now);
      if (OnChange) OnChange(this);
    }
    result = 0;
    return true;
  }
  return false;
}

TMemo::TMemo(TComponent* owner) : TCustomEdit(owner) {}

// No WS_TABSTOP, so Tab skips the memo. ReadOnly takes effect only when the window is created.
TControl::WindowSpec TMemo::Spec() const {
  DWORD style = WS_VISIBLE | ES_MULTILINE | WS_CLIPSIBLINGS;
  if (ReadOnly) style |= ES_READONLY;
  return {L"EDIT", style, WS_EX_CLIENTEDGE, true};
}

void TMemo::SetLines(const std::vector<std::u16string>& lines) {
  std::u16string text;
  // Lines are joined with CRLF, which the multi-line edit control needs for line breaks; no
  // trailing break is added.
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? u"\r\n" : u"") + lines[i];
  SetText(text);
}

// ---------------------------------------------------------------- TComboBox

TComboBox::TComboBox(TComponent* owner) : TControl(owner) {}

TControl::WindowSpec TComboBox::Spec() const {
  DWORD style = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_CLIPSIBLINGS;
  if (Sorted) style |= CBS_SORT;
  return {L"COMBOBOX", style, 0, true};
}

// CB_SETMINVISIBLE sets how many entries the open list shows.
void TComboBox::HandleCreated() {
  ::SendMessageW(Handle(), CB_SETMINVISIBLE, static_cast<WPARAM>(DropDownCount), 0);
  FontChanged();
}

// Example: wanted 24, shown 28, field 18, so the field is set to 14 and the window is measured
// again, for at most three passes.
void TComboBox::FontChanged() {
  // The closed box as high as designed: its height is the selection field's
  // plus a frame, so the field is sized until the whole comes out right.
  HWND h = Handle();
  const int wanted = Scale(Height());
  for (int attempt = 0; attempt < 3; ++attempt) {
    RECT wr;
    ::GetWindowRect(h, &wr);
    int shown = static_cast<int>(wr.bottom - wr.top);
    if (shown == wanted || shown <= 0) break;
    int field = static_cast<int>(::SendMessageW(h, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
    if (field + wanted - shown <= 0) break;
    ::SendMessageW(h, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field + wanted - shown);
  }
}

// Keeps the typed text across CB_RESETCONTENT, which empties the field as well as the list.
void TComboBox::ItemsClear() {
  ++programmatic_;
  std::u16string keep = Text();
  ::SendMessageW(Handle(), CB_RESETCONTENT, 0, 0);
  ::SetWindowTextW(Handle(), W(keep));
  --programmatic_;
}

void TComboBox::ItemsAdd(const std::u16string& item) {
  ::SendMessageW(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(W(item)));
}

// other must have its window. Items are appended one by one, so with CBS_SORT they are sorted
// again.
void TComboBox::ItemsAssign(const TComboBox& other) {
  BeginUpdate();
  ItemsClear();
  for (int i = 0; i < other.ItemsCount(); ++i) ItemsAdd(other.Items(i));
  EndUpdate();
}

int TComboBox::ItemsCount() const { return static_cast<int>(::SendMessageW(Handle(), CB_GETCOUNT, 0, 0)); }

// Returns empty for an out-of-range index or a failed read; otherwise the buffer is sized by
// CB_GETLBTEXTLEN plus a terminator.
std::u16string TComboBox::Items(int index) const {
  if (index < 0 || index >= ItemsCount()) return {};
  auto n = ::SendMessageW(Handle(), CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (n == CB_ERR) return {};
  std::wstring buffer(static_cast<std::size_t>(n) + 1, L'\0');
  n = ::SendMessageW(Handle(), CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
  buffer.resize(n == CB_ERR ? 0 : static_cast<std::size_t>(n));
  return vantrel::win32::U16(buffer);
}

// WM_SETREDRAW FALSE stops painting until EndUpdate, which turns it back on and invalidates with
// erase so the changes appear at once.
void TComboBox::BeginUpdate() { ::SendMessageW(Handle(), WM_SETREDRAW, FALSE, 0); }

void TComboBox::EndUpdate() {
  ::SendMessageW(Handle(), WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(Handle(), nullptr, TRUE);
}

int TComboBox::ItemIndex() const { return static_cast<int>(::SendMessageW(Handle(), CB_GETCURSEL, 0, 0)); }

void TComboBox::SetItemIndex(int index) {
  // A position that names no entry leaves none selected and the field empty.
  if (index < 0 || index >= ItemsCount()) index = -1;
  // programmatic_ is a counter, so nested programmatic changes stay silent until the outermost one
  // ends.
  ++programmatic_;
  ::SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  if (index < 0) ::SetWindowTextW(Handle(), L"");
  --programmatic_;
}

std::u16string TComboBox::Text() const { return Handle() ? WindowText(Handle()) : text_; }

void TComboBox::SetText(const std::u16string& text) {
  ++programmatic_;
  text_ = text;
  // A text that names an entry selects it, as a typed one would.
  auto found = ::SendMessageW(Handle(), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(W(text)));
  // CB_FINDSTRINGEXACT ignores case, so the item is compared again. An entry that differs only in
  // case is not selected, and the text is set as given.
  if (found != CB_ERR && Items(static_cast<int>(found)) == text) {
    ::SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(found), 0);
  } else {
    ::SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    ::SetWindowTextW(Handle(), W(text));
  }
  --programmatic_;
}

bool TComboBox::Notify(UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
  if (msg == WM_COMMAND) {
    WORD code = HIWORD(wp);
    // Only user edits and picks fire OnChange. CBN_EDITUPDATE is claimed along with them but fires
    // nothing.
    if ((code == CBN_SELCHANGE || code == CBN_EDITCHANGE) && programmatic_ == 0) {
      if (OnChange) OnChange(this);
    }
    if (code == CBN_SELCHANGE || code == CBN_EDITCHANGE || code == CBN_EDITUPDATE) {
      result = 0;
      return true;
    }
  }
  return false;
}

LRESULT TComboBox::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT: {
      PaintDc pdc(Handle());
      Paint(pdc.get());
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    // Colour messages from the combo's own edit field and list arrive at the combo window, which
    // answers them with the field colours.
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      return FieldColours(reinterpret_cast<HDC>(wp));
    default:
      return TControl::WndProc(msg, wp, lp);
  }
}

// Paints straight onto the paint DC with the edit field clipped out, and resets the clip region at
// the end so it doesn't stay on the DC.
void TComboBox::Paint(HDC dc) {
  const StyleColors& c = TStyleManager::Colors();
  RECT client;
  ::GetClientRect(Handle(), &client);
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  ::GetComboBoxInfo(Handle(), &info);
  // Everything but the edit field, which paints itself.
  RECT field = info.rcItem;
  vantrel::win32::UniqueRegion clip(::CreateRectRgnIndirect(&client));
  vantrel::win32::UniqueRegion hole(::CreateRectRgnIndirect(&field));
  ::CombineRgn(clip.get(), clip.get(), hole.get(), RGN_DIFF);
  ::SelectClipRgn(dc, clip.get());
  FillSolid(dc, client, c.window);
  FrameSolid(dc, client, c.frame);
  RECT button = info.rcButton;
  // A combo without a drop button reports an empty rectangle, and the arrow is skipped.
  if (button.right > button.left) {
    FillSolid(dc, button, c.button);
    int cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2;
    int s = std::max(2, Scale(3));
    POINT arrow[3] = {{cx - s, cy - s / 2}, {cx + s + 1, cy - s / 2}, {cx, cy + s / 2 + 1}};
    SelectGuard brush(dc, SolidBrush(c.buttonText));
    SelectGuard pen(dc, ::GetStockObject(NULL_PEN));
    ::Polygon(dc, arrow, 3);
  }
  ::SelectClipRgn(dc, nullptr);
}

// ---------------------------------------------------------------- TPageControl

TPageControl::TPageControl(TComponent* owner) : TControl(owner) {}

TControl::WindowSpec TPageControl::Spec() const {
  return {WC_TABCONTROLW, WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT, true,
          true};
}

// The tab is inserted at the end, matching the page's index in pages_, so tab index and page index
// agree. The caption is read once, when the page is added.
void TPageControl::AddPage(TTabSheet* page) {
  pages_.push_back(page);
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  std::u16string caption = page->Caption();
  item.pszText = const_cast<wchar_t*>(W(caption));
  ::SendMessageW(Handle(), TCM_INSERTITEMW, pages_.size() - 1, reinterpret_cast<LPARAM>(&item));
  ShowSelected();
}

// Returns null when no tab is selected (TCM_GETCURSEL gives -1) or the index is past the known
// pages.
TTabSheet* TPageControl::ActivePage() const {
  int i = ActivePageIndex();
  return i >= 0 && i < PageCount() ? pages_[static_cast<std::size_t>(i)] : nullptr;
}

int TPageControl::ActivePageIndex() const {
  return static_cast<int>(::SendMessageW(Handle(), TCM_GETCURSEL, 0, 0));
}

// A page not added to this control is ignored.
void TPageControl::SetActivePage(TTabSheet* page) {
  auto it = std::find(pages_.begin(), pages_.end(), page);
  if (it == pages_.end()) return;
  ::SendMessageW(Handle(), TCM_SETCURSEL, static_cast<WPARAM>(it - pages_.begin()), 0);
  ShowSelected();
}

// Hides every other page first, then shows the active one and raises it to the top of the z-order
// above its siblings; the tab control is repainted with erase.
void TPageControl::ShowSelected() {
  TTabSheet* active = ActivePage();
  for (TTabSheet* page : pages_)
    if (page != active) page->SetVisible(false);
  if (active) {
    active->SetVisible(true);
    ::SetWindowPos(active->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  ::InvalidateRect(Handle(), nullptr, TRUE);
}

// Pages fill the client below the first tab's bottom, 4 designed pixels in, and 24 designed pixels
// are assumed when the tab rectangle can't be read. At 96 dpi, with tab bottom 22 in a 300x200
// client, the area is 4,26 to 296,196.
RECT TPageControl::AlignArea() const {
  RECT client = TControl::AlignArea();
  RECT tab{};
  int bottom = Scale(24);
  if (::SendMessageW(Handle(), TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&tab))) bottom = tab.bottom;
  return {client.left + Scale(4), bottom + Scale(4), client.right - Scale(4), client.bottom - Scale(4)};
}

// A tab switch by the user shows the new page before OnChange, so the handler sees it active.
bool TPageControl::Notify(UINT msg, WPARAM, LPARAM lp, LRESULT& result) {
  if (msg != WM_NOTIFY) return false;
  auto* hdr = reinterpret_cast<NMHDR*>(lp);
  if (hdr->code == TCN_SELCHANGE) {
    ShowSelected();
    if (OnChange) OnChange(this);
    result = 0;
    return true;
  }
  return false;
}

// Paints the whole control: the background in the parent's colour, a framed face 2 designed pixels
// outside the page area, then each tab reaching down to that frame.
void TPageControl::Paint(HDC dc, const RECT& client) {
  const StyleColors& c = TStyleManager::Colors();
  FillSolid(dc, client, Parent() ? Parent()->BackgroundColor() : c.face);
  RECT frame = AlignArea();
  ::InflateRect(&frame, Scale(2), Scale(2));
  FillSolid(dc, frame, c.face);
  FrameSolid(dc, frame, c.frame);
  int selected = ActivePageIndex();
  for (int i = 0; i < PageCount(); ++i) {
    RECT r{};
    if (!::SendMessageW(Handle(), TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r))) continue;
    bool on = i == selected;
    if (on) {
      ::InflateRect(&r, Scale(2), 0);
      r.top -= Scale(2);
    }
    // The selected tab reaches one pixel further, over the frame's top line, so it joins the page.
    // It is also 2 designed pixels wider on each side and taller.
    r.bottom = frame.top + (on ? 1 : 0);
    FillSolid(dc, r, on ? c.tabSelected : c.tab);
    FillSolid(dc, {r.left, r.top, r.right, r.top + 1}, on ? c.highlight : c.frame);
    FillSolid(dc, {r.left, r.top, r.left + 1, r.bottom}, c.frame);
    FillSolid(dc, {r.right - 1, r.top, r.right, r.bottom}, c.frame);
    DrawCaption(dc, pages_[static_cast<std::size_t>(i)]->Caption(), r, FontHandle(), c.tabText,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
}

// Tab sheets fill their page control's area and have no bevel.
TTabSheet::TTabSheet(TComponent* owner) : TPanel(owner) {
  BevelOuter = TBevelCut::bvNone;
  Align = TAlign::alClient;
}

// The caption is only stored, so a tab already added keeps its old caption.
void TTabSheet::SetCaption(const std::u16string& caption) { caption_ = caption; }

// Creates the window under the page control first, then adds the tab, because AddPage shows or
// hides the page's window.
void TTabSheet::SetPageControl(TPageControl* control) {
  SetParent(control);
  control->AddPage(this);
}

// ---------------------------------------------------------------- TScrollBox

TScrollBox::TScrollBox(TComponent* owner) : TPanel(owner) { BevelOuter = TBevelCut::bvNone; }

TControl::WindowSpec TScrollBox::Spec() const {
  return {kScrollBoxClass, WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VSCROLL,
          WS_EX_CLIENTEDGE | WS_EX_CONTROLPARENT};
}

// Paints only the background; no bevel is drawn.
void TScrollBox::Paint(HDC dc, const RECT& client) { FillBackground(dc, client); }

// Setting a range turns AutoScroll off and clamps the current position again.
void TScrollBox::SetVertRange(int range) {
  range_ = std::max(0, range);
  AutoScroll = false;
  SetVertPosition(position_);
}

// Positions are in designed pixels: the visible height is the client height converted back to 96
// dpi, and the position is kept within 0..range minus visible. With range 1000 and a client of 300
// at 144 dpi (200 visible), the maximum is 800.
void TScrollBox::SetVertPosition(int position) {
  RECT client{};
  ::GetClientRect(Handle(), &client);
  int visible = ::MulDiv(client.bottom, 96, Dpi());
  position_ = std::clamp(position, 0, std::max(range_ - visible, 0));
  UpdateBar();
  Realign();
}

void TScrollBox::UpdateBar() {
  RECT client{};
  ::GetClientRect(Handle(), &client);
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  // The bar works in physical pixels, so range, page and position are scaled and nMax is the last
  // pixel: range 1000 at 144 dpi gives 0..1499.
  si.nMax = range_ > 0 ? Scale(range_) - 1 : 0;
  si.nPage = static_cast<UINT>(client.bottom);
  si.nPos = Scale(position_);
  ::SetScrollInfo(Handle(), SB_VERT, &si, TRUE);
}

LRESULT TScrollBox::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_VSCROLL: {
      // A line is 16 designed pixels and a page is the visible height. SB_BOTTOM asks for range_,
      // which SetVertPosition clamps.
      const int line = 16;
      RECT client{};
      ::GetClientRect(Handle(), &client);
      const int page = ::MulDiv(client.bottom, 96, Dpi());
      int pos = position_;
      switch (LOWORD(wp)) {
        case SB_LINEUP: pos -= line; break;
        case SB_LINEDOWN: pos += line; break;
        case SB_PAGEUP: pos -= page; break;
        case SB_PAGEDOWN: pos += page; break;
        case SB_TOP: pos = 0; break;
        case SB_BOTTOM: pos = range_; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
          SCROLLINFO si{};
          si.cbSize = sizeof si;
          si.fMask = SIF_TRACKPOS;
          ::GetScrollInfo(Handle(), SB_VERT, &si);
          // The thumb's track position is physical and is converted back to designed pixels.
          pos = ::MulDiv(si.nTrackPos, 96, Dpi());
          break;
        }
        default: break;
      }
      SetVertPosition(pos);
      return 0;
    }
    case WM_MOUSEWHEEL:
      // One wheel notch (WHEEL_DELTA) scrolls 48 designed pixels; rolling forward gives a positive
      // delta and scrolls up.
      SetVertPosition(position_ - GET_WHEEL_DELTA_WPARAM(wp) * 48 / WHEEL_DELTA);
      return 0;
    case WM_SIZE:
      // The panel handles the resize and realigns children before the bar's page is updated to the
      // new height.
      TPanel::WndProc(msg, wp, lp);
      UpdateBar();
      return 0;
    default:
      return TPanel::WndProc(msg, wp, lp);
  }
}

// ---------------------------------------------------------------- menus

TMenuItem* TPopupMenu::Add(const std::u16string& name, int command, const std::u16string& caption) {
  // The menu is given as the item's owner, and the item is also kept in items_ in the order added.
  TMenuItem* item = TComponent::Make<TMenuItem>(this, command, caption);
  item->Name = name;
  items_.push_back(item);
  return item;
}

// Returns the first item with the command, or null.
TMenuItem* TPopupMenu::FindCommand(int command) const {
  for (TMenuItem* item : items_)
    if (item->Command == command) return item;
  return nullptr;
}

// Builds a fresh menu from items_ on each call and remembers source. TrackPopupMenu sends the
// chosen command as WM_COMMAND to the owner window. Making the owner the foreground window first,
// and posting WM_NULL afterwards, lets the menu close when the user clicks elsewhere.
void TPopupMenu::Popup(TControl* source, POINT screen) {
  popupComponent_ = source;
  vantrel::win32::UniqueMenu menu(::CreatePopupMenu());
  for (TMenuItem* item : items_)
    ::AppendMenuW(menu.get(), MF_STRING, static_cast<UINT_PTR>(item->Command), W(item->Caption));
  TForm* form = source ? source->ParentForm() : nullptr;
  HWND owner = form ? form->Handle() : ::GetActiveWindow();
  ::SetForegroundWindow(owner);
  ::TrackPopupMenu(menu.get(), TPM_RIGHTBUTTON, screen.x, screen.y, 0, owner, nullptr);
  ::PostMessageW(owner, WM_NULL, 0, 0);
}

}  // namespace vantrel::forms
