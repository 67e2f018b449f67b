// The owning handle types: what counts as a handle, and what a move hands over.
#include <gtest/gtest.h>

#include <thread>

#include "vantrel/win32/handles.h"

namespace {

using vantrel::win32::OwnedMutex;
using vantrel::win32::UniqueHandle;

// Whether another thread can take the mutex now (and gives it back at once).
bool FreeForOthers(HANDLE mutex) {
  DWORD got = WAIT_FAILED;
  std::thread([&] {
    got = ::WaitForSingleObject(mutex, 0);
    if (got == WAIT_OBJECT_0 || got == WAIT_ABANDONED) ::ReleaseMutex(mutex);
  }).join();
  return got == WAIT_OBJECT_0;
}

// A mutex owned by this thread, and a second handle to watch it with.
struct Owned {
  HANDLE handle = ::CreateMutexW(nullptr, TRUE, nullptr);
  UniqueHandle watch{[h = handle] {
    HANDLE dup = nullptr;
    ::DuplicateHandle(::GetCurrentProcess(), h, ::GetCurrentProcess(), &dup, 0, FALSE, DUPLICATE_SAME_ACCESS);
    return dup;
  }()};
};

TEST(UniqueHandle, NeitherNullNorInvalidHandleValueIsAHandle) {
  EXPECT_FALSE(UniqueHandle());
  EXPECT_FALSE(UniqueHandle(nullptr));
  // What CreateFileW and CreateToolhelp32Snapshot return on failure.
  EXPECT_FALSE(UniqueHandle(INVALID_HANDLE_VALUE));
  EXPECT_TRUE(UniqueHandle(::CreateEventW(nullptr, TRUE, FALSE, nullptr)));
}

TEST(OwnedMutex, MoveHandsOwnershipOverAndTheNewOwnerReleases) {
  Owned m;
  ASSERT_TRUE(m.watch);
  {
    OwnedMutex source(m.handle, true);
    OwnedMutex target(std::move(source));
    EXPECT_FALSE(source);
    source.Release();  // the moved-from one has nothing left to give up
    EXPECT_FALSE(FreeForOthers(m.watch.get()));
  }
  EXPECT_TRUE(FreeForOthers(m.watch.get()));
}

TEST(OwnedMutex, AssigningOverAnOwnerReleasesWhatItOwned) {
  Owned first, second;
  ASSERT_TRUE(first.watch && second.watch);
  OwnedMutex target(first.handle, true);
  target = OwnedMutex(second.handle, true);
  EXPECT_TRUE(FreeForOthers(first.watch.get())) << "closed without being released";
  EXPECT_FALSE(FreeForOthers(second.watch.get()));
  target.Release();
  EXPECT_TRUE(FreeForOthers(second.watch.get()));
}

}  // namespace
