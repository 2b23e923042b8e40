#include "PageLinks.h"

#include <linkcoder/AsciiCase.h>
#include <linkcoder/LinkFailure.h>
#include <linkcoder/PageVote.h>
#include <linkcoder/TextScan.h>
#include <linkcoder/Utf8.h>

#include <charconv>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

namespace linkcoder::browser {
namespace {

// DEL: no field holds it, and the browsers' messages carry it as it is,
// where they write a control character as six.
constexpr char kSeparator = '\x7F';

// How many UTF-16 code units the UTF-8 `bytes` are, as JavaScript's string
// was written into them (a lone surrogate as three bytes, one unit).
std::size_t Utf16Length(std::string_view bytes) {
  const std::size_t ascii = AsciiPrefixLength(bytes);
  std::size_t units = ascii;
  for (const char c : bytes.substr(ascii)) {
    const auto byte = static_cast<std::uint8_t>(c);
    if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
  }
  return units;
}

// How many bytes of `bytes` the first `units` UTF-16 code units are.
std::size_t BytesOfUnits(std::string_view bytes, std::size_t units) {
  std::size_t at = AsciiPrefixLength(bytes.substr(0, units));
  units -= at;
  while (units > 0 && at < bytes.size()) {
    const auto byte = static_cast<std::uint8_t>(bytes[at]);
    const std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    units -= std::min(units, std::size_t{length == 4 ? 2u : 1u});
    at += length;
  }
  return std::min(at, bytes.size());
}

struct Text {
  char kind;  // lower case
  bool cut;   // only its start was sent
  std::string_view bytes;
};

// Reads the next entry of `index` and its bytes from `texts`.
Text NextText(std::string_view& texts, std::string_view& index) {
  if (index.empty() || (AsciiLower(index.front()) < 'a' || AsciiLower(index.front()) > 'z')) {
    throw std::invalid_argument("the index of the page's texts is not a letter and a length");
  }
  Text text{AsciiLower(index.front()), index.front() >= 'A' && index.front() <= 'Z', {}};
  std::size_t units = 0;
  const auto [end, error] = std::from_chars(index.data() + 1, index.data() + index.size(), units);
  if (error != std::errc())
    throw std::invalid_argument("a length in the page's index is no number");
  index.remove_prefix(static_cast<std::size_t>(end - index.data()));
  const std::size_t length = BytesOfUnits(texts, units);
  text.bytes = texts.substr(0, length);
  texts.remove_prefix(length);
  return text;
}

bool IsAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Whether the link at [start, end) of `text` is all of it but white space.
bool IsWhole(std::string_view text, std::size_t start, std::size_t end) {
  for (std::size_t at = 0; at < start; ++at) {
    if (!IsAsciiSpace(text[at])) return false;
  }
  for (std::size_t at = end; at < text.size(); ++at) {
    if (!IsAsciiSpace(text[at])) return false;
  }
  return true;
}

// A link's record: its names as read alone, and as the page's vote may read
// them (ScannedLink).
struct Record {
  std::string head;  // the fields before the address, each with its DEL
  std::string address;
  std::string fileName;
  NameReading addressReading = {Charset::Utf8, Certainty::Alike};
  NameReading fileNameReading = {Charset::Utf8, Certainty::Alike};
  std::string otherAddress;
  std::string otherFileName;
  std::string failure;
};

// Reads the records of a page's texts' links, one text after another, and
// writes them once the page's vote on the encoding of its names is known.
class RecordWriter {
 public:
  // The links of `text`, the page's text `number`.
  void Read(std::size_t number, const Text& text) {
    text_ = &text;
    number_ = std::to_string(number);
    lineStart_ = 0;
    line_ = 1;
    unitsBefore_ = 0;
    counted_ = 0;
    written_ = false;
    // A JavaScript string, written as UTF-8: no UTF-16 to look for. Its
    // names are read alone: the page's vote takes them all.
    ScanText(text.bytes, [this](const ScannedLink& link) { Found(link); },
             {.encoding = TextEncoding::Bytes, .pageVote = false});
  }

  // The records of all the texts read, each name as the page's vote reads it.
  std::string Records() const {
    const std::optional<Charset> page = vote_.Encoding();
    std::string records;
    for (const Record& record : records_) {
      records.append(record.head);
      const bool turnsAddress = TurnsOnPage(record.addressReading, page);
      const bool turnsFileName = TurnsOnPage(record.fileNameReading, page);
      for (const std::string& field :
           {turnsAddress ? record.otherAddress : record.address,
            turnsFileName ? record.otherFileName : record.fileName, record.failure}) {
        records.append(field).push_back(kSeparator);
      }
    }
    return records;
  }

 private:
  void Found(const ScannedLink& link) {
    if (written_ && text_->kind != 't') return;
    const std::size_t start = ByteOffset(link);
    const std::size_t end = start + link.found.size();
    if (text_->kind == 'a' && !IsWhole(text_->bytes, start, end)) return;
    written_ = true;
    unitsBefore_ += Utf16Length(text_->bytes.substr(counted_, start - counted_));
    counted_ = start;
    const std::size_t startUnits = unitsBefore_;
    // A link is ASCII: as many units as bytes.
    const std::size_t endUnits = startUnits + link.found.size();
    Record& record = records_.emplace_back();
    for (const std::string& field :
         {number_, std::to_string(startUnits), std::to_string(endUnits)}) {
      record.head.append(field).push_back(kSeparator);
    }
    if (link.status == ScanStatus::TooLong || (text_->cut && end >= text_->bytes.size())) {
      record.head.append("f").push_back(kSeparator);
      record.failure = PageFailureText({.kind = FailureDetail::Kind::TooLong});
    } else if (link.status == ScanStatus::Failed) {
      record.head.append("f").push_back(kSeparator);
      record.failure = PageFailureText(link.decoded.detail);
    } else {
      record.head.append(link.download != nullptr ? "d" : "n").push_back(kSeparator);
      record.address = link.address;
      record.fileName = link.fileName;
      record.addressReading = link.addressReading;
      record.fileNameReading = link.fileNameReading;
      record.otherAddress = link.otherAddress;
      record.otherFileName = link.otherFileName;
      AddToVote(vote_, link);
    }
  }

  // Where `link` starts in the text, in bytes.
  std::size_t ByteOffset(const ScannedLink& link) {
    for (; line_ < link.line; ++line_) {
      lineStart_ = text_->bytes.find('\n', lineStart_) + 1;
    }
    return lineStart_ + link.column - 1;
  }

  std::vector<Record> records_;
  PageVote vote_;
  const Text* text_ = nullptr;
  std::string number_;
  std::size_t lineStart_ = 0;  // of line_, in bytes
  std::uint64_t line_ = 1;
  std::size_t unitsBefore_ = 0;  // UTF-16 units before the byte counted_
  std::size_t counted_ = 0;
  bool written_ = false;  // a link of this text is written
};

}  // namespace

std::string PageLinks(std::string_view texts, std::string_view index) {
  RecordWriter writer;
  for (std::size_t number = 0; !index.empty(); ++number) {
    const Text text = NextText(texts, index);
    writer.Read(number, text);
  }
  return writer.Records();
}

}  // namespace linkcoder::browser
