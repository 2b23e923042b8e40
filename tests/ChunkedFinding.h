// The links of a file found chunk by chunk, as the command line's readers
// find them on several threads, to hold against the links of the whole file.
#pragma once

#include <gtest/gtest.h>
#include <linkcoder/LinkChunks.h>
#include <linkcoder/LinkScanner.h>

#include <string_view>
#include <vector>

namespace linkcoder {

inline std::vector<FoundLink> FindInWhole(std::string_view bytes) {
  std::vector<FoundLink> links;
  LinkScanner scanner([&links](const FoundLink& link) { links.push_back(link); });
  scanner.Feed(bytes);
  scanner.Finish();
  return links;
}

// The file cut at the first cut at or after each of `targets` (in order),
// each chunk's links found on its own with what FindLinksInChunk may read
// after it, and placed in the file. Each cut is checked as a reader would.
inline std::vector<FoundLink> FindInChunks(std::string_view bytes,
                                           const std::vector<std::size_t>& targets) {
  const TextEncoding encoding = *DecideTextEncoding(bytes, true);
  std::vector<std::size_t> cuts = {0};
  for (const std::size_t target : targets) {
    if (target <= cuts.back()) continue;
    const std::size_t cut = FindLinkCut(bytes.substr(cuts.back()), target - cuts.back(), encoding);
    if (cut == std::string_view::npos) break;
    EXPECT_GE(cut, target - cuts.back());
    EXPECT_LE(cut, target - cuts.back() + 2 * kWidestLink + 128);
    if (encoding != TextEncoding::Bytes) {
      EXPECT_EQ(cut % 2, 0u);
    }
    cuts.push_back(cuts.back() + cut);
  }
  cuts.push_back(bytes.size());
  std::vector<FoundLink> links;
  ChunkPlace place;
  for (std::size_t index = 0; index + 1 < cuts.size(); ++index) {
    const std::size_t start = cuts[index];
    const std::size_t end = cuts[index + 1];
    if (end == start) continue;
    const std::string_view text = bytes.substr(start, end - start + kChunkOverrun);
    const bool fileEnds = start + text.size() == bytes.size();
    const ChunkLines lines =
        FindLinksInChunk(text, end - start, fileEnds, encoding, [&](const FoundLink& link) {
          FoundLink inFile = link;
          place.Place(inFile.line, inFile.column);
          links.push_back(inFile);
        });
    place.Pass(lines);
  }
  return links;
}

}  // namespace linkcoder
