// A link of a text as the scan gives it: where it stands, what it carries,
// and whether a downloader follows it.
#pragma once

#include <linkcoder/CodePage.h>
#include <linkcoder/Downloads.h>
#include <linkcoder/PageVote.h>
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
  // When Decoded: how the address and the file name read alone (ReadingOf),
  // which is what the vote of their page takes of them, and each that is
  // undecided alone as the other reading shows it, which the vote may give
  // it (else empty; the file name only when asked for).
  NameReading addressReading = {Charset::Utf8, Certainty::Alike};
  NameReading fileNameReading = {Charset::Utf8, Certainty::Alike};
  std::string_view otherAddress = {};
  std::string_view otherFileName = {};
};

// `link`'s names into `vote`.
inline void AddToVote(PageVote& vote, const ScannedLink& link) {
  vote.Add(link.addressReading);
  vote.Add(link.fileNameReading);
}

// Whether the vote of a page whose confident names agree on `page` turns a
// name of `link`.
inline bool TurnsOnPage(const ScannedLink& link, std::optional<Charset> page) {
  return TurnsOnPage(link.addressReading, page) || TurnsOnPage(link.fileNameReading, page);
}

// `link` as it is shown on a page whose confident names agree on `page`: each
// name that the vote turns as the other reading shows it.
inline void ShowOnPage(ScannedLink& link, std::optional<Charset> page) {
  if (TurnsOnPage(link.addressReading, page)) link.address = link.otherAddress;
  if (TurnsOnPage(link.fileNameReading, page)) link.fileName = link.otherFileName;
}

}  // namespace linkcoder
