#pragma once
// The typing target: another program whose edit the user works in (typing_target.cpp).
#include <windows.h>

#include <optional>
#include <string>

#include "harness/app.h"

namespace vantrel::e2e {

class TypingTarget {
public:
    // Starts the program that lies beside the test program; throws when its window does not show.
    TypingTarget();
    TypingTarget(const TypingTarget&) = delete;
    TypingTarget& operator=(const TypingTarget&) = delete;
    ~TypingTarget();
    HWND window() const { return window_; }
    HWND edit() const { return edit_; }
    // Every character the edit was sent since the last Forget, in order.
    std::wstring Received() const;
    void Forget() const;
    // The user clicks into the edit: the target is in front with the edit focused.
    bool FocusEdit() const;

private:
    Process process_;
    HWND window_ = nullptr;
    HWND edit_ = nullptr;
    HWND log_ = nullptr;
};

}  // namespace vantrel::e2e
