#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <stdexcept>

#include "Iconv.h"

namespace linkcoder::cli {

Iconv::Iconv(const char* to, const char* from) : descriptor_(iconv_open(to, from)) {
  if (static_cast<iconv_t>(descriptor_) == reinterpret_cast<iconv_t>(-1)) {
    throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
  }
}

Iconv::~Iconv() { iconv_close(static_cast<iconv_t>(descriptor_)); }

std::size_t Iconv::ConvertPrefix(std::string_view input, std::string& output) {
  // Small slices: where a character does not convert, glibc converts its whole
  // internal buffer again to find it, so that costs the slice, not the text.
  constexpr std::size_t kSlice = 1024;
  std::array<char, 4 * kSlice> chunk;
  std::size_t done = 0;
  while (done < input.size()) {
    const std::size_t slice = std::min(input.size() - done, kSlice);
    // iconv's interface takes a non-const pointer but never writes through it.
    char* in = const_cast<char*>(input.data() + done);
    std::size_t inLeft = slice;
    char* out = chunk.data();
    std::size_t outLeft = chunk.size();
    const std::size_t result =
        iconv(static_cast<iconv_t>(descriptor_), &in, &inLeft, &out, &outLeft);
    output.append(chunk.data(), chunk.size() - outLeft);
    done += slice - inLeft;
    if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    const bool cutBySlice = errno == EINVAL && done + inLeft < input.size();
    if (!cutBySlice) {
      iconv(static_cast<iconv_t>(descriptor_), nullptr, nullptr, nullptr,
            nullptr);  // back to the initial state
      break;
    }
  }
  return done;
}

bool Iconv::ConvertWhole(std::string_view character, std::string& output) {
  const std::size_t start = output.size();
  if (ConvertPrefix(character, output) == character.size()) return true;
  output.resize(start);
  return false;
}

}  // namespace linkcoder::cli
