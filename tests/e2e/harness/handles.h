#pragma once
// Owning wrappers for the Win32 handles that the harness opens: one type per kind.
#include <windows.h>

#include <utility>

namespace vantrel::e2e {

template <class T, auto Close, T Empty>
class Unique {
public:
    Unique() = default;
    explicit Unique(T value) : value_(value) {}
    Unique(const Unique&) = delete;
    Unique& operator=(const Unique&) = delete;
    Unique(Unique&& other) noexcept : value_(std::exchange(other.value_, Empty)) {}
    Unique& operator=(Unique&& other) noexcept {
        if (this != &other) reset(std::exchange(other.value_, Empty));
        return *this;
    }
    ~Unique() { reset(); }

    T get() const { return value_; }
    explicit operator bool() const { return value_ != Empty; }
    T release() { return std::exchange(value_, Empty); }
    void reset(T value = Empty) {
        if (value_ != Empty) Close(value_);
        value_ = value;
    }

private:
    T value_ = Empty;
};

void CloseKernelHandle(HANDLE h);
void DestroyOwnWindow(HWND w);
void DeleteMemoryDc(HDC dc);
void DeleteGdiObject(HBITMAP b);
void FreeGlobal(HGLOBAL g);

// Processes, threads, mutexes, files.
using Handle = Unique<HANDLE, CloseKernelHandle, HANDLE(nullptr)>;
// A window that the test process itself created.
using OwnWindow = Unique<HWND, DestroyOwnWindow, HWND(nullptr)>;
using MemoryDc = Unique<HDC, DeleteMemoryDc, HDC(nullptr)>;
using Bitmap = Unique<HBITMAP, DeleteGdiObject, HBITMAP(nullptr)>;
// A block not yet handed to the clipboard.
using GlobalMemory = Unique<HGLOBAL, FreeGlobal, HGLOBAL(nullptr)>;

// The screen's device context, released to the window manager.
class ScreenDc {
public:
    ScreenDc() : dc_(GetDC(nullptr)) {}
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;
    ~ScreenDc() {
        if (dc_) ReleaseDC(nullptr, dc_);
    }
    HDC get() const { return dc_; }

private:
    HDC dc_;
};

// Memory committed in another process, for control messages whose data Windows does not
// carry across processes.
class RemoteMemory {
public:
    RemoteMemory(HANDLE process, size_t size);
    RemoteMemory(const RemoteMemory&) = delete;
    RemoteMemory& operator=(const RemoteMemory&) = delete;
    ~RemoteMemory();

    void* address() const { return address_; }
    explicit operator bool() const { return address_ != nullptr; }
    bool Write(const void* data, size_t size, size_t offset = 0) const;
    bool Read(void* data, size_t size, size_t offset = 0) const;

private:
    HANDLE process_;
    void* address_;
};

}  // namespace vantrel::e2e
