#include <sys/mman.h>
#include <unistd.h>

#include <new>

#include "GrowingBuffer.h"

namespace linkcoder::cli {

GrowingBuffer::GrowingBuffer(std::size_t capacity) : capacity_(capacity) {
  void* mapped =
      mmap(nullptr, capacity_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  data_ = static_cast<char*>(mapped);
  Advise();
}

GrowingBuffer::~GrowingBuffer() { munmap(data_, capacity_); }

void GrowingBuffer::Grow() {
  void* grown = mremap(data_, capacity_, 2 * capacity_, MREMAP_MAYMOVE);
  if (grown == MAP_FAILED) throw std::bad_alloc();
  data_ = static_cast<char*>(grown);
  capacity_ *= 2;
  Advise();
}

// Large pages: a big buffer is written once through, and a fault for each
// small page costs more than the copy into it.
void GrowingBuffer::Advise() { madvise(data_, capacity_, MADV_HUGEPAGE); }

void GrowingBuffer::Forget(std::size_t from, std::size_t to) {
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t first = (from + page - 1) / page * page;
  const std::size_t last = to / page * page;
  if (first < last) madvise(data_ + first, last - first, MADV_DONTNEED);
}

}  // namespace linkcoder::cli
