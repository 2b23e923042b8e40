#include <linkcoder/AsciiCase.h>
#include <linkcoder/ByteRuns.h>
#include <linkcoder/CodePage.h>
#include <linkcoder/Disguises.h>
#include <linkcoder/FileName.h>
#include <linkcoder/Host.h>
#include <linkcoder/Percent.h>
#include <linkcoder/Utf8.h>

#include <algorithm>
#include <cstdint>
#include <optional>

#include "Cp936Characters.h"

namespace linkcoder {
namespace {

// `bytes` with each byte that `keep` refuses as "%" and two hex digits.
template <class Keep>
std::string PercentEscaped(std::string_view bytes, Keep keep) {
  std::string escaped;
  escaped.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    if (keep(static_cast<std::uint8_t>(bytes[at]))) {
      escaped.push_back(bytes[at]);
    } else {
      AppendPercentEscaped(bytes.substr(at, 1), escaped);
    }
  }
  return escaped;
}

// What follows "|file|" up to the next "|".
std::string_view Ed2kName(std::string_view address) {
  constexpr std::string_view kFile = "ed2k://|file|";
  const std::string_view rest = address.substr(kFile.size());
  return rest.substr(0, rest.find('|'));
}

// The value of the "dn" parameter, still percent-encoded; empty when none.
std::string_view MagnetName(std::string_view address) {
  const std::size_t question = address.find('?');
  if (question == std::string_view::npos) return {};
  std::string_view query = address.substr(question + 1);
  while (!query.empty()) {
    const std::size_t ampersand = std::min(query.find('&'), query.size());
    const std::string_view parameter = query.substr(0, ampersand);
    if (StartsWithAnyCase(parameter, "dn=")) return parameter.substr(3);
    query.remove_prefix(std::min(query.size(), ampersand + 1));
  }
  return {};
}

// The last segment of the path, after the host when there is one.
std::string_view LastPathSegment(std::string_view address) {
  std::string_view path = address.substr(0, address.find_first_of("?#"));
  const std::size_t separator = path.find("://");
  if (separator != std::string_view::npos) {
    const std::size_t pathStart = path.find('/', separator + 3);
    if (pathStart == std::string_view::npos) return {};
    path.remove_prefix(pathStart);
  }
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The bytes of a file name, percent-decoded, still to be read.
std::string FileNameBytes(std::string_view address) {
  if (StartsWithAnyCase(address, "ed2k://|file|")) return PercentDecoded(Ed2kName(address));
  if (StartsWithAnyCase(address, "magnet:")) return PercentDecoded(MagnetName(address), true);
  return PercentDecoded(LastPathSegment(address));
}

// `address`, bytes that are no UTF-8 text, as printable ASCII: each
// character, as code page 936 groups the bytes, that is not printable ASCII
// as the %XX of all its bytes (a second byte may be "@" or "\", which would
// read as another address), the dots of its user name as %2E, and its host,
// where it reads as code page 936 and is a host a browser goes to, in its
// "xn--" form.
std::string PrintableBytes(std::string_view address) {
  std::string printable;
  const auto append = [&](std::string_view part, bool userInfo) {
    for (std::size_t at = 0; at < part.size();) {
      const std::size_t length = Cp936CharacterLength(part, at);
      const char c = part[at];
      if (length == 1 && c > 0x20 && c < 0x7F && !(userInfo && c == '.')) {
        printable.push_back(c);
      } else {
        AppendPercentEscaped(part.substr(at, length), printable);
      }
      at += length;
    }
  };
  const std::optional<AddressAuthority> authority = FindAuthority(address, Charset::Cp936);
  if (!authority) {
    append(address, false);
    return printable;
  }
  append(address.substr(0, authority->userInfo), false);
  if (authority->host > authority->userInfo) {
    append(address.substr(authority->userInfo, authority->host - 1 - authority->userInfo), true);
    printable.push_back('@');
  }
  const std::string_view host =
      address.substr(authority->host, authority->hostEnd - authority->host);
  const auto asHost = [&]() -> std::optional<std::string> {
    if (IsAscii(host)) return std::nullopt;
    const Converted text = BytesToText(host, Charset::Cp936);
    if (!text.exact) return std::nullopt;
    ShownHost shown = ShowHost(text.data);
    if (shown.form == HostForm::Bytes) return std::nullopt;
    return std::move(shown.ascii);
  }();
  if (asHost) {
    printable.append(*asHost);
  } else {
    append(host, false);
  }
  append(address.substr(authority->hostEnd), false);
  return printable;
}

// What aria2 drops at both ends of an option's value (measured: aria2 1.36
// keeps vertical tabs, U+00A0 and U+3000).
std::string_view TrimmedAsAria2Reads(std::string_view name) {
  constexpr std::string_view kDropped = " \t\r\n";
  const std::size_t first = name.find_first_not_of(kDropped);
  if (first == std::string_view::npos) return {};
  return name.substr(first, name.find_last_not_of(kDropped) + 1 - first);
}

}  // namespace

std::string FileNameOf(std::string_view address, std::optional<Charset> reading) {
  Converted name;
  const Charset charset = BytesToTextInto(FileNameBytes(address), reading, name);
  std::string room;
  const std::string_view shown = EscapeDisguises(name.data, charset, Disguises::InNames, room);
  return shown.data() == room.data() ? std::move(room) : std::move(name.data);
}

NameReading FileNameReading(std::string_view address) { return ReadingOf(FileNameBytes(address)); }

std::string SafeFileName(std::string_view name) {
  // What a file system takes as a name, 255 bytes, less what aria2 adds: its
  // control file's ".aria2", and ".N" up to ".9999" for a name taken already.
  constexpr std::size_t kLongestName = 255 - 6 - 5;
  constexpr std::size_t kLongestKeptExtension = 16;
  // For a name that is nothing once aria2 has trimmed it, or a folder's name.
  constexpr std::string_view kOwnName = "download";
  if (name.empty()) return {};
  name = TrimmedAsAria2Reads(name);
  if (name.empty() || name == "." || name == "..") return std::string(kOwnName);
  std::string safe;
  safe.reserve(name.size());
  bool leading = true;  // only "." and "-" so far
  for (const char c : name) {
    const auto byte = static_cast<std::uint8_t>(c);
    leading = leading && (c == '.' || c == '-');
    const bool unsafe = c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F || leading;
    safe.push_back(unsafe ? '_' : c);
  }
  if (safe.size() <= kLongestName) return safe;
  const std::size_t dot = safe.rfind('.');
  const std::string extension =
      dot != std::string::npos && safe.size() - dot <= kLongestKeptExtension ? safe.substr(dot)
                                                                             : std::string();
  // Back to the start of a character: UTF-8 continuation bytes are 10xxxxxx.
  std::size_t cut = kLongestName - extension.size();
  while (cut > 0 && (static_cast<std::uint8_t>(safe[cut]) & 0xC0) == 0x80) --cut;
  // Cut so, the name may end in white space that aria2 would drop.
  return std::string(TrimmedAsAria2Reads(std::string_view(safe).substr(0, cut))) + extension;
}

// Printable ASCII but "@", which may stand between a user name and the host
// it hides: an address of these alone is shown as it is, sixteen bytes a step.
constexpr ByteClass kPlainAddressBytes = MakeByteClass({{0x21, 0x3F}, {0x41, 0x7E}}, "");

std::string_view PrintableAddress(std::string_view address, std::string& room,
                                  std::optional<Charset> reading) {
  if (RunEnd<kPlainAddressBytes>(address, 0) == address.size()) return address;
  // Read as UTF-8 text exactly when the reading keeps the bytes as they are;
  // then what would disguise it is escaped, and every other byte stays.
  Converted text;
  const bool utf8 = reading ? *reading == Charset::Utf8 && IsValidUtf8(address)
                            : BytesToTextInto(address, text) == Charset::Utf8;
  if (utf8) {
    std::string disguises;
    const std::string_view shown =
        EscapeAddressDisguises(address, Charset::Utf8, Disguises::All, disguises);
    room = PercentEscaped(shown, [](std::uint8_t byte) { return byte > 0x20; });
  } else {
    room = PrintableBytes(address);
  }
  return room;
}

std::string Utf8OrPercentEscaped(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  return PercentEscaped(bytes, [](std::uint8_t byte) { return byte < 0x80; });
}

}  // namespace linkcoder
