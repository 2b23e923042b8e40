// The payload of a link (what follows its prefix) read as it arrives, piece by
// piece: the one reading behind every way a link is decoded, whole, in pieces
// from a file, or streamed from a pipe.
#pragma once

#include <linkcoder/CoderMIME.h>
#include <linkcoder/LinkDecodeResult.h>
#include <linkcoder/LinkScheme.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace linkcoder {

// The longest wrapper at either end of a scheme's payload.
inline constexpr std::size_t kLongestWrapper = [] {
  std::size_t longest = 0;
  for (const LinkScheme* scheme : LinkSchemes) {
    longest = std::max({longest, scheme->wrapperHead.size(), scheme->wrapperTail.size()});
  }
  return longest;
}();

// Enough of a link's first bytes to find and check its scheme and to reach
// its payload.
inline constexpr std::size_t kLinkHeadBytes = [] {
  std::size_t most = 0;
  for (const LinkScheme* scheme : LinkSchemes) {
    most =
        std::max({most, scheme->checkText.size(), scheme->linkPrefix.size(), scheme->payloadStart});
  }
  return most;
}();

// Reads a payload: its Base64 text runs to its end, or, for a scheme with site
// tags, to a last "&" after which stand only tag characters (printable ASCII,
// no "&"), with the "=" that the encoder writes before the tag dropped. Every
// character of the text must be of the Base64 alphabet or "=", else the
// payload is bad whatever its length; the text is decoded by the coder's own
// rules, and the bytes must begin and end with the scheme's wrapper, else it is
// no link of the scheme at all.
class PayloadDecoder {
 public:
  enum class Work {
    Decode,  // append the decoded bytes to the output, wrapper and all
    Check,   // decode only what the checks need: nothing is appended
  };

  // `padMissing`: a text one or two characters short of whole groups is
  // padded with "=", as sites that strip the padding write it.
  PayloadDecoder(const LinkScheme& scheme, bool padMissing, Work work, std::string& out);

  // The next piece of the payload.
  void Feed(std::string_view piece);

  // Takes `count` characters of the Base64 alphabet alone, without padding,
  // as the next piece, which the caller checked (kBase64AlphabetBytes) and
  // need not hand over: a file's middle, checked on other threads. False,
  // with nothing taken, where such a piece cannot just be counted (within a
  // group, after a site tag, before the wrapper's bytes are seen, a count
  // not of whole groups): then Feed it. A piece fed after it must hold at
  // least 4 * kLongestWrapper characters, from which the last bytes are seen.
  bool TakeAlphabet(std::size_t count);

  struct End {
    LinkDecodeStatus status;
    std::size_t decoded;     // bytes the text decodes to, wrapper and all
    std::size_t textLength;  // characters of the text, a multiple of 4 (less any padding added)
    // Why it does not decode: its kind, length, scheme and what was found;
    // its place is for the caller to say, from `failedAt`.
    FailureDetail detail = {};
    std::size_t failedAt = 0;  // ForeignCharacter: the payload's bytes before it
  };
  // Ends the payload. When Decoded, the address is the decoded bytes less the
  // wrapper at each end.
  End Finish();

 private:
  void TakeText(std::string_view text);
  // Fails the payload at `at` in `piece`, which holds what it cannot.
  void Refuse(std::string_view piece, std::size_t at);
  void DecodeGroups(std::string_view groups);
  void Decode(std::string_view groups);
  void NoteDecoded(std::string_view bytes);
  bool CarriesWrapper() const;

  enum class State { Text, Tag, Bad };

  const LinkScheme& scheme_;
  const bool padMissing_;
  const Work work_;
  std::string& out_;
  State state_ = State::Text;
  std::array<char, 4> carry_{};  // text short of a whole group
  std::size_t carried_ = 0;
  std::size_t fed_ = 0;  // bytes before the piece at hand
  std::size_t textLength_ = 0;
  std::size_t failedAt_ = 0;
  // The character that failed it: the bytes of one in UTF-8 at most.
  std::array<char, 4> foreign_{};
  std::size_t foreignKept_ = 0;
  std::size_t decoded_ = 0;
  // The first and the last bytes decoded, enough for the wrapper.
  std::array<char, kLongestWrapper> head_{};
  std::size_t headKept_ = 0;
  std::array<char, kLongestWrapper> tail_{};
  std::size_t tailKept_ = 0;
  std::string scratch_;  // Check: room for the few groups it decodes
};

// Whether `text` is the Base64 alphabet alone, without padding: told by the
// decoder's vector loop, which decodes into `scratch` (room for
// TDecoder4to3::DecodedLength(text.size()) + kDecodeOverrun bytes) as long as
// a block is the alphabet alone, faster than a byte class is matched; what
// it leaves is matched (kBase64AlphabetBytes).
bool IsAlphabetOnly(std::string_view text, char* scratch);

// The payload of `link`: all after the scheme's payload start; and what is before it.
std::string_view PayloadOf(const LinkScheme& scheme, std::string_view link);
std::string_view BeforePayloadOf(const LinkScheme& scheme, std::string_view link);

// The message for a decode of `scheme` that ended so; none when Decoded.
std::string_view MessageFor(const LinkScheme& scheme, LinkDecodeStatus status);
LinkDecodeResult Refusal(const LinkScheme& scheme, LinkDecodeStatus status,
                         FailureDetail detail = {});

// Why `link` does not start as a link of `asked`: it is one of another scheme,
// or nothing is said.
FailureDetail WrongStartOf(const LinkScheme& asked, std::string_view link);

// The detail of a payload of `scheme` that ended so, its place counted in a
// link whose first bytes are `head` (kLinkHeadBytes of them, or all it has).
FailureDetail PlacedFailure(const LinkScheme& scheme, const PayloadDecoder::End& end,
                            std::string_view head);
// The refusal of a link whose scheme none is.
LinkDecodeResult UnknownScheme();

// The run of the decoded bytes that the address is: all but the wrapper.
struct AddressRun {
  std::size_t start;
  std::size_t size;
};
AddressRun AddressOf(const LinkScheme& scheme, const PayloadDecoder::End& end);

// The coders every link uses: they hold no state between calls, and making
// one costs more than coding a short link.
const TEncoderMIME& MimeEncoder();
const TDecoderMIME& MimeDecoder();

}  // namespace linkcoder
