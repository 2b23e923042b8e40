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
#include "ScanOutput.h"
#include "ScanRecords.h"
#include "StandardStreams.h"
#include "WorkerPool.h"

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
// what a lane made of it.
struct ScanSlot {
  std::size_t input = 0;  // among the inputs, in order
  bool firstOfInput = false;
  // The chunk, and the bytes after it that its finder may read: in `bytes`,
  // or still to be read there by the lane from `fd` at `offset`.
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

// The input whose chunks are being read.
struct OpenInput {
  std::size_t index;
  int fd;
  std::shared_ptr<const InputFile> file;  // none for standard input
  std::optional<FileExtent> extent;       // a regular file's; none for a stream
  std::uint64_t at = 0;                   // bytes of a file cut into chunks
  bool more = true;                       // a stream may hold more than was read
  std::optional<TextEncoding> encoding = {};
  bool given = false;  // a chunk of it is given
};

class Scanner {
 public:
  Scanner(const CliOptions& options, const PathBytes& pathBytes, int in, FdWriter& out,
          FdWriter& errors)
      : options_(options),
        pathBytes_(pathBytes),
        in_(in),
        output_(options, out, errors),
        out_(out) {
    for (std::size_t lane = 0; lane < pool_.Lanes(); ++lane) formatters_.emplace_back(options);
    slots_.resize(pool_.Window());
  }

  // Scans each input in turn: their chunks side by side, but for an input
  // typed at a terminal, which is scanned as it comes.
  void Scan() {
    const std::size_t count = std::max<std::size_t>(1, options_.inputs.size());
    while (next_ < count || typed_) {
      if (typed_) {
        ScanAsTyped(*typed_);
        typed_.reset();
        continue;
      }
      pool_.RunFilled([this](std::size_t piece) { return Fill(Slot(piece)); },
                      [this](std::size_t piece, std::size_t lane) { Work(Slot(piece), lane); },
                      [this](std::size_t piece) { Hand(Slot(piece)); });
    }
    output_.EndInput();
  }

  const ScanOutput& Output() const { return output_; }

 private:
  ScanSlot& Slot(std::size_t piece) { return slots_[piece % slots_.size()]; }

  // The name of input `index` in messages; empty for standard input.
  std::string_view NameOf(std::size_t index) const {
    if (options_.inputs.empty() || options_.inputs[index] == "-") return {};
    return options_.inputs[index];
  }

  ScanOptions Scanning() const {
    return {.encoding = std::nullopt, .fileNames = options_.format != ScanFormat::Address};
  }

  // Fills `slot` with the next chunk of the inputs, or a failure to open or
  // read one; false when there is none, or the next input is typed.
  bool Fill(ScanSlot& slot) {
    for (;;) {
      if (!input_ && !Open(slot)) return false;
      if (!input_) return true;  // a failure to open it
      slot.input = input_->index;
      slot.firstOfInput = !input_->given;
      slot.fd = -1;
      slot.file.reset();
      slot.failed = nullptr;
      try {
        if (input_->extent ? ReadFileChunk(slot) : ReadStreamChunk(slot)) {
          input_->given = true;
          return true;
        }
      } catch (const ReadFailed& failure) {
        Fail(slot, Tr("cannot read"), failure.what());
        input_.reset();
        return true;
      }
      input_.reset();
    }
  }

  // Opens the next input; false when there is none, or it is typed.
  bool Open(ScanSlot& slot) {
    if (next_ >= std::max<std::size_t>(1, options_.inputs.size())) return false;
    const std::size_t index = next_++;
    std::shared_ptr<const InputFile> file;
    int fd = in_;
    if (!NameOf(index).empty()) {
      try {
        file = std::make_shared<const InputFile>(pathBytes_(NameOf(index)));
      } catch (const std::system_error& error) {
        slot.input = index;
        slot.firstOfInput = true;
        Fail(slot, Tr("cannot open"), error.code().message());
        return true;
      }
      fd = file->Descriptor();
    }
    if (IsTerminal(fd)) {
      typed_ = OpenInput{index, fd, std::move(file), std::nullopt};
      return false;
    }
    input_ = OpenInput{index, fd, std::move(file), RegularFileRest(fd)};
    carry_.clear();
    return true;
  }

  static void Fail(ScanSlot& slot, const char* failed, std::string_view why) {
    slot.failed = failed;
    slot.failure = why;
  }

  void Work(ScanSlot& slot, std::size_t lane) {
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
        Fail(slot, Tr("cannot read"), failure.what());
        return;
      }
      // A file that shrank since ends where it ends now.
      if (slot.bytes.View().size() < slot.length) {
        slot.end = std::min(slot.end, slot.bytes.View().size());
        slot.fileEnds = true;
      }
    }
    ScanFormatter& formatter = formatters_[lane];
    formatter.SetInput(NameOf(slot.input), true);
    slot.lines = ScanChunk(
        slot.bytes.View(), slot.end, slot.fileEnds, slot.encoding,
        [&](const ScannedLink& link) { formatter.Add(link, slot.records); }, Scanning());
  }

  void Hand(ScanSlot& slot) {
    if (slot.firstOfInput) output_.StartInput(NameOf(slot.input));
    if (slot.failed != nullptr) {
      output_.ReportUnreadable(slot.failed, slot.failure);
    } else {
      output_.Put(slot.records, slot.lines);
    }
    slot.file.reset();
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

  // The next chunk of a file whose size is known: its cut is found in a few
  // bytes read around it, and the lane that scans the chunk reads it.
  bool ReadFileChunk(ScanSlot& slot) {
    OpenInput& input = *input_;
    const FileExtent& extent = *input.extent;
    if (input.at >= extent.size) return false;
    if (!input.encoding) {
      std::string head(std::min<std::uint64_t>(extent.size, kEncodingHead), '\0');
      head.resize(ReadFileAt(input.fd, extent.start, head.data(), head.size()));
      input.encoding = DecideTextEncoding(head, true);
    }
    slot.encoding = *input.encoding;
    slot.offset = extent.start + input.at;
    const std::uint64_t rest = extent.size - input.at;
    std::size_t end = std::string_view::npos;
    if (rest <= kChunk + kChunkOverrun) {
      end = static_cast<std::size_t>(rest);
    } else {
      window_.resize(kCutWindow);
      window_.resize(
          ReadFileAt(input.fd, slot.offset + kChunk - kCutBefore, window_.data(), kCutWindow));
      const std::size_t near = FindLinkCutNear(window_, kCutBefore, slot.encoding);
      if (near != std::string_view::npos) end = kChunk - kCutBefore + near;
    }
    if (end != std::string_view::npos) {
      slot.end = end;
      slot.length = static_cast<std::size_t>(std::min<std::uint64_t>(rest, end + kChunkOverrun));
      slot.fd = input.fd;
      slot.file = input.file;
    } else {
      // No cut nearby: the chunk is read here, and cut further on.
      const ReadInto read = [&](char* into, std::size_t count) {
        return ReadFileAt(input.fd, slot.offset + slot.bytes.View().size(), into, count);
      };
      slot.bytes.Assign({});
      bool more = slot.bytes.Fill(kChunk + kChunkOverrun, read);
      CutChunk(slot, more, read);
      slot.bytes.Truncate(slot.end + kChunkOverrun);
      slot.length = slot.bytes.View().size();
    }
    slot.fileEnds = input.at + slot.length == extent.size;
    input.at += slot.end;
    return true;
  }

  // The next chunk of a stream (a pipe), read here after the bytes read
  // past the cut before it.
  bool ReadStreamChunk(ScanSlot& slot) {
    OpenInput& input = *input_;
    const ReadInto read = StreamReading(input.fd);
    ChunkBytes& bytes = slot.bytes;
    bytes.Assign(carry_);
    if (input.more) input.more = bytes.Fill(kChunk + kChunkOverrun, read);
    if (bytes.View().empty()) return false;
    if (!input.encoding) input.encoding = DecideTextEncoding(bytes.View(), !input.more);
    slot.encoding = *input.encoding;
    CutChunk(slot, input.more, read);
    carry_.assign(bytes.View().substr(slot.end));
    bytes.Truncate(slot.end + kChunkOverrun);
    slot.fileEnds = !input.more && bytes.View().size() == slot.end + carry_.size();
    return true;
  }

  // Scans an input typed at a terminal as it comes, writing what each piece
  // gives at once.
  void ScanAsTyped(const OpenInput& input) {
    output_.StartInput(NameOf(input.index));
    ScanFormatter& formatter = formatters_.front();
    // Read as it comes: each name alone, with no vote to wait for.
    formatter.SetInput(NameOf(input.index), false);
    ScanRecords records;
    ScanOptions scanning = Scanning();
    scanning.pageVote = false;
    TextScan scan([&](const ScannedLink& link) { formatter.Add(link, records); }, scanning);
    const auto putRecords = [&] {
      output_.Put(records);
      records.Clear();
      out_.Flush();
    };
    // A failure to read ends this input; one to write, the scan.
    std::exception_ptr writeFailure;
    try {
      ReadPieces(input.fd, kChunk, [&](std::string_view piece) {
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
  const int in_;
  ScanOutput output_;
  FdWriter& out_;
  std::size_t next_ = 0;  // the next input to open
  std::optional<OpenInput> input_;
  std::optional<OpenInput> typed_;         // an input typed at a terminal, next
  std::string carry_;                      // a stream's bytes read after the last cut
  std::string window_;                     // a file's bytes around a chunk's end
  std::vector<ScanSlot> slots_;            // one for each place in the pool's window
  std::vector<ScanFormatter> formatters_;  // one for each lane
  WorkerPool pool_;                        // last: its threads stop before the rest goes
};

}  // namespace

ExitStatus ScanLinks(const CliOptions& options, int in, FdWriter& out, FdWriter& errors,
                     const PathBytes& pathBytes) {
  Scanner scanner(options, pathBytes, in, out, errors);
  scanner.Scan();
  out.Flush();
  // No output and status 1 say it to a script; a person at a terminal is told.
  if (!scanner.Output().Found() && IsTerminal(kStandardError)) {
    errors.Write(Format("linkcoder-cli: %s\n", Tr("no link found")));
  }
  return scanner.Output().Status();
}

}  // namespace linkcoder::cli
