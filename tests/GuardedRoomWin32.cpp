/*
 * Reserves a range without access and commits just its inner pages, so the outer page on each side
 * faults when touched.
 */
#include <windows.h>

#include <system_error>

#include "GuardedRoom.h"

namespace linkcoder {

GuardedRoom::GuardedRoom(std::size_t size, Edge edge) {
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  const std::size_t page = system.dwPageSize;
  // A size of 0 gives 0, and the commit below is then skipped, as VirtualAlloc refuses a size of
  // zero.
  const std::size_t inner = (size + page - 1) / page * page;
  length_ = inner + 2 * page;
  void* const reserved = VirtualAlloc(nullptr, length_, MEM_RESERVE, PAGE_NOACCESS);
  if (reserved == nullptr) {
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                            "VirtualAlloc");
  }
  base_ = static_cast<char*>(reserved);
  // Only the pages between the guards are committed; the guards stay reserved.
  if (inner != 0 && VirtualAlloc(base_ + page, inner, MEM_COMMIT, PAGE_READWRITE) == nullptr) {
    // Read before VirtualFree, which may overwrite it.
    const auto error = static_cast<int>(GetLastError());
    VirtualFree(base_, 0, MEM_RELEASE);
    throw std::system_error(error, std::system_category(), "VirtualAlloc");
  }
  data_ = base_ + page + (edge == kAtStart ? 0 : inner - size);
}

// MEM_RELEASE requires a size of 0 and frees the whole reservation.
GuardedRoom::~GuardedRoom() { VirtualFree(base_, 0, MEM_RELEASE); }

}  // namespace linkcoder
