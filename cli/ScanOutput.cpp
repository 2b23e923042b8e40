/*
 * Writes scan records in input order, holding them back while the vote on a page's names is open.
 * Put with lines offers each record to names_ and copies what must wait into held_ until Release
 * settles the vote; Put without lines writes at once. Records from both end in Write, which sends
 * messages to errors_ and addresses to out_. EndInput must follow the last records, or held ones
 * stay unwritten.
 */
#include "ScanOutput.h"

#include <charconv>
#include <utility>

#include "Messages.h"

namespace linkcoder::cli {
namespace {

void AppendNumber(std::string& text, std::uint64_t number) {
  // The largest 64-bit value, 18446744073709551615, has 20 digits, so to_chars always has room.
  char digits[20];
  text.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

}  // namespace

ScanOutput::ScanOutput(const CliOptions& options, FdWriter& out, FdWriter& errors)
    : options_(options), out_(out), errors_(errors), place_(Tr("line %zu, column %zu: "), errors) {}

void ScanOutput::StartInput(std::string_view name) {
  // Held records go out before name_ and where_ change, since Write puts where_ in front of their
  // messages.
  EndInput();
  names_ = PageNames();
  name_ = name;
  where_ = errors_.Recoded(name.empty() ? "linkcoder-cli: " : "linkcoder-cli: " + name_ + ": ");
  chunkPlace_ = ChunkPlace();
  inputUnreadable_ = false;
}

ScanOutput::Held::Held(const Placed& placed) : placed_(placed) {
  for (const std::string_view part : {placed.written, placed.key, placed.onUtf8, placed.onCp936}) {
    bytes_.append(part);
  }
}

// Cuts bytes_ by the sizes kept in placed_, in the order the constructor joined the parts: sizes
// 5, 3, 0 and 4 give bytes 0-5, 5-8, none and 8-12. The views are made afresh at each call because
// moving a Held may move its bytes.
ScanOutput::Placed ScanOutput::Held::View() const {
  Placed placed = placed_;
  std::string_view rest = bytes_;
  for (std::string_view* part : {&placed.written, &placed.key, &placed.onUtf8, &placed.onCp936}) {
    *part = rest.substr(0, part->size());
    rest.remove_prefix(part->size());
  }
  return placed;
}

ScanOutput::Placed ScanOutput::PlacedOf(const ScanRecords& chunk, const ScanRecord& record) {
  const std::string_view text = chunk.text;
  const auto part = [&](std::size_t start, std::size_t end) {
    return text.substr(start, end - start);
  };
  return {record.message,
          record.line,
          record.column,
          part(record.textStart, record.textEnd),
          part(record.textEnd, record.keyEnd),
          part(record.keyEnd, record.utf8End),
          part(record.utf8End, record.cp936End)};
}

void ScanOutput::Put(const ScanRecords& chunk, const ChunkLines& lines) {
  const std::string_view text = chunk.text;
  found_ = found_ || !text.empty();
  std::size_t at = 0;
  for (const ScanRecord& record : chunk.records) {
    PutText(text.substr(at, record.textStart - at));
    // The key and both page readings lie between textEnd and cp936End; skipping them keeps them
    // out of the plain text.
    at = record.cp936End;
    Placed placed = PlacedOf(chunk, record);
    chunkPlace_.Place(placed.line, placed.column);
    if (!names_.Add(record.address, record.fileName, record.length)) {
      Write(placed, std::nullopt);
      continue;
    }
    held_.emplace_back(placed);
    if (names_.Due()) Release();
  }
  PutText(text.substr(at));
  chunkPlace_.Pass(lines);
}

void ScanOutput::PutText(std::string_view text) {
  if (text.empty()) return;
  // Names that neither vote nor turn: it waits only behind links that wait.
  if (!names_.Add({Charset::Utf8, Certainty::Alike}, {Charset::Utf8, Certainty::Alike},
                  text.size())) {
    out_.WriteBytes(text);
    return;
  }
  // Marked as text, it passes through Write with no newline, place or duplicate check.
  held_.emplace_back(Placed{.written = text, .text = true});
  if (names_.Due()) Release();
}

void ScanOutput::EndInput() {
  if (!held_.empty()) Release();
}

void ScanOutput::Release() {
  const std::optional<Charset> page = names_.Release();
  for (const Held& held : held_) Write(held.View(), page);
  held_.clear();
}

void ScanOutput::Put(const ScanRecords& chunk) {
  const std::string_view text = chunk.text;
  found_ = found_ || !text.empty();
  std::size_t at = 0;
  for (const ScanRecord& record : chunk.records) {
    out_.WriteBytes(text.substr(at, record.textStart - at));
    at = record.cp936End;
    Write(PlacedOf(chunk, record), std::nullopt);
  }
  out_.WriteBytes(text.substr(at));
}

void ScanOutput::Write(const Placed& record, std::optional<Charset> page) {
  const std::uint64_t line = record.line;
  const std::uint64_t column = record.column;
  std::string_view written = record.written;
  if (record.text) return out_.WriteBytes(written);
  if (page == Charset::Utf8 && !record.onUtf8.empty()) written = record.onUtf8;
  if (page == Charset::Cp936 && !record.onCp936.empty()) written = record.onCp936;
  if (record.message) {
    decodeFailed_ = true;
    message_.assign(where_);
    place_.AppendTo(message_, {line, column});
    errors_.WriteBytes(message_);
    errors_.Write(written);
    errors_.WriteBytes("\n");
    return;
  }
  // Messages have returned by now, so they never use up a key. StartInput leaves seen_ alone, so
  // an address repeated in a later input is dropped too.
  if (options_.unique && !seen_.emplace(record.key).second) return;
  out_.WriteBytes(written);
  if (options_.format == ScanFormat::Json) {
    message_.assign(",\"line\":");
    AppendNumber(message_, line);
    message_.append(",\"column\":");
    AppendNumber(message_, column);
    message_.append("}");
    out_.WriteBytes(message_);
  }
  out_.WriteBytes("\n");
}

void ScanOutput::ReportUnreadable(std::string_view failed, std::string_view why) {
  EndInput();
  readFailed_ = true;
  // Only an input's first failure is reported, but readFailed_ is already set for Status.
  if (std::exchange(inputUnreadable_, true)) return;
  const std::string name = name_.empty() ? std::string(Tr("standard input")) : name_;
  errors_.Write("linkcoder-cli: " + name + ": " + std::string(failed) + ": " + std::string(why) +
                "\n");
}

ExitStatus ScanOutput::Status() const {
  // A failed read outranks the rest; one failed decode gives kDecodeFailed even when other links
  // were written, as does finding nothing.
  if (readFailed_) return kStreamFailed;
  return found_ && !decodeFailed_ ? kSuccess : kDecodeFailed;
}

}  // namespace linkcoder::cli
