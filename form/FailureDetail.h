// What a message box says below the message of a link that did not decode.
#pragma once

#include <linkcoder/link_schemes.h>

#include <string>

namespace linkcoder::form {

// For `decoded`, read for `asked`'s button; empty when there is nothing to add.
std::string DetailOf(const LinkScheme& asked, const DecodedLink& decoded);

// A link of `found`, another scheme than the button's: "这是 QQ旋风 链接", so
// that the user knows which button decodes it.
std::string OtherSchemeDetail(const LinkScheme& found);

}  // namespace linkcoder::form
