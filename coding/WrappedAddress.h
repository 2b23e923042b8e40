// The bytes that a link's payload encodes: the scheme's wrapper head, the
// address, the wrapper tail. Every encoder takes its bytes from here, whether
// it holds the address whole or reads it in pieces.
#pragma once

#include <linkcoder/LinkScheme.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace linkcoder {

class WrappedAddress {
 public:
  WrappedAddress(const LinkScheme& scheme, std::uint64_t addressSize)
      : head_(scheme.wrapperHead), tail_(scheme.wrapperTail), addressSize_(addressSize) {}

  std::uint64_t Size() const { return head_.size() + addressSize_ + tail_.size(); }

  // Where the groups of three that hold only the address's bytes begin and
  // end: the bytes before and after them share groups with the wrapper.
  std::uint64_t AddressGroupsStart() const {
    return std::min<std::uint64_t>(Size(), (head_.size() + 2) / 3 * 3);
  }
  std::uint64_t AddressGroupsEnd() const {
    return std::max(AddressGroupsStart(), (head_.size() + addressSize_) / 3 * 3);
  }

  // Copies the `count` bytes from `from` on into `into`: the wrapper's from
  // the scheme, the address's by `readAddress(offset, into, count)`.
  template <class ReadAddress>
  void Copy(std::uint64_t from, std::size_t count, char* into,
            const ReadAddress& readAddress) const {
    const std::uint64_t to = from + count;
    const std::uint64_t addressEnd = head_.size() + addressSize_;
    if (from < head_.size()) {
      const std::size_t size =
          static_cast<std::size_t>(std::min<std::uint64_t>(to, head_.size()) - from);
      std::memcpy(into, head_.data() + from, size);
      into += size;
      from += size;
    }
    if (from < to && from < addressEnd) {
      const std::size_t size = static_cast<std::size_t>(std::min(to, addressEnd) - from);
      readAddress(from - head_.size(), into, size);
      into += size;
      from += size;
    }
    if (from < to) std::memcpy(into, tail_.data() + (from - addressEnd), to - from);
  }

 private:
  std::string_view head_;
  std::string_view tail_;
  std::uint64_t addressSize_;
};

}  // namespace linkcoder
