/*
 * Runs queued calls later, one per posted message, on a hidden message-only window created by the
 * first Post. That window's class is registered once per module. The window's user data points
 * back at this object, so WindowProc can hand each message to RunNext. RunNext takes calls in the
 * order they were posted.
 */
#include "vantrel/forms/deferred.h"

#include "vantrel/forms/core.h"

namespace vantrel::forms {

namespace {

constexpr wchar_t kClass[] = L"VantrelDeferredCalls";
constexpr UINT kRunNext = WM_APP + 0x1D;

}  // namespace

TDeferredCalls::~TDeferredCalls() {
  calls_.clear();
  // The pointer is cleared so that messages still queued for the window find no object and run
  // nothing.
  if (window_) ::SetWindowLongPtrW(window_.get(), GWLP_USERDATA, 0);
}

void TDeferredCalls::Post(std::function<void()> call) {
  if (!window_) {
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (!::GetClassInfoExW(instance, kClass, &wc)) {
      wc.lpfnWndProc = &TDeferredCalls::WindowProc;
      wc.hInstance = instance;
      wc.lpszClassName = kClass;
      if (!::RegisterClassExW(&wc)) throw EOSError(u"Cannot register the window class", ::GetLastError());
    }
    window_.reset(::CreateWindowExW(0, kClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr));
    if (!window_) throw EOSError(u"Cannot create the window", ::GetLastError());
    ::SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  calls_.push_back(std::move(call));
  // If posting fails, the call is taken back, since no message would ever run it.
  if (!::PostMessageW(window_.get(), kRunNext, 0, 0)) {
    calls_.pop_back();
    throw EOSError(u"Cannot post a message", ::GetLastError());
  }
}

void TDeferredCalls::RunNext() {
  // A message that finds no call left, such as one arriving after the destructor cleared the list,
  // does nothing.
  if (calls_.empty()) return;
  // Taken off first: the call may post more, or run a loop that takes the next.
  std::function<void()> call = std::move(calls_.front());
  calls_.pop_front();
  Guarded(call);
}

LRESULT CALLBACK TDeferredCalls::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == kRunNext) {
    // A null user data value, as left by the destructor, skips the run and still consumes the
    // message.
    if (auto* self = reinterpret_cast<TDeferredCalls*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA))) self->RunNext();
    return 0;
  }
  return ::DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace vantrel::forms
