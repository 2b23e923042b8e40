// Why a link did not decode, in the user's language: under zh_CN the window's
// own messages, byte for byte, and the library's details in Chinese; in
// English elsewhere.
#pragma once

#include <linkcoder/LinkDecodeResult.h>
#include <linkcoder/LinkFailure.h>
#include <linkcoder/LinkScheme.h>
#include <linkcoder/link_schemes.h>

#include <string>

namespace linkcoder::cli {

// The message for a decode that ended with `status`, of a link of `scheme`;
// nullptr for a link that starts as none of the schemes.
const char* FailureMessage(LinkDecodeStatus status, const LinkScheme* scheme);

// What follows the message on its line: ": " and what was found where; empty
// when the detail says nothing.
std::string FailureDetailText(const FailureDetail& detail);

// The message and what follows it.
std::string DecodeFailure(LinkDecodeStatus status, const LinkScheme* scheme,
                          const FailureDetail& detail);

// DecodeFailure for `decoded`, a link that did not decode.
std::string DecodeFailureText(const DecodedLink& decoded);

}  // namespace linkcoder::cli
