#include "ScanReader.h"

#include <linkcoder/FileName.h>

namespace linkcoder {

ScannedLink ScanReader::Read(const FoundLink& link) {
  ScannedLink scanned{
      .line = link.line,
      .column = link.column,
      .found = link.text,
      .scheme = link.scheme,
      .status = ScanStatus::TooLong,
      .decoded = {LinkDecodeStatus::BadPayload, {}, link.scheme, link.text, {}},
      .address = {},
      .fileName = {},
      .download = nullptr,
  };
  if (link.tooLong) return scanned;
  scanned.decoded = DecodeFoundLink(link, nullptr, room_);
  if (scanned.decoded.status != LinkDecodeStatus::Decoded) {
    scanned.status = ScanStatus::Failed;
    return scanned;
  }
  scanned.status = ScanStatus::Decoded;
  const std::string_view address = scanned.decoded.address;
  scanned.address = PrintableAddress(address, printable_);
  if (fileNames_) {
    fileName_ = FileNameOf(address);
    scanned.fileName = fileName_;
  }
  scanned.download = DownloadSchemeOf(address);
  return scanned;
}

}  // namespace linkcoder
