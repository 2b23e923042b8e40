// Why a link did not decode, in the user's language: under zh_CN the window's
// own messages, byte for byte; in English elsewhere.
#pragma once

#include <linkcoder/LinkDecodeResult.h>
#include <linkcoder/LinkScheme.h>
#include <linkcoder/link_schemes.h>

#include <string>

namespace linkcoder::cli {

// The message for a decode that ended with `status`, of a link of `scheme`;
// nullptr for a link that starts as none of the schemes.
const char* DecodeFailure(LinkDecodeStatus status, const LinkScheme* scheme);

// DecodeFailure's message for `decoded`, a link that did not decode, and
// after ": " what was found and where (the library's table of details), in
// the user's language.
std::string DecodeFailureText(const DecodedLink& decoded);

}  // namespace linkcoder::cli
