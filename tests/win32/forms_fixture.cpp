/*
 * Implements the fixture's pieces: a CBT hook on this thread that records each dialog-class window
 * when it is activated and answers it with OK, a pump for the thread's queue, and the set-up and
 * tear-down of a shown test form. BoxWatcher registers itself in one file-level pointer that the
 * hook reads. The hook keeps open_ and boxes_ in step by index, so that a box's destruction finds
 * its record.
 */
#include "forms_fixture.h"

#include <algorithm>

#include "vantrel/forms/style.h"
#include "vantrel/win32/wide.h"

namespace vantrel::forms::testing {

namespace {

// Set by the constructor and cleared by the destructor; while it is null the hook only passes the
// call on.
BoxWatcher* watching = nullptr;

bool IsDialog(HWND w) {
  wchar_t name[16] = {};
  ::GetClassNameW(w, name, 16);
  return std::wstring(name) == L"#32770";
}

}  // namespace

BoxWatcher::BoxWatcher() {
  watching = this;
  hook_ = ::SetWindowsHookExW(WH_CBT, &Hook, nullptr, ::GetCurrentThreadId());
}

BoxWatcher::~BoxWatcher() {
  ::UnhookWindowsHookEx(hook_);
  watching = nullptr;
}

LRESULT CALLBACK BoxWatcher::Hook(int code, WPARAM wp, LPARAM lp) {
  if (watching) {
    auto w = reinterpret_cast<HWND>(wp);
    if (code == HCBT_ACTIVATE && IsDialog(w) &&
        std::find(watching->open_.begin(), watching->open_.end(), w) == watching->open_.end()) {
      wchar_t text[512] = {};
      ::GetDlgItemTextW(w, 0xFFFF, text, 512);
      watching->open_.push_back(w);
      Box box{vantrel::win32::U16(text), ::GetWindow(w, GW_OWNER)};
      ::EnumThreadWindows(
          ::GetCurrentThreadId(),
          [](HWND other, LPARAM list) {
            if (!IsDialog(other) && ::IsWindowVisible(other) && !::IsWindowEnabled(other))
              reinterpret_cast<std::vector<HWND>*>(list)->push_back(other);
            return TRUE;
          },
          reinterpret_cast<LPARAM>(&box.disabledWhileOpen));
      watching->boxes_.push_back(std::move(box));
      ::PostMessageW(w, WM_COMMAND, IDOK, 0);
    }
    if (code == HCBT_DESTROYWND) {
      auto it = std::find(watching->open_.begin(), watching->open_.end(), w);
      if (it != watching->open_.end()) {
        // open_ and boxes_ grow together, so a window's index in open_ is its box's index. The
        // entry is set to null rather than erased, which keeps later indices in step.
        Box& box = watching->boxes_[static_cast<std::size_t>(it - watching->open_.begin())];
        box.ownerEnabledAtClose = box.owner && ::IsWindowEnabled(box.owner);
        *it = nullptr;
      }
    }
  }
  return ::CallNextHookEx(nullptr, code, wp, lp);
}

void Pump() {
  MSG msg;
  // Peeks first so that WM_QUIT stays queued for the application's loop; any other message is then
  // removed and dispatched.
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT) {
    ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

void FormsTest::SetUp() {
  app.Initialize();
  app.CreateForm(form);
  ::ShowWindow(form->Handle(), SW_SHOWNORMAL);
  Pump();
}

void FormsTest::TearDown() {
  app.DestroyForms();
  MSG msg;
  // Drops whatever the destroyed forms left queued, WM_QUIT included, so none of it reaches the
  // next test.
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}

}  // namespace vantrel::forms::testing
