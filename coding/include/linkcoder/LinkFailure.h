// Why a link does not decode, beyond the message of its status: what was
// found and where. Every front says it with the one table here, in Chinese
// (the window, the browser) or in the user's language (the command line).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace linkcoder {

struct LinkScheme;

// What a failure found: a character or the escape of one ("!", U+200B's
// bytes, "&shy;", "<wbr>", "…"), at most 16 bytes, kept without an
// allocation so that a decode that does not fail pays nothing for it.
class FoundText {
 public:
  static constexpr std::size_t kLongest = 16;

  FoundText() = default;
  // `text` up to kLongest bytes.
  FoundText(std::string_view text)
      : size_(static_cast<unsigned char>(std::min(text.size(), kLongest))) {
    std::copy_n(text.begin(), size_, bytes_.begin());
  }
  FoundText(const char* text) : FoundText(std::string_view(text)) {}
  FoundText(const std::string& text) : FoundText(std::string_view(text)) {}
  std::string_view View() const { return {bytes_.data(), size_}; }
  operator std::string_view() const { return View(); }
  bool empty() const { return size_ == 0; }

  bool operator==(const FoundText&) const = default;

 private:
  std::array<char, kLongest> bytes_{};
  unsigned char size_ = 0;
};

struct FailureDetail {
  enum class Kind {
    None,
    ForeignCharacter,  // `found`, at `place`, is not Base64
    UnevenLength,      // `length` payload characters, not a multiple of four
    OneOverGroups,     // `length` payload characters, 4k + 1: no padding makes them whole
    MissingWrapper,    // the decoded bytes lack `scheme`'s wrapper
    OtherScheme,       // the link is one of `scheme`, not of the scheme asked for
    CutByCharacter,    // cut at `place` by `found` (an invisible character, "<wbr>", "!"…)
    CutByEllipsis,     // cut short at `place` by `found` ("…", "...")
    CutByLineBreak,    // cut at `place` by a line break
    TooLong,           // longer than kLongestLink: not read
  };
  Kind kind = Kind::None;
  // The character's place in the link as given, from 1: characters read as
  // UTF-8, each byte that is none counting one.
  std::size_t place = 0;
  std::size_t length = 0;
  const LinkScheme* scheme = nullptr;
  FoundText found = {};  // as it stands in the link

  bool operator==(const FailureDetail&) const = default;
};

// The kind as a program writes it down: "foreignCharacter", "cutByEllipsis"…
std::string_view NameOf(FailureDetail::Kind kind);

// One wording of the table: the English that a catalogue translates, and the
// Chinese that its zh_CN translation is. Placeholders are printf's "%zu" and
// "%s", filled in order.
struct FailureWording {
  const char* english;
  const char* chinese;
};
std::span<const FailureWording> FailureWordings();

// Hands back the translation of an English wording (gettext's, say).
using Translator = const char* (*)(const char* english);

// The detail in Chinese, as the window and the browser show it after the
// message; empty for none.
std::string DetailText(const FailureDetail& detail);
// The detail in the language that `translate` gives each wording.
std::string DetailText(const FailureDetail& detail, Translator translate);

// What a web page's link that does not decode is titled: "此链接无法解密："
// and the detail. A page never says "你输入的": nobody typed the link.
std::string PageFailureText(const FailureDetail& detail);

}  // namespace linkcoder
