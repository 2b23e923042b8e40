// Room that starts right after, or ends right before, a page that may be
// neither read nor written, so that a loop reaching past that edge faults.
// The pages come from the system: GuardedRoomPosix.cpp, GuardedRoomWin32.cpp.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace linkcoder {

class GuardedRoom {
 public:
  enum Edge { kAtStart, kAtEnd };

  GuardedRoom(std::string_view contents, Edge edge) : GuardedRoom(contents.size(), edge) {
    std::copy(contents.begin(), contents.end(), data_);
  }
  // Raises std::system_error when the system gives no such pages.
  GuardedRoom(std::size_t size, Edge edge);
  ~GuardedRoom();
  GuardedRoom(const GuardedRoom&) = delete;
  GuardedRoom& operator=(const GuardedRoom&) = delete;

  char* data() const { return data_; }

 private:
  char* base_;
  std::size_t length_;
  char* data_;
};

}  // namespace linkcoder
