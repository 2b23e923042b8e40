// A file cut into chunks where FindLinkCut finds cuts, each chunk's links
// found on its own and placed in the file, gives the links of the whole file,
// in any encoding; every cut lies where it was asked for, or soon after.
#include <linkcoder/LinkChunks.h>
#include <linkcoder/LinkScanner.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"

namespace {

using linkcoder::FoundLink;

std::vector<FoundLink> Whole(std::string_view bytes) {
  std::vector<FoundLink> links;
  linkcoder::LinkScanner scanner([&links](const FoundLink& link) { links.push_back(link); });
  scanner.Feed(bytes);
  scanner.Finish();
  return links;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first byte: how far apart the reader asks for cuts.
  const std::size_t step = data[0] % 64 + 1;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const linkcoder::TextEncoding encoding = *linkcoder::DecideTextEncoding(bytes, true);
  const bool bytesAlone = encoding == linkcoder::TextEncoding::Bytes;

  std::vector<FoundLink> links;
  linkcoder::ChunkPlace place;
  for (std::size_t start = 0; start < bytes.size();) {
    const std::string_view rest = bytes.substr(start);
    std::size_t end = linkcoder::FindLinkCut(rest, bytesAlone ? step : 2 * step, encoding);
    if (end != std::string_view::npos) {
      FUZZ_CHECK(end >= (bytesAlone ? step : 2 * step));
      FUZZ_CHECK(end <= 2 * step + 2 * linkcoder::kWidestLink + 128);
      FUZZ_CHECK(bytesAlone || end % 2 == 0);
      // Near the place asked for, a cut found nearby is the first there.
      const std::size_t near =
          linkcoder::FindLinkCutNear(rest, bytesAlone ? step : 2 * step, encoding);
      FUZZ_CHECK(near == std::string_view::npos || near == end);
    }
    end = std::min(end, rest.size());
    const std::string_view text = rest.substr(0, end + linkcoder::kChunkOverrun);
    place.Pass(linkcoder::FindLinksInChunk(text, end, start + text.size() == bytes.size(), encoding,
                                           [&](const FoundLink& link) {
                                             links.push_back(link);
                                             place.Place(links.back().line, links.back().column);
                                           }));
    start += end;
  }
  FUZZ_CHECK(links == Whole(bytes));
  return 0;
}
