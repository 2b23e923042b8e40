// Encodes its argument as a Thunder link, decodes the link again and prints both.
#include <linkcoder/link_schemes.h>

#include <iostream>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string link = linkcoder::EncodeLink(linkcoder::Thunder, argv[1]);
  const linkcoder::LinkDecodeResult decoded = linkcoder::DecodeLink(linkcoder::Thunder, link);
  std::cout << link << '\n' << decoded.bytes << '\n';
  return decoded.message.empty() ? 0 : 1;
}
