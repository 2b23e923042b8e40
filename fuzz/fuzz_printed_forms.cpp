// What is printed of any address holds to the rules that keep it from looking
// like another: the address of scan has no byte of 0x20 or below and no
// character that is escaped, its user name no full stop and its host, where
// it is text, labels that are Highly Restrictive; the line of decode and the
// window's text hold no such character either; a file name is valid UTF-8
// without a control character (no record separator, no line break); a name
// for aria2 is safe as aria2 reads it, trimmed. Each form, printed again as
// the UTF-8 text it is, is itself; and so it holds for either reading that a
// page's vote may give a name. The input is taken as an address, and after
// "http://" and "http://a.b@", so that its bytes are a host and a user name too.
#include <linkcoder/AddressLine.h>
#include <linkcoder/Disguises.h>
#include <linkcoder/FileName.h>
#include <linkcoder/Host.h>
#include <linkcoder/ResultText.h>
#include <linkcoder/Utf8.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "CodePoints.h"
#include "FuzzCheck.h"
#include "HostScripts.h"
#include "Idna.h"

using linkcoder::Charset;
using linkcoder::Disguises;

namespace {

bool HoldsDisguise(std::string_view text, Disguises which) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (linkcoder::DisguiseLength(text, at, which) > 0) return true;
  }
  return false;
}

// The user name shows no full stop, and a host that is text shows what it is.
void CheckAuthority(std::string_view shown) {
  const std::optional<linkcoder::AddressAuthority> authority = linkcoder::FindAuthority(shown);
  if (!authority) return;
  for (std::size_t at = authority->userInfo; at + 1 < authority->host;) {
    const std::size_t length = std::max<std::size_t>(linkcoder::Utf8SequenceLength(shown, at), 1);
    FUZZ_CHECK(!linkcoder::MapsToFullStop(linkcoder::CodePointOf(shown.substr(at), length)));
    at += length;
  }
  const std::string_view host = shown.substr(authority->host, authority->hostEnd - authority->host);
  if (linkcoder::IsAscii(host)) return;
  const std::optional<linkcoder::HostLabels> labels = linkcoder::MapHost(host);
  FUZZ_CHECK(labels && linkcoder::AreValidLabels(*labels));
  for (const std::u32string& label : *labels) FUZZ_CHECK(linkcoder::IsHighlyRestrictive(label));
}

void CheckPrintable(std::string_view address, std::optional<Charset> reading) {
  std::string room;
  const std::string printed(linkcoder::PrintableAddress(address, room, reading));
  FUZZ_CHECK(linkcoder::IsValidUtf8(printed));
  for (const char c : printed) FUZZ_CHECK(static_cast<std::uint8_t>(c) > 0x20 && c != 0x7F);
  FUZZ_CHECK(!HoldsDisguise(printed, Disguises::All));
  CheckAuthority(printed);
  // Read as the UTF-8 text it is (the names rule may read it otherwise,
  // once its host shows as bytes).
  std::string again;
  FUZZ_CHECK(linkcoder::EscapeAddressDisguises(printed, Charset::Utf8, Disguises::All, again) ==
             printed);
}

void CheckLine(std::string_view address, std::optional<Charset> reading) {
  linkcoder::AddressLineRoom room;
  const linkcoder::AddressLine line = linkcoder::AddressAsLine(address, reading, room);
  if (line.failure != linkcoder::LineFailure::None) return;
  FUZZ_CHECK(linkcoder::IsValidUtf8(line.text));
  FUZZ_CHECK(!linkcoder::HasLineBreak(line.text));
  FUZZ_CHECK(!HoldsDisguise(line.text, Disguises::All));
  CheckAuthority(line.text);
  const std::string text(line.text);
  linkcoder::AddressLineRoom again;
  FUZZ_CHECK(linkcoder::AddressAsLine(text, Charset::Utf8, again).text == text);
}

void CheckBox(std::string_view address) {
  const std::string text = linkcoder::ResultText(address);
  FUZZ_CHECK(linkcoder::IsValidUtf8(text));
  FUZZ_CHECK(!HoldsDisguise(text, Disguises::InBoxes));
  std::string room;
  FUZZ_CHECK(linkcoder::EscapeAddressDisguises(text, Charset::Utf8, Disguises::InBoxes, room) ==
             text);
}

void CheckNames(std::string_view address, std::optional<Charset> reading) {
  const std::string name = linkcoder::FileNameOf(address, reading);
  FUZZ_CHECK(linkcoder::IsValidUtf8(name));
  for (const char c : name) FUZZ_CHECK(static_cast<std::uint8_t>(c) >= 0x20 && c != 0x7F);
  FUZZ_CHECK(!HoldsDisguise(name, Disguises::InNames));
  const std::string safe = linkcoder::SafeFileName(name);
  FUZZ_CHECK(safe.empty() == name.empty());
  FUZZ_CHECK(safe.size() <= 244);
  FUZZ_CHECK(linkcoder::IsValidUtf8(safe));
  // What aria2 reads of "out=": the value without white space at its ends.
  constexpr std::string_view kTrimmed = " \t\r\n";
  FUZZ_CHECK(safe.empty() || (kTrimmed.find(safe.front()) == std::string_view::npos &&
                              kTrimmed.find(safe.back()) == std::string_view::npos));
  FUZZ_CHECK(safe.empty() || (safe.front() != '.' && safe.front() != '-'));
  FUZZ_CHECK(safe.find_first_of("/\\") == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  for (const std::string& address : {input, "http://" + input, "http://a.b@" + input}) {
    CheckBox(address);
    for (const std::optional<Charset> reading :
         {std::optional<Charset>(), std::optional(Charset::Utf8), std::optional(Charset::Cp936)}) {
      CheckPrintable(address, reading);
      CheckLine(address, reading);
      CheckNames(address, reading);
    }
  }
  return 0;
}
