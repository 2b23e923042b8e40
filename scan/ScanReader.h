// What a link found in a text becomes: decoded, written as a line of text,
// named and judged, in room kept from one link to the next.
#pragma once

#include <linkcoder/LinkFinder.h>
#include <linkcoder/ScannedLink.h>

#include <string>

namespace linkcoder {

class ScanReader {
 public:
  explicit ScanReader(bool fileNames) : fileNames_(fileNames) {}

  // Its views are into `link` and this reading's room, valid until the next.
  ScannedLink Read(const FoundLink& link);

 private:
  bool fileNames_;
  LinkRoom room_;
  std::string printable_;
  std::string fileName_;
  std::string otherPrintable_;
  std::string otherFileName_;
};

}  // namespace linkcoder
