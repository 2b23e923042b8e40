// The one scan of a text: every Thunder, FlashGet and QQ Xuanfeng link in
// it found, decoded, written as a line of text and named, in order, as every
// front shows them (the command line's scan, the browser's pages, the
// window's pasted text).
#pragma once

#include <linkcoder/LinkChunks.h>
#include <linkcoder/LinkScanner.h>
#include <linkcoder/ScannedLink.h>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace linkcoder {

struct ScanOptions {
  // None: decided from the text's first bytes, as a file's (DecideTextEncoding).
  std::optional<TextEncoding> encoding;
  // False: each file name is left empty, for a caller that shows none.
  bool fileNames = true;
  // True: the text is one page, whose names are read together (PageVote),
  // each link handed on once the vote reads it (PageNames); false: each name
  // alone, each link as soon as it is read (a text shown as it is typed).
  // ScanChunk reads each name alone: its caller takes the vote of the whole
  // file.
  bool pageVote = true;
};

using ScanSink = std::function<void(const ScannedLink&)>;

// Every link of `text`, in order, to `sink`.
void ScanText(std::string_view text, const ScanSink& sink, const ScanOptions& options = {});

class ScanReader;
class VotedSink;

// ScanText of a text that comes in pieces, cut anywhere: the same links
// however it is cut, holding no more than the longest link.
class TextScan {
 public:
  explicit TextScan(ScanSink sink, const ScanOptions& options = {});
  ~TextScan();
  TextScan(const TextScan&) = delete;
  TextScan& operator=(const TextScan&) = delete;

  void Feed(std::string_view bytes);
  // Ends the text. Each link is handed on as it is read, but for those that
  // wait for the page's vote (ScanOptions::pageVote), which go here at the
  // latest.
  void Finish();

  // The text's encoding, once it is decided.
  std::optional<TextEncoding> Encoding() const { return scanner_.Encoding(); }

 private:
  std::unique_ptr<ScanReader> reading_;
  std::unique_ptr<VotedSink> voted_;  // with the page's vote
  ScanSink sink_;                     // without
  LinkScanner scanner_;
};

// ScanText of the chunk text[0, end) of a file cut with FindLinkCut, as
// FindLinksInChunk finds its links: lines from the chunk's first, columns on
// that line from its start, for the caller to place with the chunk's lines
// (ChunkPlace), which it returns.
ChunkLines ScanChunk(std::string_view text, std::size_t end, bool fileEnds, TextEncoding encoding,
                     const ScanSink& sink, const ScanOptions& options = {});

}  // namespace linkcoder
