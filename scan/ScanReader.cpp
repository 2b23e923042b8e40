#include "ScanReader.h"

#include <linkcoder/FileName.h>
#include <linkcoder/Utf8.h>

namespace linkcoder {

ScannedLink ScanReader::Read(const FoundLink& link) {
  ScannedLink scanned{
      .line = link.line,
      .column = link.column,
      .found = link.text,
      .scheme = link.scheme,
      .status = ScanStatus::Failed,
      .decoded = DecodeFoundLink(link, nullptr, room_),
      .address = {},
      .fileName = {},
      .download = nullptr,
  };
  if (link.tooLong) scanned.status = ScanStatus::TooLong;
  if (scanned.decoded.status != LinkDecodeStatus::Decoded) return scanned;
  scanned.status = ScanStatus::Decoded;
  const std::string_view address = scanned.decoded.address;
  // The vote is the same whatever is shown: the file name's reading is taken
  // when no file name is.
  // Most addresses are ASCII, and then so is the file name, but where an
  // escape may stand for other bytes.
  const bool ascii = IsAscii(address);
  scanned.addressReading =
      ascii ? NameReading{Charset::Utf8, Certainty::Alike} : ReadingOf(address);
  scanned.fileNameReading = ascii && address.find('%') == std::string_view::npos
                                ? scanned.addressReading
                                : FileNameReading(address);
  scanned.address = PrintableAddress(address, printable_, scanned.addressReading.charset);
  if (scanned.addressReading.certainty == Certainty::Undecided) {
    scanned.otherAddress =
        PrintableAddress(address, otherPrintable_, OtherCharset(scanned.addressReading.charset));
  }
  if (fileNames_) {
    fileName_ = FileNameOf(address);
    scanned.fileName = fileName_;
    if (scanned.fileNameReading.certainty == Certainty::Undecided) {
      otherFileName_ = FileNameOf(address, OtherCharset(scanned.fileNameReading.charset));
      scanned.otherFileName = otherFileName_;
    }
  }
  scanned.download = DownloadSchemeOf(address);
  return scanned;
}

}  // namespace linkcoder
