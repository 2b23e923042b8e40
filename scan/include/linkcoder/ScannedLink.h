// A link of a text as the scan gives it: where it stands, what it carries,
// and whether a downloader follows it.
#pragma once

#include <linkcoder/Downloads.h>
#include <linkcoder/link_schemes.h>

#include <cstdint>
#include <string_view>

namespace linkcoder {

enum class ScanStatus {
  Decoded,  // the address, its printable form and its file name are given
  Failed,   // it does not decode, or is cut: `decoded` says why and where
  TooLong,  // longer than kLongestLink, which no real link is: not decoded
};

// Its views are valid while the sink that is handed it runs.
struct ScannedLink {
  std::uint64_t line;        // from 1; a line ends at LF
  std::uint64_t column;      // bytes of the file from the start of its line, from 1
  std::string_view found;    // as it stands in the text; its prefix alone when too long
  const LinkScheme* scheme;  // the one its prefix names
  ScanStatus status;
  // How it decodes (DecodeFoundLink): the link as read, its status, message,
  // scheme and what was found where when it fails (its detail: a character
  // that is no Base64, a cut, too long...), the bytes of its address when
  // Decoded.
  DecodedLink decoded;
  // When Decoded: the address as one line of text a person reads and a
  // downloader takes (PrintableAddress), and the name of its file
  // (FileNameOf; empty when not asked for).
  std::string_view address;
  std::string_view fileName;
  // When Decoded and a downloader follows the address; nullptr for every
  // other (javascript:, data:, file:, markup, ...).
  const DownloadScheme* download;
};

}  // namespace linkcoder
