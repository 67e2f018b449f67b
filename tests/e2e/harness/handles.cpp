/*
 * Gives the Unique aliases their close functions out of line, and implements RemoteMemory.
 * RemoteMemory commits read/write memory in another process on construction, frees it on
 * destruction, and copies bytes in and out at an offset.
 */
#include "harness/handles.h"

namespace vantrel::e2e {

void CloseKernelHandle(HANDLE h) { CloseHandle(h); }
void DestroyOwnWindow(HWND w) { DestroyWindow(w); }
void DeleteMemoryDc(HDC dc) { DeleteDC(dc); }
void DeleteGdiObject(HBITMAP b) { DeleteObject(b); }
void FreeGlobal(HGLOBAL g) { GlobalFree(g); }

RemoteMemory::RemoteMemory(HANDLE process, size_t size)
    : process_(process),
      address_(VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)) {}

RemoteMemory::~RemoteMemory() {
    // MEM_RELEASE needs size 0 and frees the whole reservation. A failed allocation is not freed.
    if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
}

bool RemoteMemory::Write(const void* data, size_t size, size_t offset) const {
    SIZE_T done = 0;
    // Success also requires that every byte was transferred.
    return WriteProcessMemory(process_, static_cast<char*>(address_) + offset, data, size, &done) &&
           done == size;
}

bool RemoteMemory::Read(void* data, size_t size, size_t offset) const {
    SIZE_T done = 0;
    return ReadProcessMemory(process_, static_cast<char*>(address_) + offset, data, size, &done) &&
           done == size;
}

}  // namespace vantrel::e2e
