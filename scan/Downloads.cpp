/*
 * Finds the first known download scheme whose prefix starts an address, ignoring ASCII case.
 */
#include <linkcoder/AsciiCase.h>
#include <linkcoder/Downloads.h>

namespace linkcoder {

const DownloadScheme* DownloadSchemeOf(std::string_view address) {
  if (address.empty()) return nullptr;
  const char first = AsciiLower(address.front());
  for (const DownloadScheme& scheme : kDownloadSchemes) {
    const std::string_view prefix = scheme.prefix;
    // An address that is just the prefix does not count, and the length test keeps address[at] in
    // bounds below.
    if (prefix.front() != first || address.size() <= prefix.size()) continue;
    std::size_t at = 1;
    while (at < prefix.size() && AsciiLower(address[at]) == prefix[at]) ++at;
    if (at == prefix.size()) return &scheme;
  }
  return nullptr;
}

}  // namespace linkcoder
