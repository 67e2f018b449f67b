// The owning handle types: what counts as a handle, and what a move hands over.
#include <gtest/gtest.h>

#include <thread>

#include "vantrel/win32/handles.h"

namespace {

using vantrel::win32::UniqueHandle;

TEST(UniqueHandle, NeitherNullNorInvalidHandleValueIsAHandle) {
  EXPECT_FALSE(UniqueHandle());
  EXPECT_FALSE(UniqueHandle(nullptr));
  // What CreateFileW and CreateToolhelp32Snapshot return on failure.
  EXPECT_FALSE(UniqueHandle(INVALID_HANDLE_VALUE));
  EXPECT_TRUE(UniqueHandle(::CreateEventW(nullptr, TRUE, FALSE, nullptr)));
}

}  // namespace
