// Writes the tables of cases of the library's tests as JSON, each row with
// what the native library gives for it, so that the WebAssembly module can be
// run through the same rows and compared. Bytes are written as hex, since
// most rows are no UTF-8 text.
// Usage: write_case_tables OUTPUT
#include <linkcoder/CodePage.h>
#include <linkcoder/FileName.h>
#include <linkcoder/TextScan.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "CaseTables.h"

namespace linkcoder {
namespace {

using nlohmann::ordered_json;
using namespace cases;

// Two lower-case digits for each byte, the high half first: "Az" gives "417a", and no bytes give
// an empty string.
std::string Hex(std::string_view bytes) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string hex;
  for (const char c : bytes) {
    // Where char is signed, a byte from 0x80 up would be negative and index outside the digits. As
    // unsigned, 0xC4 gives 12 and 4, so "c4".
    const auto byte = static_cast<unsigned char>(c);
    hex += {kDigits[byte >> 4], kDigits[byte & 0xF]};
  }
  return hex;
}

// `link` decoded with `scheme` checked exactly, or (nullptr) read as found in
// the wild, its scheme found from the link, as `decode` without --scheme does.
ordered_json DecodeRow(const LinkScheme* scheme, std::string_view link) {
  LinkRoom room;
  const DecodedLink decoded = DecodeLinkInto(
      scheme, link, scheme != nullptr ? LinkReading::Exact : LinkReading::Wild, room);
  // An empty scheme name marks a row read as in the wild. Pairs that each start with a string make
  // this an object, and ordered_json keeps its keys in the order given here.
  return {{"scheme", scheme != nullptr ? scheme->name : ""},
          {"link", Hex(link)},
          {"status", NameOf(decoded.status)},
          {"message", decoded.message},
          {"bytes", Hex(decoded.address)}};
}

// Two rows for each link: first held to its scheme, then with the scheme left to be found.
void AddDecodeRows(ordered_json& rows, const LinkScheme& scheme, std::string_view link) {
  rows.push_back(DecodeRow(&scheme, link));
  rows.push_back(DecodeRow(nullptr, link));
}

ordered_json TextRow(std::string_view bytes) {
  const Converted text = BytesToText(bytes);
  return {{"bytes", Hex(bytes)}, {"text", Hex(text.data)}, {"exact", text.exact}};
}

ordered_json Tables() {
  // Made as an array from the start, since a table without rows would otherwise be written as null
  // instead of [].
  ordered_json decode = ordered_json::array();
  for (const DecodeCase& row : kDecodeCases) AddDecodeRows(decode, row.scheme, row.link);
  // The result the case expects is not written; the row holds what the library gives when this
  // runs.
  for (const auto& [link, result] : kFlashGetTagCases) AddDecodeRows(decode, FlashGet, link);
  for (const DecodeCase& row : kAnyCaseCases) AddDecodeRows(decode, row.scheme, row.link);
  for (const DecodeCase& row : kWrapperCases) AddDecodeRows(decode, row.scheme, row.link);
  for (const DecodeCase& row : kAlphabetCases) AddDecodeRows(decode, row.scheme, row.link);
  // From here on the links are read only as in the wild. The scheme named in the last of these
  // tables is left unused, too.
  for (const auto& [link, result] : kWildCases) decode.push_back(DecodeRow(nullptr, link));
  for (const std::string& link : kExactRefusedCases) decode.push_back(DecodeRow(nullptr, link));
  for (const auto& [link, scheme] : kFindSchemeCases) decode.push_back(DecodeRow(nullptr, link));

  ordered_json encode = ordered_json::array();
  // The address goes out as hex, but the link as plain text.
  for (const EncodeCase& row : kEncodeCases) {
    encode.push_back({{"scheme", row.scheme.name},
                      {"address", Hex(row.address)},
                      {"link", EncodeLink(row.scheme, row.address)}});
  }

  ordered_json addressBytes = ordered_json::array();
  ordered_json addressText = ordered_json::array();
  // Fills two tables at once: the typed text turned into bytes, then those same bytes read back as
  // text, so both directions are covered by one case.
  const auto addTyped = [&](const std::string& text) {
    const Converted bytes = AddressToBytes(text, Charset::Cp936);
    addressBytes.push_back(
        {{"text", Hex(text)}, {"bytes", Hex(bytes.data)}, {"exact", bytes.exact}});
    addressText.push_back(TextRow(bytes.data));
  };
  for (const BytesCase& row : kCp936Cases) addTyped(row.text);
  for (const BytesCase& row : kGb18030FormCases) addTyped(row.text);
  // These cases start from bytes, so they have no row in addressBytes.
  for (const ReadCase& row : kCp936ReadCases) addressText.push_back(TextRow(row.bytes));
  for (const std::string& word : kGbkWords) {
    const std::string bytes = AddressToBytes(word, Charset::Cp936).data;
    // Three rows for each word: its bytes alone, once amid ASCII, and twice in one address.
    for (const std::string& address : {bytes, "http://example.com/" + bytes + ".zip",
                                       "ftp://a.cn/" + bytes + "_" + bytes + "/1.rar"}) {
      addressText.push_back(TextRow(address));
    }
  }
  // These names go in with their bytes as they are, without passing through Cp936 first.
  for (const std::string& name : kUtf8Names) {
    addressText.push_back(TextRow(name));
    addressText.push_back(TextRow("http://example.com/" + name + ".zip"));
  }

  ordered_json linkBytes = ordered_json::array();
  for (const BytesCase& row : kLinkBytesCases) {
    linkBytes.push_back(
        {{"text", Hex(row.text)}, {"bytes", Hex(LinkToBytes(row.text, Charset::Cp936))}});
  }

  ordered_json fileName = ordered_json::array();
  for (const FileNameCase& row : kFileNameCases) {
    fileName.push_back({{"address", Hex(row.address)}, {"name", Hex(FileNameOf(row.address))}});
  }
  ordered_json printable = ordered_json::array();
  for (const EscapeCase& row : kPrintableCases) {
    // A fresh room for each row, which still stands when Hex copies the result.
    std::string room;
    printable.push_back(
        {{"address", Hex(row.bytes)}, {"text", Hex(PrintableAddress(row.bytes, room))}});
  }

  // Each page's links, and what the native scan of the page gives for each.
  ordered_json pages = ordered_json::array();
  // The row keeps the links and not the page's text, so whoever replays it must join them the same
  // way, with a newline after each link.
  for (const PageCase& row : kPageCases) {
    std::string text;
    ordered_json links = ordered_json::array();
    for (const auto& [address, fileName] : row.links) {
      const std::string link = EncodeLink(QQXuanfeng, address);
      text += link + "\n";
      links.push_back(link);
    }
    ordered_json shown = ordered_json::array();
    ScanText(text, [&shown](const ScannedLink& link) {
      shown.push_back({{"address", Hex(link.address)}, {"fileName", Hex(link.fileName)}});
    });
    pages.push_back({{"name", row.name}, {"links", links}, {"shown", shown}});
  }

  ordered_json find = ordered_json::array();
  for (const BoundaryCase& row : kBoundaryCases) {
    ordered_json links = ordered_json::array();
    // The finder's callback writes to links by reference, so links is declared first and outlives
    // it.
    LinkFinder finder([&links](const FoundLink& link) {
      links.push_back({{"link", link.text}, {"line", link.line}, {"column", link.column}});
    });
    finder.Feed(row.text);
    // Tells the finder that no more text follows. The row is built only after this, since links
    // may still grow until then.
    finder.Finish();
    find.push_back({{"name", row.name}, {"text", Hex(row.text)}, {"links", links}});
  }

  return {{"decode", decode},           {"encode", encode},       {"addressBytes", addressBytes},
          {"addressText", addressText}, {"linkBytes", linkBytes}, {"fileName", fileName},
          {"printable", printable},     {"pages", pages},         {"find", find}};
}

}  // namespace
}  // namespace linkcoder

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_case_tables OUTPUT\n");
    // 2 stands for a wrong call, 1 for output that failed.
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary);  // the same bytes on every system
  // dump throws on a string that is no valid UTF-8. Whatever may hold other bytes has to go
  // through Hex before it gets into a row.
  out << linkcoder::Tables().dump(1) << "\n";
  // A file that could not be opened has left the stream in a failed state, so that ends in 1 here
  // as well.
  return out.good() ? 0 : 1;
}
