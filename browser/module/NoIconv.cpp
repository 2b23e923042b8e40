// Iconv for the WebAssembly module: Emscripten's C library converts no Chinese
// character set, so nothing converts, and the text layer writes and reads the
// GB18030 forms it has tables for (the supplementary planes, the moved
// private-use characters) and no others. Goes once those forms are tables too.
#include "Iconv.h"

namespace linkcoder {

Iconv::Iconv(const char*, const char*) : descriptor_(nullptr) {}

Iconv::~Iconv() = default;

std::size_t Iconv::ConvertPrefix(std::string_view, std::string&) { return 0; }

bool Iconv::ConvertWhole(std::string_view character, std::string&) { return character.empty(); }

}  // namespace linkcoder
