/*
 * Decides what a button press or a handed-over link does to the boxes. Press and Take share a
 * record of the text last placed in the input box, its breaks normalised by BoxBytes; comparing it
 * with the present text shows whether the box was edited. Press clears the waiting mark once that
 * text decodes without failure, and Take may then replace it instead of appending.
 */
#include <linkcoder/CodePage.h>
#include <linkcoder/Form.h>
#include <linkcoder/FormDescription.h>
#include <linkcoder/Utf16.h>
#include <linkcoder/link_schemes.h>

#include "BoxText.h"
#include "FailureMessage.h"
#include "InputDecoding.h"

namespace linkcoder::form {
namespace {

constexpr std::array<std::string_view, 6> kControlNames{"Button1", "Button2", "Button3",
                                                        "Button4", "Button5", "Button6"};
constexpr std::array<const LinkScheme*, 3> kButtonSchemes{&Thunder, &FlashGet, &QQXuanfeng};

std::size_t IndexOf(LinkButton button) { return static_cast<std::size_t>(button); }

// The decode button of the scheme of the first link in `text`, else 迅雷解密.
LinkButton DecodeButtonFor(std::u16string_view text) {
  const LinkScheme* scheme = FirstLinkScheme(BoxBytes(text));
  for (const LinkButton button : kLinkButtons) {
    if (Decodes(button) && &SchemeOf(button) == scheme) return button;
  }
  return LinkButton::ThunderDecode;
}

// The output box shows one address a line, an empty one too.
std::u16string Lines(const std::vector<std::string>& addresses) {
  std::string lines;
  for (std::size_t i = 0; i < addresses.size(); ++i) {
    // Tests the index, not `lines`, so that an empty first address keeps its line.
    if (i > 0) lines += "\r\n";
    lines += addresses[i];
  }
  return Utf8ToUtf16(lines);
}

}  // namespace

std::string_view ControlNameOf(LinkButton button) { return kControlNames[IndexOf(button)]; }

// Button5 has index 4, and 4 % 3 gives 1, FlashGet, as for Button2.
const LinkScheme& SchemeOf(LinkButton button) { return *kButtonSchemes[IndexOf(button) % 3]; }

bool Decodes(LinkButton button) { return IndexOf(button) < 3; }

std::optional<std::u16string> HandedOverText(std::span<const std::u16string> arguments) {
  if (arguments.empty()) return std::nullopt;
  if (arguments.size() == 1) return Utf8ToUtf16(SpellLinkPrefix(Utf16ToUtf8(arguments.front())));
  std::u16string text = arguments.front();
  for (const std::u16string& argument : arguments.subspan(1)) {
    text += u' ';
    text += argument;
  }
  return text;
}

// `opening_` has to be declared before `placed_` and `waitingFocus_`, which are initialised from
// it.
Form::Form(const std::optional<std::u16string>& handedOver)
    : opening_{handedOver.value_or(std::u16string(kPrompt)),
               handedOver ? DecodeButtonFor(*handedOver) : LinkButton::ThunderDecode},
      placed_(BoxBytes(opening_.input)),
      waiting_(handedOver.has_value()),
      waitingFocus_(opening_.focus) {}

Pressed Form::Press(LinkButton button, std::u16string_view input) {
  const LinkScheme& scheme = SchemeOf(button);
  const std::string bytes = BoxBytes(input);
  if (!Decodes(button)) {
    return {Utf8ToUtf16(EncodeLink(scheme, AddressToBytes(bytes, Charset::Cp936).data)), {}};
  }
  const DecodedInput decoded = DecodeInput(scheme, bytes);
  // One failed link or an edited input keeps the placed links marked as waiting, which stops Take
  // from replacing them.
  if (decoded.failures.empty() && bytes == placed_) waiting_ = false;
  return {Lines(decoded.addresses), MessageFor(decoded.failures)};
}

Taken Form::Take(std::u16string_view input, std::u16string_view link) {
  const bool unchanged = BoxBytes(input) == placed_;
  const bool replaces = input.empty() || (unchanged && placedIsOurs_ && !waiting_);
  std::u16string taken(link);
  if (!replaces) {
    taken = input;
    if (!EndsWithLineBreak(input)) taken += u"\r\n";
    taken += link;
  }
  // An unedited box with links still waiting keeps its focus, because its first waiting link comes
  // before the new one.
  if (!(unchanged && waiting_)) waitingFocus_ = DecodeButtonFor(link);
  // Once a link is appended to edited text this is false, and it stays so until a replacement.
  placedIsOurs_ = replaces || (unchanged && placedIsOurs_);
  waiting_ = true;
  placed_ = BoxBytes(taken);
  return {std::move(taken), waitingFocus_};
}

}  // namespace linkcoder::form
