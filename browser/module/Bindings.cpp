// The library's face in JavaScript: what the extension and the offline page
// call. Bytes come and go as Uint8Array, text as JavaScript strings (UTF-8
// here); every rule stays in the library.
#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <linkcoder/AddressLine.h>
#include <linkcoder/CodePage.h>
#include <linkcoder/FileName.h>
#include <linkcoder/Form.h>
#include <linkcoder/ResultText.h>
#include <linkcoder/TextScan.h>
#include <linkcoder/link_schemes.h>

#include <string>
#include <string_view>

#include "PageLinks.h"

namespace linkcoder::browser {
namespace {

using emscripten::val;

val Bytes(std::string_view bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  // A copy: the view into the module's memory lasts only until it grows.
  return val(emscripten::typed_memory_view(bytes.size(), data)).call<val>("slice");
}

// What a decode gives: its status and message, and for an address its bytes,
// its text as the window's box shows it, the one line a downloader takes (as
// `scan` writes it) and the name of its file.
val Outcome(LinkDecodeStatus status, std::string_view message, const LinkScheme* scheme,
            std::string_view address) {
  val outcome = val::object();
  outcome.set("status", std::string(NameOf(status)));
  outcome.set("message", std::string(message));
  outcome.set("scheme", scheme != nullptr ? std::string(scheme->name) : std::string());
  if (status != LinkDecodeStatus::Decoded) return outcome;
  std::string room;
  outcome.set("bytes", Bytes(address));
  outcome.set("text", ResultText(address));
  outcome.set("address", std::string(PrintableAddress(address, room)));
  outcome.set("fileName", FileNameOf(address));
  AddressLineRoom lineRoom;
  const AddressLine line = AddressAsLine(address, std::nullopt, lineRoom);
  if (line.failure == LineFailure::None) outcome.set("addressLine", std::string(line.text));
  return outcome;
}

val Outcome(const LinkScheme* scheme, const LinkDecodeResult& result) {
  return Outcome(result.status, result.message, scheme, result.bytes);
}

val Outcome(const DecodedLink& decoded) {
  return Outcome(decoded.status, decoded.message, decoded.scheme, decoded.address);
}

const LinkScheme& SchemeNamed(const std::string& name) {
  const LinkScheme* scheme = LinkSchemeNamed(name);
  if (scheme == nullptr) throw std::invalid_argument("no link scheme is called " + name);
  return *scheme;
}

// A link as found in the wild, with its scheme if it is known.
val DecodeFound(const LinkScheme* scheme, std::string_view link) {
  LinkRoom room;
  return Outcome(DecodeLinkInto(scheme, link, LinkReading::Wild, room));
}

// `link`'s bytes decoded: with `scheme` ("thunder", "flashget", "qqdl")
// checked exactly, or with none ("") found from the link.
val DecodeLinkBytes(const std::string& scheme, const std::string& link) {
  if (scheme.empty()) return DecodeFound(nullptr, link);
  const LinkScheme& used = SchemeNamed(scheme);
  return Outcome(&used, DecodeLink(used, link));
}

std::string EncodeLinkBytes(const std::string& scheme, const std::string& address) {
  return EncodeLink(SchemeNamed(scheme), address);
}

// The window's six buttons as its form does them: `button` 0 to 5 for
// Button1 to Button6, pressed with `input` in the input box. What the output
// box then shows, and the message with its detail when there is one.
val PressButton(unsigned button, const std::u16string& input) {
  static form::Form form;
  if (button >= form::kLinkButtons.size()) {
    throw std::invalid_argument("no button " + std::to_string(button));
  }
  const form::Pressed pressed = form.Press(form::kLinkButtons[button], input);
  val shown = val::object();
  shown.set("output", pressed.output);
  if (pressed.message) {
    shown.set("message", pressed.message->text);
    shown.set("detail", pressed.message->detail);
  }
  return shown;
}

val AddressBytes(const std::string& text) {
  const Converted bytes = AddressToBytes(text, Charset::Cp936);
  val converted = val::object();
  converted.set("bytes", Bytes(bytes.data));
  converted.set("exact", bytes.exact);
  return converted;
}

val LinkBytes(const std::string& text) { return Bytes(LinkToBytes(text, Charset::Cp936)); }

val AddressText(const std::string& bytes) {
  const Converted text = BytesToText(bytes);
  val converted = val::object();
  converted.set("text", Bytes(text.data));
  converted.set("exact", text.exact);
  return converted;
}

val FileName(const std::string& address) { return Bytes(FileNameOf(address)); }

val Printable(const std::string& address) {
  std::string room;
  return Bytes(PrintableAddress(address, room));
}

// Every link in `text`, as `scan` finds and decodes it: where it is, what it
// carries, and whether a downloader follows it.
val ScanLinks(const std::string& text) {
  val links = val::array();
  const auto add = [&links](const ScannedLink& scanned) {
    val link = scanned.status == ScanStatus::TooLong ? val::object() : Outcome(scanned.decoded);
    if (scanned.status == ScanStatus::TooLong) link.set("status", std::string("tooLong"));
    link.set("link", std::string(scanned.decoded.link));  // as read
    link.set("found", std::string(scanned.found));        // as it stands in the text
    link.set("line", static_cast<double>(scanned.line));
    link.set("column", static_cast<double>(scanned.column));
    link.set("download", scanned.download != nullptr);
    // What was found and where, as `scan` says it after the message.
    if (scanned.status != ScanStatus::Decoded) {
      link.set("detail", DetailText(scanned.decoded.detail));
    }
    links.call<void>("push", link);
  };
  ScanText(text, add, {.encoding = TextEncoding::Bytes});
  return links;
}

std::string PageLinksOf(const std::string& texts, const std::string& index) {
  return PageLinks(texts, index);
}

std::string DownloadNameOf(const std::string& fileName) { return BrowserDownloadName(fileName); }

}  // namespace

EMSCRIPTEN_BINDINGS(linkcoder) {
  emscripten::function("decodeLink", &DecodeLinkBytes);
  emscripten::function("encodeLink", &EncodeLinkBytes);
  emscripten::function("pressButton", &PressButton);
  emscripten::function("addressBytes", &AddressBytes);
  emscripten::function("linkBytes", &LinkBytes);
  emscripten::function("addressText", &AddressText);
  emscripten::function("fileName", &FileName);
  emscripten::function("printableAddress", &Printable);
  emscripten::function("scanText", &ScanLinks);
  emscripten::function("pageLinks", &PageLinksOf);
  emscripten::function("downloadName", &DownloadNameOf);
}

}  // namespace linkcoder::browser
