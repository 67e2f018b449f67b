#pragma once
// The checks of the in-process Windows test programs: one line per check, and
// "N passed, N failed" with the exit code at the end.
#include <cstdio>
#include <string>
#include <vector>

inline int& ChecksPassed() {
  static int n = 0;
  return n;
}

inline int& ChecksFailed() {
  static int n = 0;
  return n;
}

inline void Expect(bool ok, const std::string& what) {
  ++(ok ? ChecksPassed() : ChecksFailed());
  std::printf("%s  %s\n", ok ? "ok  " : "FAIL", what.c_str());
}

// The summary line; the program's exit code.
inline int ChecksSummary() {
  std::printf("%d passed, %d failed\n", ChecksPassed(), ChecksFailed());
  return ChecksFailed() == 0 ? 0 : 1;
}
