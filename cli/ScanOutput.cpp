#include "ScanOutput.h"

#include <charconv>
#include <utility>

#include "Messages.h"

namespace linkcoder::cli {
namespace {

void AppendNumber(std::string& text, std::uint64_t number) {
  char digits[20];
  text.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

}  // namespace

ScanOutput::ScanOutput(const CliOptions& options, FdWriter& out, FdWriter& errors)
    : options_(options), out_(out), errors_(errors), place_(Tr("line %zu, column %zu: "), errors) {}

void ScanOutput::StartInput(std::string_view name) {
  name_ = name;
  where_ = errors_.Recoded(name.empty() ? "linkcoder-cli: " : "linkcoder-cli: " + name_ + ": ");
  chunkPlace_ = ChunkPlace();
  inputUnreadable_ = false;
}

void ScanOutput::Put(const ScanRecords& chunk, const ChunkLines& lines) {
  Put(chunk);
  chunkPlace_.Pass(lines);
}

void ScanOutput::Put(const ScanRecords& chunk) {
  const std::string_view text = chunk.text;
  found_ = found_ || !text.empty();
  std::size_t at = 0;
  for (const ScanRecord& record : chunk.records) {
    out_.WriteBytes(text.substr(at, record.textStart - at));
    at = record.keyEnd;
    std::uint64_t line = record.line;
    std::uint64_t column = record.column;
    chunkPlace_.Place(line, column);
    const std::string_view written =
        text.substr(record.textStart, record.textEnd - record.textStart);
    if (record.message) {
      decodeFailed_ = true;
      message_.assign(where_);
      place_.AppendTo(message_, {line, column});
      errors_.WriteBytes(message_);
      errors_.Write(written);
      errors_.WriteBytes("\n");
      continue;
    }
    const std::string_view key = text.substr(record.textEnd, record.keyEnd - record.textEnd);
    if (options_.unique && !seen_.emplace(key).second) continue;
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
  out_.WriteBytes(text.substr(at));
}

void ScanOutput::ReportUnreadable(std::string_view failed, std::string_view why) {
  readFailed_ = true;
  if (std::exchange(inputUnreadable_, true)) return;
  const std::string name = name_.empty() ? std::string(Tr("standard input")) : name_;
  errors_.Write("linkcoder-cli: " + name + ": " + std::string(failed) + ": " + std::string(why) +
                "\n");
}

ExitStatus ScanOutput::Status() const {
  if (readFailed_) return kStreamFailed;
  return found_ && !decodeFailed_ ? kSuccess : kDecodeFailed;
}

}  // namespace linkcoder::cli
