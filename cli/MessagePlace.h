// Where a message places its input ("linkcoder-cli: line %zu: "), cut at its
// numbers once and recoded once: a message for each of millions of lines
// costs no printf, no lookup of its translation and no allocation.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "FdStreams.h"

namespace linkcoder::cli {

class MessagePlace {
 public:
  // `format`: UTF-8 text with "%zu" where each number stands, as `errors` is
  // to write it.
  MessagePlace(std::string_view format, const FdWriter& errors);

  // The place with `numbers` filled in, appended to `message`.
  void AppendTo(std::string& message, std::initializer_list<std::uint64_t> numbers) const;

 private:
  std::vector<std::string> pieces_;  // a number between each two
};

}  // namespace linkcoder::cli
