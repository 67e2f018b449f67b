#include "vantrel/forms/modal.h"

#include <vector>

namespace vantrel::forms {

namespace {

constexpr int kModalCancel = 2;

// The program's other forms, disabled for the run and given back afterwards;
// the window that was active gets the activation back.
class OtherFormsDisabled {
 public:
  explicit OtherFormsDisabled(const TForm& modal) : active_(::GetActiveWindow()) {
    if (!Application) return;
    for (const auto& form : Application->Forms()) {
      HWND w = form->Handle();
      if (w && w != modal.Handle() && ::IsWindowVisible(w) && ::IsWindowEnabled(w)) {
        ::EnableWindow(w, FALSE);
        disabled_.push_back(w);
      }
    }
  }
  OtherFormsDisabled(const OtherFormsDisabled&) = delete;
  OtherFormsDisabled& operator=(const OtherFormsDisabled&) = delete;
  ~OtherFormsDisabled() { Restore(); }

  HWND Owner() const { return active_; }

  // Before the modal form hides, so that Windows does not hand the activation
  // to some other program's window.
  void Restore() {
    for (HWND w : disabled_)
      if (::IsWindow(w)) ::EnableWindow(w, TRUE);
    disabled_.clear();
    if (active_ && ::IsWindow(active_)) ::SetActiveWindow(active_);
    active_ = nullptr;
  }

 private:
  HWND active_;
  std::vector<HWND> disabled_;
};

TShiftState CurrentShift() {
  TShiftState shift = 0;
  if (::GetKeyState(VK_SHIFT) < 0) shift |= ssShift;
  if (::GetKeyState(VK_MENU) < 0) shift |= ssAlt;
  if (::GetKeyState(VK_CONTROL) < 0) shift |= ssCtrl;
  return shift;
}

}  // namespace

POINT DesktopCentre(const RECT& desktop, int width, int height) {
  const int desktopWidth = desktop.right - desktop.left;
  const int desktopHeight = desktop.bottom - desktop.top;
  LONG left = desktop.left + desktopWidth / 2 - width / 2;
  LONG top = desktop.top + desktopHeight / 2 - height / 2;
  if (left < desktop.left) left = desktop.left;
  if (top < desktop.top) top = desktop.top;
  return {left, top};
}

int TModalForm::ShowModal() {
  closed_ = false;
  OtherFormsDisabled others(*this);
  // Owned by the window it came from, so it stays above it.
  if (HWND owner = others.Owner(); owner && owner != Handle())
    ::SetWindowLongPtrW(Handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
  if (Position == TPosition::poDesktopCenter) {
    const RECT desktop{::GetSystemMetrics(SM_XVIRTUALSCREEN), ::GetSystemMetrics(SM_YVIRTUALSCREEN),
                       ::GetSystemMetrics(SM_XVIRTUALSCREEN) + ::GetSystemMetrics(SM_CXVIRTUALSCREEN),
                       ::GetSystemMetrics(SM_YVIRTUALSCREEN) + ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    RECT frame{};
    ::GetWindowRect(Handle(), &frame);
    const POINT at = DesktopCentre(desktop, frame.right - frame.left, frame.bottom - frame.top);
    ::SetWindowPos(Handle(), nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  running_ = true;
  Show();
  MSG msg;
  while (!closed_) {
    const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    if (got == -1) break;
    if (got == 0) {
      // The program ends: the outer loop must see the quit too, and the form still closes.
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      TCloseAction action = TCloseAction::caHide;
      if (OnClose) Guarded([&] { OnClose(this, action); });
      break;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  running_ = false;
  others.Restore();
  Hide();
  return kModalCancel;
}

void TModalForm::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_CLOSE:
      if (running_) {
        TCloseAction action = TCloseAction::caHide;
        if (OnClose) OnClose(this, action);
        if (action != TCloseAction::caNone) closed_ = true;
        m.Result = 0;
        return;
      }
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (OnKeyDown) {
        WORD key = static_cast<WORD>(m.WParam);
        OnKeyDown(this, key, CurrentShift());
        // A key the handler cleared is taken; any other goes on as usual (Alt+F4).
        if (key == 0) {
          m.Result = 0;
          return;
        }
      }
      break;
    default:
      break;
  }
  DefaultDispatch(m);
}

}  // namespace vantrel::forms
