#include "Scan.h"

#include <fcntl.h>
#include <linkcoder/LinkChunks.h>
#include <linkcoder/TextScan.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <optional>
#include <string>
#include <system_error>

#include "Messages.h"
#include "OrderedPool.h"
#include "ScanOutput.h"
#include "ScanRecords.h"

namespace linkcoder::cli {
namespace {

// A chunk is cut at the first cut from this many bytes on.
constexpr std::size_t kChunk = std::size_t{1} << 18;

// A file opened for reading, closed when it goes.
class InputFile {
 public:
  explicit InputFile(const std::string& path) : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (fd_ < 0) throw std::system_error(errno, std::generic_category(), path);
  }
  ~InputFile() { close(fd_); }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  int Fd() const { return fd_; }

 private:
  int fd_;
};

// One chunk of an input, or in its place a failure to read the input, and
// what a worker made of it.
struct ScanSlot {
  std::size_t input = 0;  // among the inputs, in order
  bool firstOfInput = false;
  // The chunk, and the bytes after it that its finder may read.
  std::string bytes;
  std::size_t end = 0;
  bool fileEnds = false;
  TextEncoding encoding = TextEncoding::Bytes;
  // An input that could not be opened or read, in the chunk's place.
  const char* failed = nullptr;
  std::optional<std::system_error> failure;

  ScanRecords records;
  ChunkLines lines;
};

class Scanner {
 public:
  Scanner(const CliOptions& options, const PathBytes& pathBytes, FdWriter& out, FdWriter& errors)
      : options_(options),
        pathBytes_(pathBytes),
        output_(options, out, errors),
        out_(out),
        workers_(WorkerCount()),
        formatters_(workers_, ScanFormatter(options)),
        pool_(
            workers_, 2 * workers_ + 2,
            [this](std::size_t worker, ScanSlot& slot) { Work(worker, slot); },
            [] { return ScanSlot(); }) {}

  // Scans each input in turn; "-" or none: `in`.
  void Scan(int in) {
    if (options_.inputs.empty()) ScanInput(0, in);
    for (std::size_t index = 0; index < options_.inputs.size(); ++index) {
      const std::string_view name = options_.inputs[index];
      if (name == "-") {
        ScanInput(index, in);
        continue;
      }
      std::optional<InputFile> file;
      try {
        file.emplace(pathBytes_(name));
      } catch (const std::system_error& error) {
        GiveFailure(index, Tr("cannot open"), error);
        continue;
      }
      ScanInput(index, file->Fd());
    }
    while (pool_.Pending()) WriteOldest();
  }

  const ScanOutput& Output() const { return output_; }

 private:
  // The name of input `index` in messages; empty for standard input.
  std::string_view NameOf(std::size_t index) const {
    if (options_.inputs.empty() || options_.inputs[index] == "-") return {};
    return options_.inputs[index];
  }

  ScanOptions Scanning() const {
    return {.encoding = std::nullopt, .fileNames = options_.format != ScanFormat::Address};
  }

  void ScanInput(std::size_t index, int fd) {
    // Someone typing sees each link's address as soon as it is read.
    if (isatty(fd)) return ScanAsTyped(index, fd);
    ScanInChunks(index, fd);
  }

  ScanSlot& FreeSlot(std::size_t input) {
    while (pool_.OldestDone()) WriteOldest();
    ScanSlot* slot = pool_.Free();
    for (; slot == nullptr; slot = pool_.Free()) WriteOldest();
    slot->input = input;
    slot->firstOfInput = input != lastGiven_;
    slot->failed = nullptr;
    slot->failure.reset();
    return *slot;
  }

  void Give() {
    lastGiven_ = pool_.Free()->input;
    pool_.Give();
  }

  void GiveFailure(std::size_t input, const char* failed, const std::system_error& error) {
    ScanSlot& slot = FreeSlot(input);
    slot.failed = failed;
    slot.failure = error;
    slot.bytes.clear();
    Give();
  }

  void Work(std::size_t worker, ScanSlot& slot) {
    slot.records.Clear();
    slot.lines = {};
    if (slot.failed != nullptr) return;
    ScanFormatter& formatter = formatters_[worker];
    formatter.SetInput(NameOf(slot.input));
    slot.lines = ScanChunk(
        slot.bytes, slot.end, slot.fileEnds, slot.encoding,
        [&](const ScannedLink& link) { formatter.Add(link, slot.records); }, Scanning());
  }

  void WriteOldest() {
    const ScanSlot& slot = pool_.Oldest();
    if (slot.firstOfInput) output_.StartInput(NameOf(slot.input));
    if (slot.failed != nullptr) {
      output_.ReportUnreadable(slot.failed, *slot.failure);
    } else {
      output_.Put(slot.records, slot.lines);
    }
    pool_.TakeBack();
  }

  // Reads into `bytes` until it holds `size` bytes or the input ends; false
  // when it ends.
  static bool Fill(int fd, std::string& bytes, std::size_t size) {
    const std::size_t held = bytes.size();
    if (held >= size) return true;
    bytes.resize(size);
    const std::size_t read = ReadFull(fd, bytes.data() + held, size - held);
    bytes.resize(held + read);
    return held + read == size;
  }

  // Reads the next chunk of the input into `slot`, after the bytes read
  // past the last cut: from kChunk bytes on, up to the first cut that has
  // the bytes its finder may read after it. `more`: the input may hold more
  // than was read, false once it ends.
  void ReadChunk(int fd, ScanSlot& slot, bool& more, std::optional<TextEncoding>& encoding) {
    slot.bytes.assign(carry_);
    if (more) more = Fill(fd, slot.bytes, kChunk + kChunkOverrun);
    if (!encoding) encoding = DecideTextEncoding(slot.bytes, !more);
    slot.encoding = *encoding;
    std::size_t cut = slot.bytes.size();
    for (std::size_t want = 2 * (kChunk + kChunkOverrun); more || cut > kChunk; want *= 2) {
      cut = FindLinkCut(slot.bytes, kChunk, slot.encoding);
      if (cut != std::string_view::npos && (cut + kChunkOverrun <= slot.bytes.size() || !more)) {
        break;
      }
      cut = slot.bytes.size();
      if (!more) break;
      more = Fill(fd, slot.bytes, want);
    }
    slot.end = std::min(cut, slot.bytes.size());
    carry_.assign(slot.bytes, slot.end);
    slot.bytes.resize(std::min(slot.bytes.size(), slot.end + kChunkOverrun));
    slot.fileEnds = !more && slot.bytes.size() == slot.end + carry_.size();
  }

  // Cuts the input into chunks where no link is open, scanned side by side
  // on the workers and put in order.
  void ScanInChunks(std::size_t index, int fd) {
    std::optional<TextEncoding> encoding;
    bool more = true;
    carry_.clear();
    while (more || !carry_.empty()) {
      ScanSlot& slot = FreeSlot(index);
      try {
        ReadChunk(fd, slot, more, encoding);
      } catch (const std::system_error& error) {
        return GiveFailure(index, Tr("cannot read"), error);
      }
      if (slot.end > 0) Give();
    }
  }

  // Scans the input as it comes, writing what each piece gives at once.
  void ScanAsTyped(std::size_t index, int fd) {
    while (pool_.Pending()) WriteOldest();
    output_.StartInput(NameOf(index));
    lastGiven_ = index;
    ScanFormatter& formatter = formatters_.front();
    formatter.SetInput(NameOf(index));
    ScanRecords records;
    TextScan scan([&](const ScannedLink& link) { formatter.Add(link, records); }, Scanning());
    const auto putRecords = [&] {
      output_.Put(records);
      records.Clear();
      out_.Flush();
    };
    try {
      ReadPieces(fd, kChunk, [&](std::string_view piece) {
        scan.Feed(piece);
        putRecords();
      });
      scan.Finish();
      putRecords();
    } catch (const std::system_error& error) {
      putRecords();
      output_.ReportUnreadable(Tr("cannot read"), error);
    }
  }

  const CliOptions& options_;
  const PathBytes& pathBytes_;
  ScanOutput output_;
  FdWriter& out_;
  const std::size_t workers_;
  std::vector<ScanFormatter> formatters_;
  std::size_t lastGiven_ = static_cast<std::size_t>(-1);
  std::string carry_;           // the bytes read after the last cut
  OrderedPool<ScanSlot> pool_;  // last: its workers stop before the rest goes
};

}  // namespace

ExitStatus ScanLinks(const CliOptions& options, int in, FdWriter& out, FdWriter& errors,
                     const PathBytes& pathBytes) {
  Scanner scanner(options, pathBytes, out, errors);
  scanner.Scan(in);
  out.Flush();
  // No output and status 1 say it to a script; a person at a terminal is told.
  if (!scanner.Output().Found() && isatty(STDERR_FILENO)) {
    errors.Write(Format("linkcoder-cli: %s\n", Tr("no link found")));
  }
  return scanner.Output().Status();
}

}  // namespace linkcoder::cli
