#include "LineMode.h"

#include <linkcoder/ByteRuns.h>
#include <linkcoder/Utf8.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <optional>
#include <vector>

#include "LineConverter.h"
#include "PageLines.h"
#include "StandardStreams.h"
#include "WorkerPool.h"

namespace linkcoder::cli {
namespace {

// The lines a worker converted, the messages about them, and what it read.
class ChunkSink final : public LineSink {
 public:
  // `joined`: the messages go with the lines, standard error being standard output.
  explicit ChunkSink(bool joined) : joined_(joined) {}

  void Result(std::string_view text) override {
    out_.append(text);
    out_.push_back('\n');
  }
  void Message(std::string_view message) override { (joined_ ? out_ : errors_).append(message); }

  void Clear() {
    out_.clear();
    errors_.clear();
  }
  void WriteTo(FdWriter& out, FdWriter& errors) const {
    out.WriteBytes(out_);
    errors.WriteBytes(errors_);
  }

 private:
  bool joined_;
  std::string out_;
  std::string errors_;
};

// Lines read but a piece at a time: a chunk is this long, but for its last
// line, which goes on into the next.
constexpr std::size_t kChunk = std::size_t{1} << 18;

struct LineChunk {
  explicit LineChunk(bool joined) : input(kChunk), sink(joined) {}

  PageBuffer input;
  std::string_view lines;  // whole lines of `input`, or the input's last
  std::uint64_t firstLine = 0;
  ChunkSink sink;
  PageChunkSink pageSink;  // under --page
};

// Converts the lines of `in` a line at a time, from `firstLine` on, into `sink`.
ExitStatus ConvertLineByLine(LineConverter& converter, LineReader& reader, std::uint64_t firstLine,
                             LineSink& sink, FdWriter& out, FdWriter& errors, bool typed) {
  Line line;
  for (std::uint64_t number = firstLine; reader.ReadLine(line); ++number) {
    converter.Convert(line, LineConverter::Source::Line, number, sink, &reader);
    // Someone typing sees each line's result as soon as the line is read.
    if (typed) {
      out.Flush();
      errors.Flush();
    }
  }
  return converter.Status();
}

ExitStatus Worse(ExitStatus first, ExitStatus second) { return std::max(first, second); }

// Converts the lines of `in` in chunks side by side, written in order (under
// --page into `page`). A line longer than a chunk sends the rest of the input
// line by line, so that such a line is held once, as it is there.
ExitStatus ConvertInChunks(const CliOptions& options, int in, FdWriter& out, FdWriter& errors,
                           PageLines& page) {
  WorkerPool pool;
  std::deque<LineConverter> converters;  // one for each lane
  for (std::size_t lane = 0; lane < pool.Lanes(); ++lane) converters.emplace_back(options, errors);
  std::vector<LineChunk> chunks;  // one for each place in the window
  chunks.reserve(pool.Window());
  for (std::size_t place = 0; place < pool.Window(); ++place) chunks.emplace_back(errors.Joined());
  const auto chunkOf = [&](std::size_t piece) -> LineChunk& {
    return chunks[piece % chunks.size()];
  };

  std::string carry;  // the start of a line that goes on into the next chunk
  std::uint64_t nextLine = 1;
  bool atEnd = false;
  std::optional<std::string_view> longLine;  // what was read of a line longer than a chunk
  pool.RunFilled(
      [&](std::size_t piece) {
        if (atEnd) return false;
        LineChunk& chunk = chunkOf(piece);
        char* const data = chunk.input.Data();
        std::memcpy(data, carry.data(), carry.size());
        const std::size_t size =
            carry.size() + ReadFull(in, data + carry.size(), kChunk - carry.size());
        atEnd = size < kChunk;
        const std::string_view read(data, size);
        const std::size_t lastLineFeed = read.rfind('\n');
        if (lastLineFeed == std::string_view::npos && !atEnd) {
          longLine = read;
          atEnd = true;
          return false;
        }
        const std::size_t whole = atEnd ? size : lastLineFeed + 1;
        if (whole == 0) return false;
        carry.assign(read.substr(whole));
        chunk.lines = read.substr(0, whole);
        chunk.firstLine = nextLine;
        nextLine += CountOf(chunk.lines, '\n');
        return true;
      },
      [&](std::size_t piece, std::size_t lane) {
        LineChunk& chunk = chunkOf(piece);
        chunk.sink.Clear();
        chunk.pageSink.Clear();
        converters[lane].ConvertChunk(chunk.lines, chunk.firstLine,
                                      options.page ? static_cast<LineSink&>(chunk.pageSink)
                                                   : static_cast<LineSink&>(chunk.sink));
      },
      [&](std::size_t piece) {
        if (options.page) {
          chunkOf(piece).pageSink.WriteTo(page);
        } else {
          chunkOf(piece).sink.WriteTo(out, errors);
        }
      });
  if (longLine) {
    LineReader reader(in, *longLine);
    WriterSink sink(out, errors);
    ConvertLineByLine(converters.front(), reader, nextLine,
                      options.page ? static_cast<LineSink&>(page) : static_cast<LineSink&>(sink),
                      out, errors, false);
  }
  ExitStatus status = kSuccess;
  for (const LineConverter& converter : converters) status = Worse(status, converter.Status());
  return status;
}

}  // namespace

ExitStatus ConvertInLines(const CliOptions& options, int in, FdWriter& out, FdWriter& errors) {
  ExitStatus status = kSuccess;
  // Under --page the lines wait for the page's vote; else each goes as it comes.
  PageLines page(out, errors);
  WriterSink writer(out, errors);
  LineSink& sink = options.page ? static_cast<LineSink&>(page) : static_cast<LineSink&>(writer);
  if (!options.inputs.empty()) {
    LineConverter converter(options, errors);
    for (std::size_t index = 0; index < options.inputs.size(); ++index) {
      const std::string_view argument = options.inputs[index];
      converter.Convert({argument, IsAscii(argument)}, LineConverter::Source::Argument, index + 1,
                        sink);
    }
    status = converter.Status();
  } else if (IsTerminal(in)) {
    // Someone typing waits for no page: each name is read alone, as scan reads it.
    LineConverter converter(options, errors);
    LineReader reader(in);
    status = ConvertLineByLine(converter, reader, 1, writer, out, errors, true);
  } else {
    status = ConvertInChunks(options, in, out, errors, page);
  }
  page.Finish();
  out.Flush();
  return status;
}

}  // namespace linkcoder::cli
