#include <linkcoder/AsciiCase.h>
#include <linkcoder/Downloads.h>

namespace linkcoder {

const DownloadScheme* DownloadSchemeOf(std::string_view address) {
  for (const DownloadScheme& scheme : kDownloadSchemes) {
    const std::string_view prefix = scheme.prefix;
    if (address.size() <= prefix.size()) continue;
    std::size_t at = 0;
    while (at < prefix.size() && AsciiLower(address[at]) == prefix[at]) ++at;
    if (at == prefix.size()) return &scheme;
  }
  return nullptr;
}

}  // namespace linkcoder
