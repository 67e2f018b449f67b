// Freed memory is overwritten and never handed out again, so a test that uses an object after
// its end reads garbage and fails instead of passing by luck. The test programs are small:
// keeping every freed block costs little.
#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <new>

void* operator new(std::size_t size) {
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
  if (p) std::memset(p, 0xDD, _msize(p));
}

void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
