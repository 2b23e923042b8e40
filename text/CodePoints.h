// Code points and their UTF-8 form, for the code-page layer's own tables
// (reading one: Utf8Sequence.h).
#pragma once

#include <linkcoder/Utf8Sequence.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace linkcoder {

inline void AppendUtf8(char32_t point, std::string& out) {
  const auto put = [&out](std::uint32_t bits) { out.push_back(static_cast<char>(bits)); };
  if (point < 0x80) {
    put(point);
  } else if (point < 0x800) {
    put(0xC0 | point >> 6);
    put(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    put(0xE0 | point >> 12);
    put(0x80 | (point >> 6 & 0x3F));
    put(0x80 | (point & 0x3F));
  } else {
    put(0xF0 | point >> 18);
    put(0x80 | (point >> 12 & 0x3F));
    put(0x80 | (point >> 6 & 0x3F));
    put(0x80 | (point & 0x3F));
  }
}

}  // namespace linkcoder
