#include "ScanReader.h"

#include <linkcoder/FileName.h>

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
  scanned.address = PrintableAddress(address, printable_);
  if (fileNames_) {
    fileName_ = FileNameOf(address);
    scanned.fileName = fileName_;
  }
  scanned.download = DownloadSchemeOf(address);
  return scanned;
}

}  // namespace linkcoder
