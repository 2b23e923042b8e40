#include <windows.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "GrowingBuffer.h"

namespace linkcoder::cli {
namespace {

// Address space held for a buffer to grow into in place; only what is
// committed costs memory.
constexpr std::size_t kReserved = std::size_t{1} << 38;

std::size_t PageSize() {
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  return system.dwPageSize;
}

// Reserves room for `reserve` bytes and commits the first `commit`; nullptr when
// there is no room.
char* Reserve(std::size_t reserve, std::size_t commit) {
  void* base = VirtualAlloc(nullptr, reserve, MEM_RESERVE, PAGE_NOACCESS);
  if (base == nullptr) return nullptr;
  if (VirtualAlloc(base, commit, MEM_COMMIT, PAGE_READWRITE) == nullptr) {
    VirtualFree(base, 0, MEM_RELEASE);
    return nullptr;
  }
  return static_cast<char*>(base);
}

}  // namespace

GrowingBuffer::GrowingBuffer(std::size_t capacity) : capacity_(capacity) {
  data_ = Reserve(std::max(kReserved, capacity), capacity);
  if (data_ == nullptr) throw std::bad_alloc();
}

GrowingBuffer::~GrowingBuffer() { VirtualFree(data_, 0, MEM_RELEASE); }

void GrowingBuffer::Grow() {
  MEMORY_BASIC_INFORMATION region{};
  VirtualQuery(data_ + capacity_, &region, sizeof region);
  const bool reserved = region.State == MEM_RESERVE && region.AllocationBase == data_ &&
                        region.RegionSize >= capacity_;
  if (reserved && VirtualAlloc(data_ + capacity_, capacity_, MEM_COMMIT, PAGE_READWRITE)) {
    capacity_ *= 2;
    return;
  }
  // Past the reserved room: a bigger one, and what is held copied once.
  char* grown = Reserve(std::max(kReserved, 4 * capacity_), 2 * capacity_);
  if (grown == nullptr) throw std::bad_alloc();
  std::memcpy(grown, data_, capacity_);
  VirtualFree(data_, 0, MEM_RELEASE);
  data_ = grown;
  capacity_ *= 2;
}

void GrowingBuffer::Forget(std::size_t from, std::size_t to) {
  const std::size_t page = PageSize();
  const std::size_t first = (from + page - 1) / page * page;
  const std::size_t last = to / page * page;
  if (first >= last) return;
  // Decommitted and committed again: the pages cost nothing until written, and read as zeros.
  VirtualFree(data_ + first, last - first, MEM_DECOMMIT);
  VirtualAlloc(data_ + first, last - first, MEM_COMMIT, PAGE_READWRITE);
}

}  // namespace linkcoder::cli
