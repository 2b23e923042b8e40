// The program's window as a form without a toolkit: what each of the six link
// buttons does, which message it shows, what the output box then shows, which
// button gets the focus, and how a link handed over by a later start is taken.
//
// A face (the Qt window, the Win32 window) lays out the controls of
// FormDescription.h and passes the user's actions on:
//
//   linkcoder::form::Form form(HandedOverText(arguments));
//   show form.Opening().input in the input box, focus form.Opening().focus
//   on a link button:  Pressed p = form.Press(button, input box's text);
//                      set the output box to p.output; if (p.message) show it
//   on a handed-over link:  Taken t = form.Take(input box's text, link);
//                      set the input box to t.input as an edit, empty the
//                      output box, focus t.focus, bring the window to the front
//
// The form calls no system and keeps no toolkit's object. Text is UTF-16, as
// QString and WCHAR hold it. A line break of the input box may be CR LF, LF or
// CR, whichever the face's box writes, and counts as CR LF; the breaks the
// form makes are CR LF.
#pragma once

#include <linkcoder/LinkScheme.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace linkcoder::form {

// The six link buttons, the form's Button1 to Button6 in this order.
enum class LinkButton : std::uint8_t {
  ThunderDecode,
  FlashGetDecode,
  QQXuanfengDecode,
  ThunderEncode,
  FlashGetEncode,
  QQXuanfengEncode,
};

inline constexpr std::array<LinkButton, 6> kLinkButtons{
    LinkButton::ThunderDecode, LinkButton::FlashGetDecode, LinkButton::QQXuanfengDecode,
    LinkButton::ThunderEncode, LinkButton::FlashGetEncode, LinkButton::QQXuanfengEncode,
};

// The control's name in FormDescription.h: "Button1" to "Button6".
std::string_view ControlNameOf(LinkButton button);
const LinkScheme& SchemeOf(LinkButton button);
bool Decodes(LinkButton button);  // else it encodes

// A modal message box with one OK button and no icon, titled kProgramName.
struct Message {
  std::u16string text;    // the message itself, as the design words it
  std::u16string detail;  // what was found and where, below it; may be empty

  bool operator==(const Message&) const = default;
};

// After a button: the output box's whole new text, shown as a result (not an
// edit that Ctrl+Z takes back), and then the message, when there is one. A
// failure leaves no earlier result in the output box.
struct Pressed {
  std::u16string output;
  std::optional<Message> message;

  bool operator==(const Pressed&) const = default;
};

// The input box's whole new text and the button that gets the focus. The
// output box is then empty. After a hand-over the text goes in as one edit that
// Ctrl+Z takes back, and the window comes to the front.
struct Taken {
  std::u16string input;
  LinkButton focus;

  bool operator==(const Taken&) const = default;
};

// The text that a start with `arguments` (the program's name not among them)
// hands to the window: none without arguments; one as it is, with a link
// prefix in any case spelled as the schemes write it; more than one joined by
// spaces, as they were typed.
std::optional<std::u16string> HandedOverText(std::span<const std::u16string> arguments);

class Form {
 public:
  // `handedOver`: the text the program was started with; without it the
  // input box starts with the prompt.
  explicit Form(const std::optional<std::u16string>& handedOver = std::nullopt);

  // What the window opens with; the input box's first text is no edit, so
  // Ctrl+Z has nothing to bring back.
  const Taken& Opening() const { return opening_; }

  // `button` pressed with `input` in the input box.
  //
  // An encode button encodes the whole input. A decode button reads a link as
  // pages and chats hand it on (the prefix in any case, white space around it,
  // escapes, URL-safe Base64, missing padding), its scheme the button's. When
  // the input is not one link, the button decodes each link of its scheme
  // found in it (a chat line, a page's text, several lines), one address a
  // line, and the message names the line and the reason of each link that
  // fails, a link of another scheme among them.
  Pressed Press(LinkButton button, std::u16string_view input);

  // A link handed over by a later start while the input box holds `input`.
  // It replaces the prompt, and links handed over before that have been
  // decoded since; it is added as a line to anything else (links still
  // waiting to be decoded, text the user typed or pasted), so that nothing
  // is lost. The focus goes to the decode button of the first link waiting.
  Taken Take(std::u16string_view input, std::u16string_view link);

 private:
  Taken opening_;
  // The input as the form left it (as BoxBytes reads it, whichever line
  // breaks the box writes), and what it holds: only the prompt or links
  // handed over (nothing the user typed), some not yet decoded.
  std::string placed_;
  bool placedIsOurs_ = true;
  bool waiting_ = false;
  LinkButton waitingFocus_ = LinkButton::ThunderDecode;
};

}  // namespace linkcoder::form
