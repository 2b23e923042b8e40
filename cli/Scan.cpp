#include "Scan.h"

#include <linkcoder/LinkChunks.h>
#include <linkcoder/TextScan.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "FileReading.h"
#include "GrowingBuffer.h"
#include "Messages.h"
#include "OrderedPool.h"
#include "ScanOutput.h"
#include "ScanRecords.h"
#include "StandardStreams.h"

namespace linkcoder::cli {
namespace {

// A chunk is cut at the first cut from this many bytes on.
constexpr std::size_t kChunk = std::size_t{1} << 18;

// Bytes before a chunk's end where FindLinkCutNear starts to look, and how
// many it is given: a page's text has a cut within a few bytes of any place.
constexpr std::size_t kCutBefore = 64;
constexpr std::size_t kCutWindow = 8192;

// A read of an input that failed, and why; no failure to write is one.
class ReadFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads into [into, into + count); how many bytes it read, fewer where the
// input ends. Raises ReadFailed.
using ReadInto = std::function<std::size_t(char* into, std::size_t count)>;

ReadInto StreamReading(int fd) {
  return [fd](char* into, std::size_t count) {
    try {
      return ReadFull(fd, into, count);
    } catch (const std::system_error& error) {
      throw ReadFailed(error.code().message());
    }
  };
}

// Reads `count` bytes of `fd` from `at` into `into`, fewer where the file
// ends; how many. Raises ReadFailed.
std::size_t ReadFileAt(int fd, std::uint64_t at, char* into, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    const IoResult read = ReadAt(fd, into + done, count - done, at + done);
    if (read.error) throw ReadFailed(read.error.message());
    if (read.count == 0) break;
    done += read.count;
  }
  return done;
}

// Bytes of an input in memory that the kernel fills without its being
// cleared first, growing as a chunk needs, its room kept from chunk to chunk.
class ChunkBytes {
 public:
  ChunkBytes() : buffer_(std::make_unique<GrowingBuffer>(2 * (kChunk + kChunkOverrun))) {}

  std::string_view View() const { return {buffer_->Data(), size_}; }
  void Assign(std::string_view bytes) {
    size_ = 0;
    Reserve(bytes.size());
    if (!bytes.empty()) std::memcpy(buffer_->Data(), bytes.data(), bytes.size());
    size_ = bytes.size();
  }
  void Truncate(std::size_t size) { size_ = std::min(size_, size); }

  // Reads until `size` bytes are held or the input ends; false when it ends
  // first.
  bool Fill(std::size_t size, const ReadInto& read) {
    if (size_ >= size) return true;
    Reserve(size);
    size_ += read(buffer_->Data() + size_, size - size_);
    return size_ == size;
  }

 private:
  void Reserve(std::size_t size) {
    while (buffer_->Capacity() < size) buffer_->Grow();
  }

  std::unique_ptr<GrowingBuffer> buffer_;
  std::size_t size_ = 0;
};

// One chunk of an input, or in its place a failure to read the input, and
// what a worker made of it.
struct ScanSlot {
  std::size_t input = 0;  // among the inputs, in order
  bool firstOfInput = false;
  // The chunk, and the bytes after it that its finder may read: in `bytes`,
  // or still to be read there by the worker from `fd` at `offset`.
  ChunkBytes bytes;
  int fd = -1;
  std::shared_ptr<const InputFile> file;  // open until its chunks are read
  std::uint64_t offset = 0;
  std::size_t length = 0;
  std::size_t end = 0;
  bool fileEnds = false;
  TextEncoding encoding = TextEncoding::Bytes;
  // An input that could not be opened or read, in the chunk's place, and why.
  const char* failed = nullptr;
  std::string failure;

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
    if (options_.inputs.empty()) ScanInput(0, in, nullptr);
    for (std::size_t index = 0; index < options_.inputs.size(); ++index) {
      const std::string_view name = options_.inputs[index];
      if (name == "-") {
        ScanInput(index, in, nullptr);
        continue;
      }
      std::shared_ptr<const InputFile> file;
      try {
        file = std::make_shared<const InputFile>(pathBytes_(name));
      } catch (const std::system_error& error) {
        GiveFailure(index, Tr("cannot open"), error.code().message());
        continue;
      }
      ScanInput(index, file->Descriptor(), file);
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

  // `file`: what keeps `fd` open, for the workers that read it.
  void ScanInput(std::size_t index, int fd, const std::shared_ptr<const InputFile>& file) {
    try {
      // Someone typing sees each link's address as soon as it is read.
      if (IsTerminal(fd)) return ScanAsTyped(index, fd);
      if (const std::optional<FileExtent> place = RegularFileRest(fd)) {
        return ScanFileInChunks(index, fd, *place, file);
      }
      ScanStreamInChunks(index, fd);
    } catch (const ReadFailed& failure) {
      GiveFailure(index, Tr("cannot read"), failure.what());
    }
  }

  ScanSlot& FreeSlot(std::size_t input) {
    while (pool_.OldestDone()) WriteOldest();
    ScanSlot* slot = pool_.Free();
    for (; slot == nullptr; slot = pool_.Free()) WriteOldest();
    slot->input = input;
    slot->firstOfInput = input != lastGiven_;
    slot->fd = -1;
    slot->file.reset();
    slot->failed = nullptr;
    return *slot;
  }

  void Give() {
    lastGiven_ = pool_.Free()->input;
    pool_.Give();
  }

  void GiveFailure(std::size_t input, const char* failed, std::string_view why) {
    ScanSlot& slot = FreeSlot(input);
    slot.failed = failed;
    slot.failure = why;
    Give();
  }

  void Work(std::size_t worker, ScanSlot& slot) {
    slot.records.Clear();
    slot.lines = {};
    if (slot.failed != nullptr) return;
    if (slot.fd >= 0) {
      try {
        slot.bytes.Assign({});
        slot.bytes.Fill(slot.length, [&](char* into, std::size_t count) {
          return ReadFileAt(slot.fd, slot.offset, into, count);
        });
      } catch (const ReadFailed& failure) {
        slot.failed = Tr("cannot read");
        slot.failure = failure.what();
        return;
      }
      // A file that shrank since ends where it ends now.
      if (slot.bytes.View().size() < slot.length) {
        slot.end = std::min(slot.end, slot.bytes.View().size());
        slot.fileEnds = true;
      }
    }
    ScanFormatter& formatter = formatters_[worker];
    formatter.SetInput(NameOf(slot.input));
    slot.lines = ScanChunk(
        slot.bytes.View(), slot.end, slot.fileEnds, slot.encoding,
        [&](const ScannedLink& link) { formatter.Add(link, slot.records); }, Scanning());
  }

  void WriteOldest() {
    const ScanSlot& slot = pool_.Oldest();
    if (slot.firstOfInput) output_.StartInput(NameOf(slot.input));
    if (slot.failed != nullptr) {
      output_.ReportUnreadable(slot.failed, slot.failure);
    } else {
      output_.Put(slot.records, slot.lines);
    }
    pool_.TakeBack();
  }

  // Cuts the chunk in `slot.bytes` at the first cut from kChunk bytes on
  // that has the bytes its finder may read after it, reading more with
  // `read` as it needs; all of the rest where the input ends first.
  // `more`: the input may hold more than was read, false once it ends.
  static void CutChunk(ScanSlot& slot, bool& more, const ReadInto& read) {
    ChunkBytes& bytes = slot.bytes;
    std::size_t cut = bytes.View().size();
    for (std::size_t want = 2 * (kChunk + kChunkOverrun); more || cut > kChunk; want *= 2) {
      cut = FindLinkCut(bytes.View(), kChunk, slot.encoding);
      if (cut != std::string_view::npos && (!more || cut + kChunkOverrun <= bytes.View().size())) {
        break;
      }
      cut = bytes.View().size();
      if (!more) break;
      more = bytes.Fill(want, read);
    }
    slot.end = cut;
  }

  // A file whose size is known: each cut is found in a few bytes read
  // around it, and the worker that scans a chunk reads it.
  void ScanFileInChunks(std::size_t index, int fd, const FileExtent& place,
                        const std::shared_ptr<const InputFile>& file) {
    std::string head(std::min<std::uint64_t>(place.size, kEncodingHead), '\0');
    head.resize(ReadFileAt(fd, place.start, head.data(), head.size()));
    const TextEncoding encoding = *DecideTextEncoding(head, true);
    for (std::uint64_t at = 0; at < place.size;) {
      ScanSlot& slot = FreeSlot(index);
      slot.encoding = encoding;
      slot.offset = place.start + at;
      const std::uint64_t rest = place.size - at;
      std::size_t end = std::string_view::npos;
      if (rest <= kChunk + kChunkOverrun) {
        end = static_cast<std::size_t>(rest);
      } else {
        window_.resize(kCutWindow);
        window_.resize(
            ReadFileAt(fd, slot.offset + kChunk - kCutBefore, window_.data(), kCutWindow));
        const std::size_t near = FindLinkCutNear(window_, kCutBefore, encoding);
        if (near != std::string_view::npos) end = kChunk - kCutBefore + near;
      }
      if (end != std::string_view::npos) {
        slot.end = end;
        slot.length = static_cast<std::size_t>(std::min<std::uint64_t>(rest, end + kChunkOverrun));
        slot.fd = fd;
        slot.file = file;
      } else {
        // No cut nearby: the chunk is read here, and cut further on.
        const ReadInto read = [&](char* into, std::size_t count) {
          return ReadFileAt(fd, slot.offset + slot.bytes.View().size(), into, count);
        };
        slot.bytes.Assign({});
        bool more = slot.bytes.Fill(kChunk + kChunkOverrun, read);
        CutChunk(slot, more, read);
        slot.bytes.Truncate(slot.end + kChunkOverrun);
        slot.length = slot.bytes.View().size();
      }
      slot.fileEnds = at + slot.length == place.size;
      at += slot.end;
      Give();
    }
  }

  // A stream (a pipe): each chunk is read here in turn, after the bytes
  // read past the cut before it.
  void ScanStreamInChunks(std::size_t index, int fd) {
    const ReadInto read = StreamReading(fd);
    std::optional<TextEncoding> encoding;
    bool more = true;
    carry_.clear();
    while (more || !carry_.empty()) {
      ScanSlot& slot = FreeSlot(index);
      ChunkBytes& bytes = slot.bytes;
      bytes.Assign(carry_);
      if (more) more = bytes.Fill(kChunk + kChunkOverrun, read);
      if (!encoding) encoding = DecideTextEncoding(bytes.View(), !more);
      slot.encoding = *encoding;
      CutChunk(slot, more, read);
      carry_.assign(bytes.View().substr(slot.end));
      bytes.Truncate(slot.end + kChunkOverrun);
      slot.fileEnds = !more && bytes.View().size() == slot.end + carry_.size();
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
    // A failure to read ends this input; one to write, the scan.
    std::exception_ptr writeFailure;
    try {
      ReadPieces(fd, kChunk, [&](std::string_view piece) {
        try {
          scan.Feed(piece);
          putRecords();
        } catch (...) {
          writeFailure = std::current_exception();
          throw;
        }
      });
    } catch (const std::system_error& error) {
      if (writeFailure) throw;
      putRecords();
      output_.ReportUnreadable(Tr("cannot read"), error.code().message());
      return;
    }
    scan.Finish();
    putRecords();
  }

  const CliOptions& options_;
  const PathBytes& pathBytes_;
  ScanOutput output_;
  FdWriter& out_;
  const std::size_t workers_;
  std::vector<ScanFormatter> formatters_;
  std::size_t lastGiven_ = static_cast<std::size_t>(-1);
  std::string carry_;           // a stream's bytes read after the last cut
  std::string window_;          // a file's bytes around a chunk's end
  OrderedPool<ScanSlot> pool_;  // last: its workers stop before the rest goes
};

}  // namespace

ExitStatus ScanLinks(const CliOptions& options, int in, FdWriter& out, FdWriter& errors,
                     const PathBytes& pathBytes) {
  Scanner scanner(options, pathBytes, out, errors);
  scanner.Scan(in);
  out.Flush();
  // No output and status 1 say it to a script; a person at a terminal is told.
  if (!scanner.Output().Found() && IsTerminal(kStandardError)) {
    errors.Write(Format("linkcoder-cli: %s\n", Tr("no link found")));
  }
  return scanner.Output().Status();
}

}  // namespace linkcoder::cli
