#pragma once
// One owning type per Windows handle kind. Each is move-only and frees its
// handle with the function that belongs to that kind.
#include <windows.h>

#include <utility>

namespace vantrel::win32 {

template <typename Traits>
class Unique {
 public:
  using Handle = typename Traits::Handle;

  Unique() noexcept = default;
  explicit Unique(Handle h) noexcept : h_(h) {}
  Unique(const Unique&) = delete;
  Unique& operator=(const Unique&) = delete;
  Unique(Unique&& o) noexcept : h_(std::exchange(o.h_, Traits::Invalid())) {}
  Unique& operator=(Unique&& o) noexcept {
    if (this != &o) reset(std::exchange(o.h_, Traits::Invalid()));
    return *this;
  }
  ~Unique() { reset(); }

  Handle get() const noexcept { return h_; }
  explicit operator bool() const noexcept { return Valid(h_); }
  Handle release() noexcept { return std::exchange(h_, Traits::Invalid()); }
  void reset(Handle h = Traits::Invalid()) noexcept {
    if (Valid(h_)) Traits::Close(h_);
    h_ = h;
  }

 private:
  static bool Valid(Handle h) noexcept {
    if constexpr (requires { Traits::Valid(h); }) {
      return Traits::Valid(h);
    } else {
      return h != Traits::Invalid();
    }
  }

  Handle h_ = Traits::Invalid();
};

struct KernelHandleTraits {  // CreateFileW: INVALID_HANDLE_VALUE; others: null. Both are "none".
  using Handle = HANDLE;
  static Handle Invalid() { return nullptr; }
  static bool Valid(Handle h) { return h && h != INVALID_HANDLE_VALUE; }
  static void Close(Handle h) { ::CloseHandle(h); }
};
struct FileHandleTraits {
  using Handle = HANDLE;
  static Handle Invalid() { return INVALID_HANDLE_VALUE; }
  static void Close(Handle h) { ::CloseHandle(h); }
};
struct FindHandleTraits {
  using Handle = HANDLE;
  static Handle Invalid() { return INVALID_HANDLE_VALUE; }
  static void Close(Handle h) { ::FindClose(h); }
};
struct RegKeyTraits {
  using Handle = HKEY;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle h) { ::RegCloseKey(h); }
};
template <typename T>
struct GdiObjectTraits {
  using Handle = T;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle h) { ::DeleteObject(h); }
};
struct MemoryDcTraits {
  using Handle = HDC;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle h) { ::DeleteDC(h); }
};
struct WindowTraits {
  using Handle = HWND;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle h) { ::DestroyWindow(h); }
};
struct MenuTraits {
  using Handle = HMENU;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle h) { ::DestroyMenu(h); }
};
struct IconTraits {
  using Handle = HICON;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle h) { ::DestroyIcon(h); }
};
struct GlobalMemoryTraits {
  using Handle = HGLOBAL;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle h) { ::GlobalFree(h); }
};

using UniqueHandle = Unique<KernelHandleTraits>;
using UniqueFile = Unique<FileHandleTraits>;
using UniqueFind = Unique<FindHandleTraits>;
using UniqueRegKey = Unique<RegKeyTraits>;
using UniqueFont = Unique<GdiObjectTraits<HFONT>>;
using UniqueBrush = Unique<GdiObjectTraits<HBRUSH>>;
using UniquePen = Unique<GdiObjectTraits<HPEN>>;
using UniqueBitmap = Unique<GdiObjectTraits<HBITMAP>>;
using UniqueRegion = Unique<GdiObjectTraits<HRGN>>;
using UniqueMemoryDc = Unique<MemoryDcTraits>;
using UniqueWindow = Unique<WindowTraits>;
using UniqueMenu = Unique<MenuTraits>;
using UniqueIcon = Unique<IconTraits>;
using UniqueGlobal = Unique<GlobalMemoryTraits>;

// The single-instance mutex: given up (when owned) and closed at the end of its life.
class OwnedMutex {
 public:
  OwnedMutex() = default;
  OwnedMutex(HANDLE h, bool owned) : h_(h), owned_(owned && h) {}
  OwnedMutex(OwnedMutex&& o) noexcept : h_(std::move(o.h_)), owned_(std::exchange(o.owned_, false)) {}
  OwnedMutex& operator=(OwnedMutex&& o) noexcept {
    if (this != &o) {
      Release();
      h_ = std::move(o.h_);
      owned_ = std::exchange(o.owned_, false);
    }
    return *this;
  }
  ~OwnedMutex() { Release(); }
  void Release() noexcept {
    if (owned_) ::ReleaseMutex(h_.get());
    owned_ = false;
    h_.reset();
  }
  explicit operator bool() const noexcept { return static_cast<bool>(h_); }

 private:
  UniqueHandle h_;
  bool owned_ = false;
};

// Scoped GDI selection: puts the old object back.
class SelectGuard {
 public:
  SelectGuard(HDC dc, HGDIOBJ obj) : dc_(dc), old_(::SelectObject(dc, obj)) {}
  SelectGuard(const SelectGuard&) = delete;
  SelectGuard& operator=(const SelectGuard&) = delete;
  ~SelectGuard() { ::SelectObject(dc_, old_); }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

class PaintDc {
 public:
  explicit PaintDc(HWND w) : w_(w) { dc_ = ::BeginPaint(w, &ps_); }
  PaintDc(const PaintDc&) = delete;
  PaintDc& operator=(const PaintDc&) = delete;
  ~PaintDc() { ::EndPaint(w_, &ps_); }
  HDC get() const { return dc_; }
  const RECT& dirty() const { return ps_.rcPaint; }

 private:
  HWND w_;
  PAINTSTRUCT ps_{};
  HDC dc_;
};

class WindowDc {
 public:
  explicit WindowDc(HWND w, bool wholeWindow = false)
      : w_(w), dc_(wholeWindow ? ::GetWindowDC(w) : ::GetDC(w)) {}
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  ~WindowDc() {
    if (dc_) ::ReleaseDC(w_, dc_);
  }
  HDC get() const { return dc_; }

 private:
  HWND w_;
  HDC dc_;
};

class GlobalLockGuard {
 public:
  explicit GlobalLockGuard(HGLOBAL g) : g_(g), p_(::GlobalLock(g)) {}
  GlobalLockGuard(const GlobalLockGuard&) = delete;
  GlobalLockGuard& operator=(const GlobalLockGuard&) = delete;
  ~GlobalLockGuard() {
    if (p_) ::GlobalUnlock(g_);
  }
  void* get() const { return p_; }

 private:
  HGLOBAL g_;
  void* p_;
};

}  // namespace vantrel::win32
