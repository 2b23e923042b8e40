// Links as web pages and chats hand them on: escaped for HTML or a URL, in
// URL-safe Base64, with white space around them.
#pragma once

#include <string>
#include <string_view>

namespace linkcoder {

// `text` read as the link it stands for: the white space around it dropped
// (spaces, tabs, line ends, and in UTF-8 U+00A0, U+200B, U+FEFF and U+3000);
// a link percent-encoded whole ("thunder%3A%2F%2F…", in any case, as a query
// string holds it) percent-decoded; "&amp;" read as "&"; "%3D", "%2B", "%2F"
// and "%26", in either case, as "=", "+", "/" and "&"; "\/" as "/", as a JSON
// string writes it; URL-safe Base64's "-" and "_" as "+" and "/". The prefix
// in any case and missing padding are the decoder's part. Returns a part of
// `text` itself when nothing else changes, else the link made in `room`.
std::string_view ReadWildLink(std::string_view text, std::string& room);

// Whether `text` is read as one link: when, after the white space around it
// that ReadWildLink drops, it starts as a link (a scheme's name in any case
// and its separator, or its check text) and holds no character outside the
// link's run (LinkFinder tells what a run holds). Else it is text in which
// links are found: a chat line, a page, several lines.
bool IsOneLink(std::string_view text);

}  // namespace linkcoder
