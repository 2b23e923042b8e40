// What linkcoder-cli does with a link and with typed text, through the
// installed libraries: decodes a link as found in the wild and prints its
// address and file name as text, the way the program reads them; encodes
// text, typed as UTF-8, to the link the window writes for it.
// Usage: consumer decode LINK | consumer encode SCHEME TEXT
#include <linkcoder/AddressLine.h>
#include <linkcoder/CodePage.h>
#include <linkcoder/FileName.h>
#include <linkcoder/link_schemes.h>

#include <iostream>
#include <string_view>

namespace {

int Decode(std::string_view link) {
  linkcoder::LinkRoom room;
  const linkcoder::DecodedLink decoded =
      linkcoder::DecodeLinkInto(nullptr, link, linkcoder::LinkReading::Wild, room);
  switch (decoded.status) {
    case linkcoder::LinkDecodeStatus::Decoded:
      break;
    case linkcoder::LinkDecodeStatus::WrongScheme:
    case linkcoder::LinkDecodeStatus::BadPayload:
      std::cerr << "consumer: " << decoded.message << '\n';  // the window's own message
      return 1;
  }
  // Code page 936 bytes or UTF-8, read as a person reads them.
  linkcoder::AddressLineRoom lineRoom;
  const linkcoder::AddressLine line = linkcoder::AddressAsLine(decoded.address, {}, lineRoom);
  if (line.failure != linkcoder::LineFailure::None) {
    std::cerr << "consumer: the address is no line of text\n";
    return 1;
  }
  std::cout << line.text << '\n' << linkcoder::FileNameOf(decoded.address) << '\n';
  return 0;
}

int Encode(std::string_view schemeName, std::string_view text) {
  const linkcoder::LinkScheme* scheme = linkcoder::LinkSchemeNamed(schemeName);
  if (scheme == nullptr) return 2;
  // The bytes the window writes for typed text: code page 936, GB18030 for the rest.
  const linkcoder::Converted bytes = linkcoder::AddressToBytes(text, linkcoder::Charset::Cp936);
  std::cout << linkcoder::EncodeLink(*scheme, bytes.data) << '\n';
  return bytes.exact ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view command = argc > 1 ? argv[1] : "";
  if (command == "decode" && argc == 3) return Decode(argv[2]);
  if (command == "encode" && argc == 4) return Encode(argv[2], argv[3]);
  std::cerr << "usage: consumer decode LINK | consumer encode SCHEME TEXT\n";
  return 2;
}
