/*
 * Starts the helper program found beside the test executable and waits for its window. The child
 * controls with ids 100 and 101 are then taken as the edit and the log. Received reads the log's
 * text, and Forget sends WM_USER to the window and waits for it to be handled.
 */
#include "harness/typing_target.h"

#include <filesystem>
#include <stdexcept>

#include "harness/controls.h"

namespace vantrel::e2e {
namespace {

std::filesystem::path BesideThisProgram(const wchar_t* name) {
    std::wstring self(MAX_PATH, L'\0');
    // GetModuleFileNameW returns the number of characters it wrote, and the string is cut to that
    // length.
    self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    return std::filesystem::path(self).parent_path() / name;
}

}  // namespace

TypingTarget::TypingTarget() : process_(BesideThisProgram(L"vantrel_typing_target.exe")) {
    window_ = process_.WaitTopWindow(L"VantrelTypingTarget", 10s);
    if (!window_) throw std::runtime_error("the typing target's window did not show");
    WaitForInputIdle(process_.handle(), 5000);
    edit_ = FindControl(window_, 100);
    log_ = FindControl(window_, 101);
    if (!edit_ || !log_) throw std::runtime_error("the typing target has no edit");
}

// Closed, so that the process need not be killed.
TypingTarget::~TypingTarget() {
    PostMessageW(window_, WM_CLOSE, 0, 0);
    process_.WaitExit(2s);
}

std::wstring TypingTarget::Received() const { return WindowText(log_); }

void TypingTarget::Forget() const { SendMessageW(window_, WM_USER, 0, 0); }

bool TypingTarget::FocusEdit() const { return FocusByClick(edit_); }

}  // namespace vantrel::e2e
