#include <linkcoder/CoderMIME.h>

namespace linkcoder {

TEncoderMIME::TEncoderMIME() {
  // Every MIME encoder shares one pair table, built on first use.
  static const auto pairs = MakePairTable(Base64Alphabet);
  SetCodingTable(Base64Alphabet, pairs);
  SetFillChar('=');
}

TDecoderMIME::TDecoderMIME() {
  SetDecodeTable(linkcoder::DecodeTable);
  SetFillChar('=');
}

}  // namespace linkcoder
