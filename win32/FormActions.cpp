/*
 * Turns a button number and the input box's text into the output or message to show, and chooses
 * the decode button and starting text for a link. Text goes to UTF-8 on its way into the link
 * library, and the library's UTF-8 results come back as UTF-16. The button table drives both
 * pressing and choosing: its index is the button number.
 */
#include "FormActions.h"

#include <linkcoder/CodePage.h>
#include <linkcoder/ResultText.h>
#include <linkcoder/link_schemes.h>
#include <windows.h>

#include <array>

namespace {

std::string Utf8Of(std::wstring_view text) {
  if (text.empty()) return {};
  // The call without a buffer only measures; the explicit length keeps a terminator out of the
  // count. A zero length is an error to this function, hence the early return.
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                      nullptr, nullptr);
  return bytes;
}

std::wstring Utf16Of(std::string_view text) {
  if (text.empty()) return {};
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring units(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), units.data(), size);
  return units;
}

struct ButtonAction {
  const linkcoder::LinkScheme& scheme;
  bool decodes;  // else it encodes
};

const std::array<ButtonAction, 6> kButtons = {{
    {linkcoder::Thunder, true},
    {linkcoder::FlashGet, true},
    {linkcoder::QQXuanfeng, true},
    {linkcoder::Thunder, false},
    {linkcoder::FlashGet, false},
    {linkcoder::QQXuanfeng, false},
}};

}  // namespace

Pressed Press(int button, std::wstring_view input) {
  // A number outside 0..5 makes at() throw; a negative one becomes a huge index and throws too.
  const ButtonAction& action = kButtons.at(static_cast<std::size_t>(button));
  // The box's text is already CR LF between lines, as the link operations count them.
  const std::string text = Utf8Of(input);
  if (!action.decodes) {
    const std::string address = linkcoder::AddressToBytes(text, linkcoder::Charset::Cp936).data;
    return {Utf16Of(linkcoder::ResultText(linkcoder::EncodeLink(action.scheme, address))), {}};
  }
  const linkcoder::LinkDecodeResult result =
      linkcoder::DecodeLink(action.scheme, linkcoder::LinkToBytes(text, linkcoder::Charset::Cp936));
  if (result.status != linkcoder::LinkDecodeStatus::Decoded) {
    return {std::nullopt, Utf16Of(result.message)};
  }
  return {Utf16Of(linkcoder::ResultText(result.bytes)), {}};
}

int DecodeButtonFor(std::wstring_view input) {
  const linkcoder::LinkScheme* scheme =
      linkcoder::FindLinkScheme(linkcoder::LinkToBytes(Utf8Of(input), linkcoder::Charset::Cp936));
  // Schemes are compared by address, so the match depends on the library returning the same
  // objects the table refers to. A null result matches none and gives 0.
  for (std::size_t i = 0; i < 3; ++i) {
    if (&kButtons[i].scheme == scheme) return static_cast<int>(i);
  }
  return 0;
}

std::optional<std::wstring> StartingInput(const std::vector<std::wstring>& arguments) {
  if (arguments.empty()) return std::nullopt;
  if (arguments.size() > 1) {
    // An unquoted text with spaces arrives split: "a" and "b" become "a b" again.
    std::wstring joined = arguments.front();
    for (std::size_t i = 1; i < arguments.size(); ++i) joined += L' ' + arguments[i];
    return joined;
  }
  return Utf16Of(linkcoder::SpellLinkPrefix(Utf8Of(arguments.front())));
}
