/*
 * Turns each scanned link into bytes at the end of a chunk's text, either as a finished line or as
 * a record of offsets into that text. Add sorts the link into result or message; AddRecord then
 * lays out the shown text, the key for --unique and the page readings one behind the other.
 * SetInput comes before the links of its input, since the vote flag and the JSON input name stay
 * set until it is called again.
 */
#include "ScanRecords.h"

#include <linkcoder/FileName.h>
#include <linkcoder/LinkFailure.h>

#include <array>

#include "DecodeFailure.h"
#include "Messages.h"

namespace linkcoder::cli {
namespace {

// The schemes of the addresses aria2 fetches, as a list in the user's language.
std::string Aria2Schemes() {
  std::vector<std::string_view> names;
  // The same aria2 flag that CannotShow tests, so the message names the schemes the test lets
  // through.
  for (const DownloadScheme& scheme : kDownloadSchemes) {
    if (scheme.aria2) names.push_back(scheme.name);
  }
  return AllOf(names);
}

}  // namespace

ScanFormatter::ScanFormatter(const CliOptions& options) : options_(options) {
  if (options.format == ScanFormat::Json) {
    // ordered_json keeps members in order of insertion: made here, "input" stays last though
    // SetInput fills it before a link fills the rest.
    for (const char* member : {"link", "scheme", "address", "file_name", "input"}) {
      record_[member] = "";
    }
  }
}

void ScanFormatter::SetInput(std::string_view name, bool pageVote) {
  pageVote_ = pageVote;
  if (options_.format == ScanFormat::Json) {
    // dump() throws on a string that is not UTF-8, so the name is escaped first.
    record_["input"] = name.empty() ? "-" : Utf8OrPercentEscaped(name);
  }
}

void ScanFormatter::Add(const ScannedLink& link, ScanRecords& into) {
  switch (link.status) {
    case ScanStatus::TooLong:
      return AddMessage(link, DetailText(link.decoded.detail, &Tr), into);
    case ScanStatus::Failed:
      return AddMessage(link, DecodeFailureText(link.decoded), into);
    case ScanStatus::Decoded:
      break;
  }
  if (CannotShow(link)) {
    const std::size_t start = into.text.size();
    into.text.append(WhyTheFormatCannotShow(link));
    // This message quotes the address, so it is written anew for a page that turns the link.
    return AddRecord(link, true, start, into, [this](const ScannedLink& shown, std::string& text) {
      text.append(WhyTheFormatCannotShow(shown));
    });
  }
  AddResult(link, into);
}

// Expects the shown text already appended from `start`. A result of 30 bytes at 100 with a key of
// 20 gives textEnd 130 and keyEnd 150; if only code page 936 turns the link, to 32 bytes, utf8End
// stays 150 and cp936End is 182.
template <class Append>
void ScanFormatter::AddRecord(const ScannedLink& link, bool message, std::size_t start,
                              ScanRecords& into, Append append) {
  std::string& text = into.text;
  ScanRecord record{.message = message,
                    .line = link.line,
                    .column = link.column,
                    .textStart = start,
                    .textEnd = text.size(),
                    .keyEnd = text.size(),
                    .utf8End = 0,
                    .cp936End = 0,
                    .address = link.addressReading,
                    .fileName = link.fileNameReading,
                    .length = link.found.size()};
  // A message has an empty key. A result's key comes from decoded.address, ahead of the page
  // readings, so it is the same whichever reading is written.
  if (options_.unique && !message) text.append(link.decoded.address);
  record.keyEnd = text.size();
  for (const Charset page : {Charset::Utf8, Charset::Cp936}) {
    if (pageVote_ && TurnsOnPage(link, page)) {
      // A fresh copy for each page: the code page 936 reading must not start from the UTF-8 one.
      ScannedLink shown = link;
      ShowOnPage(shown, page);
      append(shown, text);
    }
    (page == Charset::Utf8 ? record.utf8End : record.cp936End) = text.size();
  }
  into.records.push_back(record);
}

bool ScanFormatter::CannotShow(const ScannedLink& link) const {
  switch (options_.format) {
    case ScanFormat::Aria2:
      return link.download == nullptr || !link.download->aria2;
    case ScanFormat::Address:
    case ScanFormat::Tsv:
    case ScanFormat::Json:
      break;
  }
  return false;
}

std::string ScanFormatter::WhyTheFormatCannotShow(const ScannedLink& link) const {
  return Format(Tr("skipped %s: aria2 fetches only %s addresses; use --format tsv or json"),
                std::string(link.address).c_str(), Aria2Schemes().c_str());
}

void ScanFormatter::AddMessage(const ScannedLink& link, std::string_view message,
                               ScanRecords& into) {
  const std::size_t start = into.text.size();
  into.text.append(message);
  AddRecord(link, true, start, into, [](const ScannedLink&, std::string&) {});
}

void ScanFormatter::AddResult(const ScannedLink& link, ScanRecords& into) {
  std::string& text = into.text;
  const std::size_t start = text.size();
  AppendResult(link, text);
  // A link whose names are ASCII, or text in neither reading, neither votes
  // nor turns: most links, which go as text.
  const bool votes = pageVote_ && (link.addressReading.certainty != Certainty::Alike ||
                                   link.fileNameReading.certainty != Certainty::Alike);
  // JSON and --unique need a record for each result; a record's text carries no line end.
  if (!votes && options_.format != ScanFormat::Json && !options_.unique) {
    text.push_back('\n');
    return;
  }
  AddRecord(link, false, start, into,
            [this](const ScannedLink& shown, std::string& into) { AppendResult(shown, into); });
}

void ScanFormatter::AppendResult(const ScannedLink& link, std::string& text) {
  switch (options_.format) {
    case ScanFormat::Address:
      text.append(link.address);
      break;
    case ScanFormat::Tsv:
      for (const std::string_view field : {link.decoded.link, link.scheme->name, link.address}) {
        text.append(field).push_back('\t');
      }
      text.append(link.fileName);
      break;
    case ScanFormat::Aria2:
      // aria2's input file: the address, then its options indented below it.
      text.append(link.address);
      // CannotShow has already turned away links whose download is null, so Add brings none here.
      if (const std::string safe = SafeFileName(link.fileName);
          !safe.empty() && link.download->name != "magnet") {
        text.append("\n  out=").append(safe);
      }
      break;
    case ScanFormat::Json:
      record_["link"] = link.decoded.link;
      record_["scheme"] = link.scheme->name;
      record_["address"] = link.address;
      record_["file_name"] = link.fileName;
      dumped_ = record_.dump();
      dumped_.pop_back();  // its place follows, where the chunks are put in order
      text.append(dumped_);
      break;
  }
}

}  // namespace linkcoder::cli
