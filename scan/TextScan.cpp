/*
 * Passes each link the scanner finds through one ScanReader and on to the caller's sink, directly
 * or by way of the page's vote.
 */
#include <linkcoder/TextScan.h>

#include "ScanReader.h"
#include "VotedSink.h"

namespace linkcoder {

void ScanText(std::string_view text, const ScanSink& sink, const ScanOptions& options) {
  TextScan scan(sink, options);
  scan.Feed(text);
  scan.Finish();
}

// The caller's sink is moved into voted_ or sink_, whichever pageVote picks, so the callback must
// test voted_ before calling sink_, which is then empty.
TextScan::TextScan(ScanSink sink, const ScanOptions& options)
    : reading_(std::make_unique<ScanReader>(options.fileNames)),
      voted_(options.pageVote ? std::make_unique<VotedSink>(std::move(sink)) : nullptr),
      sink_(options.pageVote ? ScanSink() : std::move(sink)),
      scanner_(
          [this](const FoundLink& link) {
            const ScannedLink scanned = reading_->Read(link);
            if (voted_) {
              voted_->Take(scanned);
            } else {
              sink_(scanned);
            }
          },
          options.encoding) {}

TextScan::~TextScan() = default;

void TextScan::Feed(std::string_view bytes) { scanner_.Feed(bytes); }

// The scanner ends first: it may still report a last link, which must reach the vote before the
// held ones are released.
void TextScan::Finish() {
  scanner_.Finish();
  if (voted_) voted_->Finish();
}

ChunkLines ScanChunk(std::string_view text, std::size_t end, bool fileEnds, TextEncoding encoding,
                     const ScanSink& sink, const ScanOptions& options) {
  ScanReader reading(options.fileNames);
  return FindLinksInChunk(text, end, fileEnds, encoding,
                          [&](const FoundLink& link) { sink(reading.Read(link)); });
}

}  // namespace linkcoder
