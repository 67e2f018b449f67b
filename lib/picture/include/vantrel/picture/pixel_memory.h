#pragma once
// Every pixel buffer of the library (decoded pictures, row buffers, scaling
// accumulators) is allocated through PixelAllocator, which keeps a count of
// the bytes in use and their peak. The benchmark reads the peak to show which
// paths hold full-size pixels.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vantrel::picture {

namespace pixel_memory_detail {
void Allocated(std::size_t bytes);
void Released(std::size_t bytes);
}  // namespace pixel_memory_detail

std::size_t PixelBytesInUse();
std::size_t PeakPixelBytes();
// Sets the peak to the bytes now in use.
void ResetPeakPixelBytes();

template <typename T>
struct PixelAllocator {
  using value_type = T;
  PixelAllocator() = default;
  template <typename U>
  PixelAllocator(const PixelAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    T* p = std::allocator<T>().allocate(n);
    pixel_memory_detail::Allocated(n * sizeof(T));
    return p;
  }
  void deallocate(T* p, std::size_t n) noexcept {
    pixel_memory_detail::Released(n * sizeof(T));
    std::allocator<T>().deallocate(p, n);
  }
  // Decoders write every byte they allocate, so vectors are not zero-filled.
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U>
  bool operator==(const PixelAllocator<U>&) const noexcept { return true; }
};

using PixelVector = std::vector<std::uint8_t, PixelAllocator<std::uint8_t>>;

}  // namespace vantrel::picture
