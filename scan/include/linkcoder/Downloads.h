// The addresses a downloader follows: one list that every front holds an
// address to, so that no page hands one a `javascript:` or `data:` address,
// a file of the user's (`file:`) or markup, whatever the link decodes to.
#pragma once

#include <array>
#include <string_view>

namespace linkcoder {

struct DownloadScheme {
  std::string_view name;    // "https"
  std::string_view prefix;  // how an address of it starts, in any case: "https://"
  bool aria2;               // aria2 fetches it (ed2k it does not)
  bool browser;             // a browser saves it itself, with the name it is given
};

inline constexpr std::array<DownloadScheme, 6> kDownloadSchemes = {{
    {"http", "http://", true, true},
    {"https", "https://", true, true},
    {"ftp", "ftp://", true, false},
    {"sftp", "sftp://", true, false},
    // Handed to the program of its own scheme: a BitTorrent or eDonkey client.
    {"magnet", "magnet:", true, false},
    {"ed2k", "ed2k://", false, false},
}};

// The scheme of `address`, the bytes a link decoded to, when it is one a
// downloader follows and something follows its prefix; else nullptr.
const DownloadScheme* DownloadSchemeOf(std::string_view address);

}  // namespace linkcoder
