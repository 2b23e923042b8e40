#include <linkcoder/AsciiCase.h>
#include <linkcoder/Downloads.h>

namespace linkcoder {

const DownloadScheme* DownloadSchemeOf(std::string_view address) {
  if (address.empty()) return nullptr;
  const char first = AsciiLower(address.front());
  for (const DownloadScheme& scheme : kDownloadSchemes) {
    if (first == scheme.prefix.front() && address.size() > scheme.prefix.size() &&
        StartsWithAnyCase(address, scheme.prefix)) {
      return &scheme;
    }
  }
  return nullptr;
}

}  // namespace linkcoder
