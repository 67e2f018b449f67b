#include "vantrel/forms/forms.h"

#include <commctrl.h>
#include <uxtheme.h>
#include <objbase.h>

#include <algorithm>
#include <climits>
#include <string_view>

#include "vantrel/forms/style.h"
#include "vantrel/text/case.h"
#include "vantrel/text/utf.h"
#include "vantrel/win32/system_error.h"
#include "vantrel/win32/wide.h"

#ifndef WM_GETDPISCALEDSIZE
#define WM_GETDPISCALEDSIZE 0x02E4
#endif

namespace vantrel::forms {

using vantrel::win32::W;

TApplication* Application = nullptr;

Exception::Exception(std::u16string message)
    : message_(std::move(message)), utf8_(vantrel::text::EncodeUtf8(message_)) {}

namespace {

// Functions that older Windows versions lack, looked up when present.
UINT WindowDpi(HWND hwnd) {
  using Fn = UINT(WINAPI*)(HWND);
  static auto fn = reinterpret_cast<Fn>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (fn && hwnd) {
    UINT dpi = fn(hwnd);
    if (dpi) return dpi;
  }
  vantrel::win32::WindowDc dc(nullptr);
  return static_cast<UINT>(::GetDeviceCaps(dc.get(), LOGPIXELSX));
}

void AdjustForDpi(RECT* rc, DWORD style, DWORD exStyle, UINT dpi) {
  using Fn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  static auto fn = reinterpret_cast<Fn>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
  if (fn) {
    fn(rc, style, FALSE, exStyle, dpi);
  } else {
    ::AdjustWindowRectEx(rc, style, FALSE, exStyle);
  }
}

int SmallIconSize(UINT dpi) {
  using Fn = int(WINAPI*)(int, UINT);
  static auto fn = reinterpret_cast<Fn>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetSystemMetricsForDpi")));
  if (fn) return fn(SM_CXSMICON, dpi);
  return ::MulDiv(::GetSystemMetrics(SM_CXSMICON), static_cast<int>(dpi), static_cast<int>(WindowDpi(nullptr)));
}

void UseDarkTitleBar(HWND hwnd, bool dark) {
  using Fn = HRESULT(WINAPI*)(HWND, DWORD, const void*, DWORD);
  static HMODULE dwm = [] {
    // From the system folder only, never from beside the executable.
    wchar_t folder[MAX_PATH];
    UINT n = ::GetSystemDirectoryW(folder, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return HMODULE{};
    return ::LoadLibraryW((std::wstring(folder, n) + L"\\dwmapi.dll").c_str());
  }();
  static auto fn =
      dwm ? reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(dwm, "DwmSetWindowAttribute"))) : nullptr;
  if (!fn) return;
  BOOL value = dark ? TRUE : FALSE;
  constexpr DWORD kImmersiveDarkMode = 20;
  constexpr DWORD kImmersiveDarkModeBefore20H1 = 19;  // Windows 10 1809 to 1909
  if (FAILED(fn(hwnd, kImmersiveDarkMode, &value, sizeof value)))
    fn(hwnd, kImmersiveDarkModeBefore20H1, &value, sizeof value);
}

std::u16string ModulePath() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n < buffer.size()) {
      buffer.resize(n);
      return vantrel::win32::U16(buffer);
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::u16string TitleOf(const std::u16string& exePath) {
  std::u16string name = exePath.substr(exePath.find_last_of(u"\\/") + 1);
  name = name.substr(0, name.find(u'.'));
  if (name.size() > 1) name = name.substr(0, 1) + vantrel::text::Lower(name.substr(1));
  return name;
}

// The windows of this thread other than a modal box's owner, disabled while the box is open.
// The owner is left to the box: it enables the owner again before it goes, so that
// activation comes back to the owner and not to another program.
class OtherWindowsDisabled {
 public:
  explicit OtherWindowsDisabled(HWND owner) : owner_(owner) {
    ::EnumThreadWindows(::GetCurrentThreadId(), &Collect, reinterpret_cast<LPARAM>(this));
    for (HWND w : disabled_) ::EnableWindow(w, FALSE);
  }
  OtherWindowsDisabled(const OtherWindowsDisabled&) = delete;
  OtherWindowsDisabled& operator=(const OtherWindowsDisabled&) = delete;
  ~OtherWindowsDisabled() {
    for (HWND w : disabled_)
      if (::IsWindow(w)) ::EnableWindow(w, TRUE);
  }

 private:
  static BOOL CALLBACK Collect(HWND w, LPARAM param) {
    auto* self = reinterpret_cast<OtherWindowsDisabled*>(param);
    if (w != self->owner_ && ::IsWindowVisible(w) && ::IsWindowEnabled(w)) self->disabled_.push_back(w);
    return TRUE;
  }
  HWND owner_;
  std::vector<HWND> disabled_;
};

}  // namespace

// ---------------------------------------------------------------- TForm

TForm::TForm(TComponent* owner, const wchar_t* windowClass, int clientWidth, int clientHeight, TBorderStyle border,
             TFormStyle style)
    : TControl(owner),
      windowClass_(windowClass),
      border_(border),
      clientWidth_(clientWidth),
      clientHeight_(clientHeight),
      formStyle_(style) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  if (!::GetClassInfoExW(instance, windowClass, &wc)) {
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &TControl::ClassProc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(1));
    wc.hIconSm = static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                 ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), 0));
    wc.lpszClassName = windowClass;
    if (!::RegisterClassExW(&wc)) throw EOSError(u"Cannot register the window class", ::GetLastError());
  }
  WindowSpec spec = Spec();
  paintsItself_ = true;
  HWND hwnd = ::CreateWindowExW(spec.exStyle, windowClass, L"", spec.style, CW_USEDEFAULT, CW_USEDEFAULT, 100, 100,
                                nullptr, nullptr, instance, static_cast<TControl*>(this));
  if (!hwnd) throw EOSError(u"Cannot create the window", ::GetLastError());
  HandleCreated();
}

TForm::~TForm() = default;

TControl::WindowSpec TForm::Spec() const {
  // The window is made in its band, so it is never seen outside it.
  const DWORD band = formStyle_ == TFormStyle::fsStayOnTop ? WS_EX_TOPMOST : 0;
  if (border_ == TBorderStyle::bsDialog)
    return {windowClass_, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | DS_MODALFRAME,
            WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | band};
  return {windowClass_, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN,
          WS_EX_APPWINDOW | WS_EX_CONTROLPARENT | band};
}

void TForm::HandleCreated() {
  dpi_ = static_cast<int>(WindowDpi(Handle()));
  if (!tooltip_) {
    tooltip_.reset(::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Handle(), nullptr,
                                     ::GetModuleHandleW(nullptr), nullptr));
    // Themed tooltips ignore the colours they are given: the style's hint colours need it plain.
    ::SetWindowTheme(tooltip_.get(), L"", L"");
  }
  UpdateSmallIcon();
  ApplyClientSize();
  StyleChanged();
}

SIZE TForm::FrameSizeAt(int dpi) const {
  RECT rc{0, 0, ::MulDiv(clientWidth_, dpi, 96), ::MulDiv(clientHeight_, dpi, 96)};
  WindowSpec spec = Spec();
  AdjustForDpi(&rc, spec.style, spec.exStyle, static_cast<UINT>(dpi));
  return {rc.right - rc.left, rc.bottom - rc.top};
}

void TForm::ApplyClientSize() {
  const SIZE size = FrameSizeAt(dpi_);
  ::SetWindowPos(Handle(), nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Realign();
}

void TForm::UpdateSmallIcon() {
  const int size = SmallIconSize(static_cast<UINT>(dpi_));
  vantrel::win32::UniqueIcon icon(static_cast<HICON>(
      ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0)));
  if (!icon) return;
  ::SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon.get()));
  smallIcon_ = std::move(icon);  // the one it replaces is no longer shown
}

void TForm::EndLayout() {
  if (--layoutDepth_ > 0) return;
  Realign();
  ForEachDescendant([](TControl* c) { c->Realign(); });
}

void TForm::SetClientSize(int width, int height) {
  clientWidth_ = width;
  clientHeight_ = height;
  ApplyClientSize();
}

RECT TForm::PlaceOnScreen() const {
  RECT rc;
  ::GetWindowRect(Handle(), &rc);
  if (!::IsIconic(Handle())) return rc;
  // A minimised window's rectangle is its icon's, far off the screen; what the
  // user will see again is the restored place, kept in work-area coordinates.
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (!::GetWindowPlacement(Handle(), &placement)) return rc;
  rc = placement.rcNormalPosition;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (::GetMonitorInfoW(::MonitorFromRect(&rc, MONITOR_DEFAULTTONEAREST), &monitor))
    ::OffsetRect(&rc, monitor.rcWork.left - monitor.rcMonitor.left, monitor.rcWork.top - monitor.rcMonitor.top);
  return rc;
}

int TForm::FormLeft() const { return PlaceOnScreen().left; }

int TForm::FormTop() const { return PlaceOnScreen().top; }

void TForm::SetFormLeft(int left) {
  ::SetWindowPos(Handle(), nullptr, left, FormTop(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::SetFormTop(int top) {
  ::SetWindowPos(Handle(), nullptr, FormLeft(), top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::SetFormPlace(int left, int top) {
  ::SetWindowPos(Handle(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

SIZE TForm::FormSize() const {
  const RECT rc = PlaceOnScreen();
  return {rc.right - rc.left, rc.bottom - rc.top};
}

namespace {

BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, RECT*, LPARAM list) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (::GetMonitorInfoW(monitor, &info)) reinterpret_cast<std::vector<RECT>*>(list)->push_back(info.rcWork);
  return TRUE;
}

}  // namespace

std::vector<RECT> MonitorWorkAreas() {
  std::vector<RECT> areas;
  ::EnumDisplayMonitors(nullptr, nullptr, &AddWorkArea, reinterpret_cast<LPARAM>(&areas));
  return areas;
}

void TForm::SetFormStyle(TFormStyle style) {
  formStyle_ = style;
  ::SetWindowPos(Handle(), style == TFormStyle::fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void TForm::Show() {
  ::ShowWindow(Handle(), SW_SHOWNORMAL);
  ::SetForegroundWindow(Handle());
}

void TForm::Hide() { ::ShowWindow(Handle(), SW_HIDE); }

void TForm::Close() { ::SendMessageW(Handle(), WM_CLOSE, 0, 0); }

void TForm::DoCreate() {
  if (OnCreate) Guarded([this] { OnCreate(this); });
}

void TForm::DoDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  if (Handle()) ::ShowWindow(Handle(), SW_HIDE);
  if (OnDestroy) Guarded([this] { OnDestroy(this); });
}

LRESULT TForm::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  TMessage message{msg, wp, lp, 0};
  if (msg != WM_CLOSE) {
    Dispatch(message);
    return message.Result;
  }
  // A close whose handler failed still closes the toolkit's way: left to Windows, the
  // window would be destroyed under a program that goes on running.
  bool closed = false;
  Guarded([&] {
    Dispatch(message);
    closed = true;
  });
  if (!closed) {
    message = TMessage{msg, wp, lp, 0};
    DefaultDispatch(message);
  }
  return message.Result;
}

void TForm::Dispatch(TMessage& message) { DefaultDispatch(message); }

void TForm::DefaultDispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_ACTIVATE:
      if (LOWORD(m.WParam) == WA_INACTIVE) {
        RememberFocus(::GetFocus());
      } else {
        if (OnActivate) Guarded([this] { OnActivate(this); });
        // Back where the user was, not on the form itself. A form activated while
        // minimised gets the focus when it is restored (WM_SETFOCUS).
        if (!::IsIconic(Handle()) && RestoreFocus()) {
          m.Result = 0;
          return;
        }
      }
      break;
    case WM_SETFOCUS:
      // The form itself took the focus, as a restore gives it: on to the control the user left.
      if (RestoreFocus()) {
        m.Result = 0;
        return;
      }
      break;
    case WM_SYSCOMMAND:
      if ((m.WParam & 0xFFF0) == SC_MINIMIZE) RememberFocus(::GetFocus());
      break;
    case WM_ENDSESSION:
      // The destruction events (the main window's final save) run now, in case Windows
      // ends the process once this returns; then the program ends by itself, since after
      // the Restart Manager's close (ENDSESSION_CLOSEAPP) Windows does not end it.
      if (m.WParam && Application) {
        Application->EndSession();
        Application->Terminate();
      }
      m.Result = 0;
      return;
    case WM_CLOSE:
      Hide();
      if (Application && Application->MainForm() == this) Application->Terminate();
      m.Result = 0;
      return;
    case WM_COMMAND:
      if (m.LParam == 0 && HIWORD(m.WParam) == 0) {
        // A popup menu's command: the item of that number among the form's menus.
        int command = LOWORD(m.WParam);
        for (int i = 0; i < ComponentCount(); ++i) {
          auto* menu = dynamic_cast<TPopupMenu*>(Components(i));
          TMenuItem* item = menu ? menu->FindCommand(command) : nullptr;
          if (item) {
            Fire(item->OnClick, item);
            m.Result = 0;
            return;
          }
        }
      }
      break;
    case WM_GETDPISCALEDSIZE:
      // The size the window takes at that DPI, so that Windows places it right away.
      *reinterpret_cast<SIZE*>(m.LParam) = FrameSizeAt(static_cast<int>(m.WParam));
      m.Result = TRUE;
      return;
    case WM_DPICHANGED:
      OnDpiChanged(HIWORD(m.WParam), reinterpret_cast<const RECT*>(m.LParam));
      m.Result = 0;
      return;
    default:
      break;
  }
  m.Result = TControl::WndProc(m.Msg, m.WParam, m.LParam);
}

void TForm::RememberFocus(HWND focus) {
  if (focus && ::IsChild(Handle(), focus)) lastFocus_ = focus;
}

bool TForm::RestoreFocus() {
  if (!lastFocus_ || !::IsChild(Handle(), lastFocus_) || !::IsWindowVisible(lastFocus_) ||
      !::IsWindowEnabled(lastFocus_))
    return false;
  ::SetFocus(lastFocus_);
  return true;
}

void TForm::OnDpiChanged(int dpi, const RECT* suggested) {
  dpi_ = dpi;
  if (suggested)
    ::SetWindowPos(Handle(), nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
  RestyleControls();
  UpdateSmallIcon();
  ApplyClientSize();
  ForEachDescendant([](TControl* c) { c->Realign(); });
}

// ---------------------------------------------------------------- TApplication

TApplication::TApplication() { Application = this; }

TApplication::~TApplication() {
  DestroyForms();
  if (Application == this) Application = nullptr;
}

void TApplication::Initialize() {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&icc);
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  vantrel::win32::UseSystemCaseMapping();
}

void TApplication::Run() {
  if (!mainForm_) return;
  mainForm_->Show();
  MSG msg;
  // Runs until WM_QUIT is taken from the queue: one left there would close the next message box at once.
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    // Tab and the arrow keys move between the controls of a form, as users expect.
    HWND root = msg.hwnd ? ::GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    if (root && dynamic_cast<TForm*>(TControl::FromHandle(root)) && ::IsDialogMessageW(root, &msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

void TApplication::Terminate() {
  if (terminated_) return;
  terminated_ = true;
  ::PostQuitMessage(0);
}

void TApplication::EndSession() noexcept {
  for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) (*it)->DoDestroy();
}

void TApplication::DestroyForms() noexcept {
  EndSession();  // destruction events first, each while every form still exists
  while (!forms_.empty()) {
    auto last = std::move(forms_.back());
    forms_.pop_back();
  }
  mainForm_ = nullptr;
}

std::u16string TApplication::ExeName() const { return ModulePath(); }

std::u16string TApplication::Title() const { return TitleOf(ModulePath()); }

void TApplication::Minimize() {
  if (!mainForm_) return;
  HWND main = mainForm_->Handle();
  if (::IsIconic(main)) return;
  // The window that Windows activates when the main window goes: the next one
  // below it that can take the keyboard. Looked up first, since a minimised
  // window may leave its place in the Z order.
  HWND next = ::GetWindow(main, GW_HWNDNEXT);
  for (; next; next = ::GetWindow(next, GW_HWNDNEXT)) {
    const LONG_PTR ex = ::GetWindowLongPtrW(next, GWL_EXSTYLE);
    // Its own popups (the hint window) go with it.
    if (::IsWindowVisible(next) && ::IsWindowEnabled(next) && !::IsIconic(next) && !(ex & WS_EX_NOACTIVATE) &&
        ::GetWindow(next, GW_OWNER) != main)
      break;
  }
  ::ShowWindow(main, SW_MINIMIZE);
  // Some systems (Wine) leave the foreground with the program; the keyboard
  // belongs to the window the user worked in before.
  DWORD pid = 0;
  HWND foreground = ::GetForegroundWindow();
  if (foreground) ::GetWindowThreadProcessId(foreground, &pid);
  if (next && (!foreground || pid == ::GetCurrentProcessId())) ::SetForegroundWindow(next);
}

void TApplication::Restore() {
  if (mainForm_) ::ShowWindow(mainForm_->Handle(), SW_RESTORE);
}

int TApplication::MessageBox(const std::u16string& text, const std::u16string& caption, UINT flags) {
  const HWND active = ::GetActiveWindow();
  HWND owner = active;
  if (!owner && mainForm_ && ::IsWindowVisible(mainForm_->Handle())) owner = mainForm_->Handle();
  int answer;
  {
    OtherWindowsDisabled others(owner);
    answer = ::MessageBoxW(owner, W(text), W(caption), flags);
  }
  if (active && ::IsWindow(active)) ::SetActiveWindow(active);
  return answer;
}

void TApplication::ShowMessage(const std::u16string& text) { MessageBox(text, Title(), MB_OK); }

void TApplication::ShowException(const Exception& e) { MessageBox(e.Message(), Title(), MB_OK | MB_ICONSTOP); }

void TApplication::ShowException(const std::exception& e) { ShowException(Exception(MessageOf(e))); }

std::u16string MessageOf(const std::exception& e) {
  if (auto* own = dynamic_cast<const Exception*>(&e)) return own->Message();
  const std::string_view what = e.what();
  if (auto text = vantrel::text::DecodeUtf8(what)) return *std::move(text);
  const int length = static_cast<int>(std::min<std::size_t>(what.size(), INT_MAX));
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  const int n = ::MultiByteToWideChar(CP_ACP, 0, what.data(), length, wide.data(), length);
  wide.resize(static_cast<std::size_t>(std::max(n, 0)));
  return vantrel::win32::U16(wide);
}

void ShowMessage(const std::u16string& text) {
  if (Application) return Application->ShowMessage(text);
  // No window of ours to own it: above everything, the running instance's stay-on-top window too.
  ::MessageBoxW(nullptr, W(text), W(TitleOf(ModulePath())), MB_OK | MB_SETFOREGROUND | MB_TOPMOST);
}

void TForm::RestyleControls() {
  StyleChanged();
  ForEachDescendant([](TControl* c) { c->StyleChanged(); });
  ::RedrawWindow(Handle(), nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
}

void TForm::StyleChanged() {
  TControl::StyleChanged();
  UseDarkTitleBar(Handle(), TStyleManager::Colors().dark);
  if (tooltip_) {
    const StyleColors& c = TStyleManager::Colors();
    ::SendMessageW(tooltip_.get(), TTM_SETTIPBKCOLOR, c.hint, 0);
    ::SendMessageW(tooltip_.get(), TTM_SETTIPTEXTCOLOR, c.hintText, 0);
    ::SendMessageW(tooltip_.get(), WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), FALSE);
    // A width limit makes the tooltip honour line breaks; it follows the DPI.
    ::SendMessageW(tooltip_.get(), TTM_SETMAXTIPWIDTH, 0, Scale(600));
  }
}

}  // namespace vantrel::forms
