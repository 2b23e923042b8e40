#include "Scan.h"

#include <linkcoder/AsciiCase.h>
#include <linkcoder/FileName.h>
#include <linkcoder/LinkScanner.h>
#include <linkcoder/Utf8.h>

#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_set>

#include "DecodeFailure.h"
#include "FileReading.h"
#include "Messages.h"
#include "StandardStreams.h"

namespace linkcoder::cli {
namespace {

constexpr std::size_t kPieceSize = std::size_t{1} << 16;

// The addresses aria2 downloads; ed2k:// and the rest it does not.
bool Aria2Fetches(std::string_view address) {
  for (const std::string_view scheme : {"http://", "https://", "ftp://", "sftp://", "magnet:"}) {
    if (StartsWithAnyCase(address, scheme)) return true;
  }
  return false;
}

// Decodes each link found in one input and writes it as the format asks.
class LinkPrinter {
 public:
  LinkPrinter(const CliOptions& options, FdWriter& out, FdWriter& errors)
      : options_(options), out_(out), errors_(errors) {}

  // `name` names the input in messages and in JSON; empty for standard input.
  void Print(const FoundLink& link, std::string_view name) {
    found_ = true;
    if (link.tooLong) {
      Report(link, name,
             Tr("the link is longer than 1 MiB, which no real link is; it is not decoded"));
      return;
    }
    const DecodedLink decoded = DecodeLinkInto(link.scheme, link.text, LinkReading::Wild, room_);
    if (decoded.status != LinkDecodeStatus::Decoded) {
      Report(link, name, DecodeFailure(decoded.status, decoded.scheme));
      return;
    }
    const std::string fileName =
        options_.format != ScanFormat::Address ? FileNameOf(decoded.address) : std::string();
    if (const char* failure = WhatTheFormatCannotShow(decoded.address, fileName)) {
      Report(link, name, failure);
      return;
    }
    if (options_.unique && !seen_.emplace(decoded.address).second) return;
    const std::string_view address = PrintableAddress(decoded.address, escaped_);
    switch (options_.format) {
      case ScanFormat::Address:
        out_.Write(address);
        break;
      case ScanFormat::Tsv:
        for (const std::string_view field : {decoded.link, decoded.scheme->name, address}) {
          out_.Write(field);
          out_.Write("\t");
        }
        out_.Write(fileName);
        break;
      case ScanFormat::Aria2:
        // aria2's input file: the address, then its options indented below it.
        out_.Write(address);
        if (const std::string safe = SafeFileName(fileName);
            !safe.empty() && !StartsWithAnyCase(decoded.address, "magnet:")) {
          out_.Write("\n  out=");
          out_.Write(safe);
        }
        break;
      case ScanFormat::Json:
        // One object whose members keep their order and their room from link to link.
        record_["link"] = decoded.link;
        record_["scheme"] = decoded.scheme->name;
        record_["address"] = address;
        record_["file_name"] = fileName;
        record_["input"] = name.empty() ? "-" : Utf8OrPercentEscaped(name);
        record_["line"] = link.line;
        record_["column"] = link.column;
        out_.Write(record_.dump());
        break;
    }
    out_.Write("\n");
  }

  // An input that could not be opened or read; the status says so at the end.
  void ReportUnreadable(std::string_view name, const char* failed, const std::system_error& error) {
    readFailed_ = true;
    out_.Flush();
    errors_.Write("linkcoder-cli: " + std::string(name.empty() ? Tr("standard input") : name) +
                  ": " + failed + ": " + error.code().message() + "\n");
    errors_.Flush();
  }

  bool Found() const { return found_; }

  ExitStatus Status() const {
    if (readFailed_) return kStreamFailed;
    return found_ && !decodeFailed_ ? kSuccess : kDecodeFailed;
  }

 private:
  // Why `address` and its `fileName` cannot be written in the format, or nullptr.
  const char* WhatTheFormatCannotShow(std::string_view address, std::string_view fileName) const {
    if (options_.format == ScanFormat::Aria2 && !Aria2Fetches(address)) {
      return Tr(
          "aria2 fetches only http, https, ftp, sftp and magnet addresses; use --format tsv or "
          "json");
    }
    if (options_.format == ScanFormat::Tsv && HasLineBreak(fileName)) {
      return Tr(
          "the file name holds a line break, which a tsv field cannot hold; use --format json");
    }
    return nullptr;
  }

  void Report(const FoundLink& link, std::string_view name, std::string_view failure) {
    decodeFailed_ = true;
    out_.Flush();  // so that the message follows the lines before it
    std::string where = "linkcoder-cli: ";
    if (!name.empty()) where.append(name).append(": ");
    where += Format(Tr("line %zu, column %zu: "), static_cast<std::size_t>(link.line),
                    static_cast<std::size_t>(link.column));
    errors_.Write(where);
    errors_.Write(failure);
    errors_.Write("\n");
    errors_.Flush();
  }

  const CliOptions& options_;
  FdWriter& out_;
  FdWriter& errors_;
  LinkRoom room_;        // the link at hand as read, and its address
  std::string escaped_;  // room for the address as PrintableAddress writes it
  std::unordered_set<std::string> seen_;
  nlohmann::ordered_json record_;
  bool found_ = false;
  bool decodeFailed_ = false;
  bool readFailed_ = false;
};

// Scans one input to its end. A read that fails is reported and ends this
// input only; a write that fails ends the scan.
void ScanInput(int fd, std::string_view name, LinkPrinter& printer) {
  std::exception_ptr writeFailure;
  LinkScanner finder([&](const FoundLink& link) {
    try {
      printer.Print(link, name);
    } catch (...) {
      writeFailure = std::current_exception();
      throw;
    }
  });
  try {
    ReadPieces(fd, kPieceSize, [&finder](std::string_view piece) { finder.Feed(piece); });
    finder.Finish();
  } catch (const std::system_error& error) {
    if (writeFailure) throw;
    printer.ReportUnreadable(name, Tr("cannot read"), error);
  }
}

}  // namespace

ExitStatus ScanLinks(const CliOptions& options, int in, FdWriter& out, FdWriter& errors,
                     const PathBytes& pathBytes) {
  LinkPrinter printer(options, out, errors);
  if (options.inputs.empty()) ScanInput(in, {}, printer);
  for (const std::string_view input : options.inputs) {
    if (input == "-") {
      ScanInput(in, {}, printer);
      continue;
    }
    std::optional<InputFile> file;
    try {
      file.emplace(pathBytes(input));
    } catch (const std::system_error& error) {
      printer.ReportUnreadable(input, Tr("cannot open"), error);
      continue;
    }
    ScanInput(file->Descriptor(), input, printer);
  }
  out.Flush();
  // No output and status 1 say it to a script; a person at a terminal is told.
  if (!printer.Found() && IsTerminal(kStandardError)) {
    errors.Write(Format("linkcoder-cli: %s\n", Tr("no link found")));
  }
  return printer.Status();
}

}  // namespace linkcoder::cli
