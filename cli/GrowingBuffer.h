// Bytes in memory that grows without copying what it holds, and whose room
// costs nothing until it is written (an anonymous mapping remapped on POSIX,
// address space reserved and committed on Windows): a big line or a decoded
// address is held once, never twice while it is moved.
#pragma once

#include <cstddef>
#include <string_view>

namespace linkcoder::cli {

class GrowingBuffer {
 public:
  // Raises std::bad_alloc when there is no room.
  explicit GrowingBuffer(std::size_t capacity);
  ~GrowingBuffer();
  GrowingBuffer(const GrowingBuffer&) = delete;
  GrowingBuffer& operator=(const GrowingBuffer&) = delete;

  char* Data() { return data_; }
  std::size_t Capacity() const { return capacity_; }
  // Doubles the room, keeping what is in it.
  void Grow();
  // Lets go of the memory of the whole pages within [from, to); they read as zeros after.
  void Forget(std::size_t from, std::size_t to);

 private:
  void Advise();

  char* data_;
  std::size_t capacity_;
};

}  // namespace linkcoder::cli
