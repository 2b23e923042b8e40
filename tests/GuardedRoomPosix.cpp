/*
 * Maps whole pages with one inaccessible page on either side and sets data_ against the chosen
 * one.
 */
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "GuardedRoom.h"

namespace linkcoder {

GuardedRoom::GuardedRoom(std::size_t size, Edge edge) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  // With 4096-byte pages, a size of 100 becomes 4096; 0 stays 0, which leaves the guards adjacent.
  const std::size_t inner = (size + page - 1) / page * page;
  length_ = inner + 2 * page;
  void* const mapped =
      mmap(nullptr, length_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::system_error(errno, std::generic_category(), "mmap");
  base_ = static_cast<char*>(mapped);
  if (mprotect(base_, page, PROT_NONE) != 0 || mprotect(base_ + page + inner, page, PROT_NONE)) {
    munmap(base_, length_);
    throw std::system_error(errno, std::generic_category(), "mprotect");
  }
  // At the end, those 100 bytes start 3996 into the inner page, so the next byte is the guard's
  // first.
  data_ = base_ + page + (edge == kAtStart ? 0 : inner - size);
}

GuardedRoom::~GuardedRoom() { munmap(base_, length_); }

}  // namespace linkcoder
