// The name of the file that a download address points at, as a person reads it.
#pragma once

#include <string>
#include <string_view>

namespace linkcoder {

// The last path segment of `address` (without its query or fragment), NAME of
// an "ed2k://|file|NAME|…" address, or the "dn=" of a "magnet:" address;
// percent-decoded and read as BytesToText(bytes) reads an address. Empty when
// the address names no file ("http://example.com/").
std::string FileNameOf(std::string_view address);

// `bytes` percent-decoded: "%" and two hex digits stand for that byte; any
// other "%" stays. In a query, `plusIsSpace` also reads "+" as a space.
std::string PercentDecoded(std::string_view bytes, bool plusIsSpace = false);

}  // namespace linkcoder
