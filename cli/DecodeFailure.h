// Why a link did not decode, in the user's language: under zh_CN the window's
// own messages, byte for byte; in English elsewhere.
#pragma once

#include <linkcoder/LinkDecodeResult.h>
#include <linkcoder/LinkScheme.h>

namespace linkcoder::cli {

// The message for a decode that ended with `status`, of a link of `scheme`;
// nullptr for a link that starts as none of the schemes.
const char* DecodeFailure(LinkDecodeStatus status, const LinkScheme* scheme);

}  // namespace linkcoder::cli
