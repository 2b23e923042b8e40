// Base classes of the coder components and the class-level helpers that run
// one fresh coder over a whole byte string.
#pragma once

#include <concepts>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

namespace linkcoder {

// Raised by the coders; the message is English and never reaches the user.
class ECoderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TCoderComponent {
 public:
  TCoderComponent() = default;
  TCoderComponent(const TCoderComponent&) = default;
  TCoderComponent& operator=(const TCoderComponent&) = default;
  virtual ~TCoderComponent();
};

class TEncoder : public TCoderComponent {
 public:
  // As a count, stands for "everything up to the end of the source".
  static constexpr std::size_t kWholeSource = std::numeric_limits<std::size_t>::max();

  // Encodes the first `count` bytes of `source` (all of them when it holds
  // fewer). A count other than kWholeSource must be a multiple of 3, or
  // ECoderError("Uneven size in Encode.") is raised.
  virtual std::string Encode(std::string_view source, std::size_t count) const = 0;

  // Encodes all of `bytes` with a fresh encoder of the given class. Never fails.
  template <std::derived_from<TEncoder> EncoderClass>
  static std::string EncodeText(std::string_view bytes) {
    const EncoderClass encoder;
    return encoder.Encode(bytes, kWholeSource);
  }
};

class TDecoder : public TCoderComponent {
 public:
  // Appends the bytes that `text` decodes to at the end of `destination`.
  // Raises ECoderError when the text cannot be decoded; `destination` is then
  // left as it was.
  virtual void DecodeToStream(std::string_view text, std::string& destination) const = 0;

  // Decodes all of `text` with a fresh decoder of the given class and returns
  // the bytes. Raises ECoderError as DecodeToStream does.
  template <std::derived_from<TDecoder> DecoderClass>
  static std::string DecodeText(std::string_view text) {
    const DecoderClass decoder;
    std::string sink;
    decoder.DecodeToStream(text, sink);
    return sink;
  }
};

}  // namespace linkcoder
