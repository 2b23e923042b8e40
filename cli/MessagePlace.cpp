/*
 * Cuts a message format at each "%zu" and recodes the pieces once, so that filling it in later is
 * only appending. N markers give N + 1 pieces, some perhaps empty: "line %zu: " becomes "line "
 * and ": ".
 */
#include "MessagePlace.h"

#include <charconv>

namespace linkcoder::cli {

MessagePlace::MessagePlace(std::string_view format, const FdWriter& errors) {
  constexpr std::string_view kNumber = "%zu";
  for (std::size_t at = format.find(kNumber); at != std::string_view::npos;
       at = format.find(kNumber)) {
    pieces_.push_back(errors.Recoded(format.substr(0, at)));
    format.remove_prefix(at + kNumber.size());
  }
  pieces_.push_back(errors.Recoded(format));
}

void MessagePlace::AppendTo(std::string& message,
                            std::initializer_list<std::uint64_t> numbers) const {
  const std::uint64_t* number = numbers.begin();
  for (std::size_t index = 0; index < pieces_.size(); ++index) {
    if (index > 0 && number != numbers.end()) {
      // The largest 64-bit value, 18446744073709551615, has 20 digits, so to_chars always has
      // room.
      char digits[20];
      const auto end = std::to_chars(digits, digits + sizeof digits, *number++).ptr;
      message.append(digits, end);
    }
    message.append(pieces_[index]);
  }
}

}  // namespace linkcoder::cli
