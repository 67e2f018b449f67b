// A crash ends a test program at once with its code, instead of waiting for a debugger.
#include <windows.h>

#include <cstdio>

namespace {

LONG WINAPI EndOnCrash(EXCEPTION_POINTERS* info) {
  std::fprintf(stderr, "crashed: exception 0x%08lx\n", info->ExceptionRecord->ExceptionCode);
  std::fflush(stderr);
  ::TerminateProcess(::GetCurrentProcess(), 3);
  return EXCEPTION_CONTINUE_SEARCH;
}

const bool crashesEnd = [] {
  ::SetUnhandledExceptionFilter(&EndOnCrash);
  return true;
}();

}  // namespace
