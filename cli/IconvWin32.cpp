// Windows' C library has no iconv, so nothing converts: the console's text is
// Unicode, the tests that hold the code page tables to the C library's iconv
// run where it is, and a Windows build takes those tables from there.
#include <stdexcept>
#include <string>

#include "Iconv.h"

namespace linkcoder::cli {

Iconv::Iconv(const char* to, const char* from) : descriptor_(nullptr) {
  throw std::runtime_error(std::string("Windows has no iconv to convert ") + from + " to " + to);
}

Iconv::~Iconv() = default;

std::size_t Iconv::ConvertPrefix(std::string_view, std::string&) { return 0; }

bool Iconv::ConvertWhole(std::string_view, std::string&) { return false; }

}  // namespace linkcoder::cli
