// The tables of cases that the library's tests hold it to, shared with
// write_case_tables, which writes them out with the native results so that
// the WebAssembly module is held to the same rows.
#pragma once

#include <linkcoder/LinkFinder.h>
#include <linkcoder/link_schemes.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace linkcoder::cases {

// link_schemes_test.cpp
struct EncodeCase {
  const LinkScheme& scheme;
  std::string address;
  std::string link;
};
struct DecodeCase {
  const LinkScheme& scheme;
  std::string link;
  LinkDecodeResult result;
};
extern const std::vector<EncodeCase> kEncodeCases;
extern const std::vector<DecodeCase> kDecodeCases;
// FlashGet links with site tags.
extern const std::vector<std::pair<std::string, LinkDecodeResult>> kFlashGetTagCases;
// Decoded as found in the wild: the prefix in any case.
extern const std::vector<DecodeCase> kAnyCaseCases;
// Decoded exactly: payloads without the scheme's wrapper, or not Base64.
extern const std::vector<DecodeCase> kWrapperCases;
extern const std::vector<DecodeCase> kAlphabetCases;
// Decoded as found in the wild, the scheme found from the link.
extern const std::vector<std::pair<std::string, LinkDecodeResult>> kWildCases;
// Wild forms that the exact reading, the scheme found from the link, refuses.
extern const std::vector<std::string> kExactRefusedCases;
extern const std::vector<std::pair<std::string_view, const LinkScheme*>> kFindSchemeCases;

// codepage_test.cpp
struct BytesCase {
  std::string text;
  std::string bytes;
};
extern const std::vector<BytesCase> kCp936Cases;
extern const std::vector<BytesCase> kGb18030FormCases;
extern const std::vector<BytesCase> kLinkBytesCases;  // text of a link, its bytes
struct ReadCase {
  std::string bytes;
  std::string text;
};
extern const std::vector<ReadCase> kCp936ReadCases;
// Names as a person reads them: GBK words, as text, and UTF-8 names.
extern const std::vector<std::string> kGbkWords;
extern const std::vector<std::string> kUtf8Names;

// address_text_test.cpp
struct FileNameCase {
  std::string address;
  std::string name;
};
extern const std::vector<FileNameCase> kFileNameCases;
struct EscapeCase {
  std::string bytes;
  std::string text;
};
extern const std::vector<EscapeCase> kPrintableCases;

// text_scan_test.cpp: pages of links, each link's address (its bytes) with
// the name of its file as the page's vote reads it.
struct PageCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> links;
};
extern const std::vector<PageCase> kPageCases;

// link_finder_test.cpp
struct BoundaryCase {
  const char* name;
  std::string text;
  std::vector<FoundLink> links;
};
extern const std::vector<BoundaryCase> kBoundaryCases;

}  // namespace linkcoder::cases
