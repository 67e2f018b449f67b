#pragma once
// Every pixel buffer of the library (decoded pictures, row buffers, scaling
// accumulators) is a PixelBuffer or uses PixelAllocator; both keep a count of
// the bytes in use and their peak. The benchmark reads the peak to show which
// paths hold full-size pixels.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <memory>
#include <utility>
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
  template <typename U>
  bool operator==(const PixelAllocator<U>&) const noexcept { return true; }
};

// Bytes of pixels. Uninitialised ones are for a decoder that writes every
// byte; zeroed ones come from calloc, so the system's zero pages are only
// touched where pixels are written: neither costs a pass over hundreds of
// megabytes before a damaged file fails on its first row.
// An allocation that fails throws PictureError.
class PixelBuffer {
 public:
  enum Fill { kUninitialised, kZeroed };

  PixelBuffer() = default;
  PixelBuffer(std::size_t size, Fill fill);
  PixelBuffer(const PixelBuffer& other);
  PixelBuffer(PixelBuffer&& other) noexcept
      : data_(std::move(other.data_)), size_(std::exchange(other.size_, 0)) {}
  PixelBuffer& operator=(PixelBuffer other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    return *this;
  }
  ~PixelBuffer() { pixel_memory_detail::Released(size_); }

  std::uint8_t* data() { return data_.get(); }
  const std::uint8_t* data() const { return data_.get(); }
  std::size_t size() const { return size_; }
  std::uint8_t& operator[](std::size_t i) { return data_.get()[i]; }
  const std::uint8_t& operator[](std::size_t i) const { return data_.get()[i]; }

 private:
  struct Free {
    void operator()(std::uint8_t* p) const noexcept;
  };
  std::unique_ptr<std::uint8_t, Free> data_;
  std::size_t size_ = 0;
};

}  // namespace vantrel::picture
