// The message box of a decode whose links did not all decode.
#pragma once

#include <linkcoder/Form.h>

#include <optional>
#include <span>

#include "InputDecoding.h"

namespace linkcoder::form {

// The most failed links a message lists, so that the box fits on a screen.
inline constexpr std::size_t kListedFailures = 10;

// None without failures. The text is the first failure's message; the detail
// is its detail, or for links found in the input one line for each: "第 3 行："
// and its detail, else its message.
std::optional<Message> MessageFor(std::span<const FailedLink> failures);

}  // namespace linkcoder::form
