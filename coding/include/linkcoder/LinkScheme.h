// The download-link schemes of Thunder, FlashGet and QQ Xuanfeng: what a link
// of each looks like, and how a link's scheme is found. Everything works on
// bytes.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace linkcoder {

struct LinkScheme {
  std::string_view name;                // as the command line spells it
  std::string_view checkText;           // what the start of a link must equal
  std::size_t payloadStart;             // the bytes before the Base64 payload
  std::string_view wrongSchemeMessage;  // shown when the check fails
  std::string_view linkPrefix;
  // Around the address before it is encoded; a decoded payload without them
  // is no link of the scheme, and they are what decoding cuts.
  std::string_view wrapperHead;
  std::string_view wrapperTail;
  std::string_view linkTail;
  // Links of the scheme end in "&" and a site tag of any length, or in none.
  bool siteTag;
};

inline constexpr std::string_view BadPayloadMessage = "请确认你输入的没有空格！";
inline constexpr std::string_view UnknownSchemeMessage = "你输入的不是迅雷、快车或QQ旋风链！";

inline constexpr LinkScheme Thunder{
    .name = "thunder",
    // Only "thunder" is compared: the "://" after it is skipped unexamined.
    .checkText = "thunder",
    .payloadStart = 10,
    .wrongSchemeMessage = "你输入的不是迅雷链！",
    .linkPrefix = "thunder://",
    .wrapperHead = "AA",
    .wrapperTail = "ZZ",
    .linkTail = "",
    .siteTag = false,
};

inline constexpr LinkScheme FlashGet{
    .name = "flashget",
    .checkText = "Flashget://",
    .payloadStart = 11,
    .wrongSchemeMessage = "你输入的不是快车链！",
    .linkPrefix = "Flashget://",
    .wrapperHead = "[FLASHGET]",
    .wrapperTail = "[FLASHGET]",
    .linkTail = "=&tornave",
    .siteTag = true,
};

inline constexpr LinkScheme QQXuanfeng{
    .name = "qqdl",
    .checkText = "qqdl://",
    .payloadStart = 7,
    .wrongSchemeMessage = "你输入的不是QQ旋风链！",
    .linkPrefix = "qqdl://",
    .wrapperHead = "",
    .wrapperTail = "",
    .linkTail = "",
    .siteTag = false,
};

// In the order in which a link's scheme is looked for.
inline constexpr std::array<const LinkScheme*, 3> LinkSchemes{&Thunder, &FlashGet, &QQXuanfeng};

// How the start of a link is checked. The window's buttons take the check
// text exactly; a caller that found the scheme itself also takes the link
// prefix in any case, as browsers and web pages hand links on ("THUNDER://").
enum class PrefixCase { Exact, Any };

// Whether `link` starts as a link of `scheme`: with its check text, or with
// its link prefix in any case when PrefixCase::Any.
bool StartsAsLinkOf(const LinkScheme& scheme, std::string_view link, PrefixCase prefixCase);

// The scheme of a link that came without one: the first whose check text
// `link` starts with, else the first whose link prefix it starts with in any
// case; nullptr when none. Decode with PrefixCase::Any what this found.
const LinkScheme* FindLinkScheme(std::string_view link);

// `text` with a link prefix written in any case ("THUNDER://", "flashget://")
// spelled the way the schemes write it; anything else as it is. URL schemes
// are case-insensitive, and browsers hand them on in lower case.
std::string SpellLinkPrefix(std::string_view text);

// The scheme the command line calls `name`, in any case, or nullptr.
const LinkScheme* LinkSchemeNamed(std::string_view name);

}  // namespace linkcoder
