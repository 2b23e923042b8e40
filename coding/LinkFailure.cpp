#include <linkcoder/Invisibles.h>
#include <linkcoder/LinkFailure.h>
#include <linkcoder/LinkScheme.h>
#include <linkcoder/Utf8Sequence.h>

#include <array>
#include <cstdio>

namespace linkcoder {
namespace {

// Marks an English wording for linkcoder-cli's catalogue (po/extract.sh).
constexpr const char* N_(const char* english) { return english; }

enum Wording : std::size_t {
  kForeignCharacter,
  kUnevenLength,
  kOneOverGroups,
  kMissingWrapper,
  kThunderLink,
  kFlashGetLink,
  kQQXuanfengLink,
  kCutByCharacter,
  kCutByEllipsis,
  kCutByLineBreak,
  kTooLong,
  kSpace,
  kTab,
  kLineBreak,
  kPageFailure,
  kPageFailureWithDetail,
  kWordings
};

constexpr std::array<FailureWording, kWordings> kTable = {{
    // TRANSLATORS: the character's place in the link, from 1, and the character.
    {N_("character %zu, %s, is not Base64"), "第 %zu 个字符 %s 不属于 Base64"},
    // TRANSLATORS: the payload is what follows the link's prefix.
    {N_("the payload has %zu characters, not a multiple of 4"),
     "链接内容有 %zu 个字符，不是 4 的倍数"},
    {N_("the payload has %zu characters, one more than whole groups of 4: one is missing or extra"),
     "链接内容有 %zu 个字符，比 4 的倍数多一个：少了或多了字符"},
    // TRANSLATORS: the markers around the address, "AA…ZZ" or "[FLASHGET]…[FLASHGET]".
    {N_("the decoded bytes lack the markers %s"), "解码后缺少标记 %s"},
    {N_("this is a Thunder link"), "这是 迅雷 链接"},
    {N_("this is a FlashGet link"), "这是 快车 链接"},
    {N_("this is a QQ Xuanfeng link"), "这是 QQ旋风 链接"},
    // TRANSLATORS: a place in the link, from 1, and what stands there.
    {N_("the link is cut at character %zu by %s"), "链接在第 %zu 个字符处被 %s 截断"},
    {N_("the link is cut short at character %zu by %s"), "链接从第 %zu 个字符起被 %s 省略"},
    {N_("the link is cut by a line break at character %zu"), "链接在第 %zu 个字符处被换行截断"},
    {N_("the link is longer than 1 MiB, which no real link is"),
     "链接超过 1 MiB，真实的链接没有这么长"},
    // TRANSLATORS: a character that does not show, named in a message.
    {N_("a space"), "空格"},
    {N_("a tab"), "制表符"},
    {N_("a line break"), "换行符"},
    // TRANSLATORS: the title of a link on a web page; the user typed nothing.
    {N_("this link cannot be decoded"), "此链接无法解密"},
    {N_("this link cannot be decoded: %s"), "此链接无法解密：%s"},
}};

// The wording of the link of each scheme, in the scheme table's order.
constexpr std::array<Wording, 3> kSchemeLinks = {kThunderLink, kFlashGetLink, kQQXuanfengLink};
static_assert(kSchemeLinks.size() == LinkSchemes.size());

const char* Chinese(const char* english) {
  for (const FailureWording& wording : kTable) {
    if (std::string_view(wording.english) == english) return wording.chinese;
  }
  return english;
}

// `wording` with its "%zu" and "%s" filled in order; "%%" is "%". Done here,
// not by printf, so that no translation can make it read what is not there:
// a placeholder it lacks is left out, one it adds stays as it stands.
class Filled {
 public:
  explicit Filled(std::string_view wording) : rest_(wording) {}

  Filled& Number(std::size_t number) {
    std::array<char, 24> digits{};
    const int length = std::snprintf(digits.data(), digits.size(), "%zu", number);
    return Next("%zu", std::string_view(digits.data(), static_cast<std::size_t>(length)));
  }
  Filled& Text(std::string_view text) { return Next("%s", text); }

  std::string Done() {
    Next({}, {});
    return std::move(text_);
  }

 private:
  // Copies the wording up to `placeholder` and puts `value` in its place; an
  // empty `placeholder`: copies the rest.
  Filled& Next(std::string_view placeholder, std::string_view value) {
    while (!rest_.empty()) {
      const std::size_t percent = rest_.find('%');
      text_.append(rest_.substr(0, percent));
      if (percent == std::string_view::npos) break;
      rest_.remove_prefix(percent);
      if (!placeholder.empty() && rest_.starts_with(placeholder)) {
        rest_.remove_prefix(placeholder.size());
        text_.append(value);
        return *this;
      }
      text_.push_back('%');
      rest_.remove_prefix(rest_.starts_with("%%") ? 2 : 1);
    }
    rest_ = {};
    return *this;
  }

  std::string_view rest_;
  std::string text_;
};

// "U+200B" for a code point.
std::string CodePointName(char32_t point) {
  std::array<char, 16> name{};
  const int length =
      std::snprintf(name.data(), name.size(), "U+%04X", static_cast<unsigned>(point));
  return {name.data(), static_cast<std::size_t>(length)};
}

// Whether `point` shows as a mark of its own: no control, no space, nothing invisible.
bool IsVisible(char32_t point) {
  const bool space = point == 0xA0 || point == 0x1680 || (point >= 0x2000 && point <= 0x200A) ||
                     point == 0x2028 || point == 0x2029 || point == 0x202F || point == 0x205F ||
                     point == 0x3000;
  return point > 0x20 && point != 0x7F && !(point >= 0x80 && point < 0xA0) && !space &&
         !IsInvisible(point);
}

// What was found, as a message can show it: in quotes when it shows,
// else by name or as its code point (a byte that is no UTF-8 as 0xNN).
std::string Shown(std::string_view found, Translator translate) {
  if (found == " ") return translate(kTable[kSpace].english);
  if (found == "\t") return translate(kTable[kTab].english);
  if (found == "\r" || found == "\n" || found == "\r\n")
    return translate(kTable[kLineBreak].english);
  const std::size_t length = found.empty() ? 0 : Utf8SequenceLength(found, 0);
  if (length == 0 && !found.empty()) {
    std::array<char, 8> name{};
    const int size = std::snprintf(name.data(), name.size(), "0x%02X",
                                   static_cast<unsigned>(static_cast<unsigned char>(found[0])));
    return {name.data(), static_cast<std::size_t>(size)};
  }
  if (length == found.size() && !IsVisible(CodePointOf(found, length))) {
    return CodePointName(CodePointOf(found, length));
  }
  return "“" + std::string(found) + "”";
}

std::string WrapperOf(const LinkScheme& scheme) {
  return std::string(scheme.wrapperHead) + "…" + std::string(scheme.wrapperTail);
}

Wording LinkWordingOf(const LinkScheme* scheme) {
  for (std::size_t index = 0; index < LinkSchemes.size(); ++index) {
    if (LinkSchemes[index] == scheme) return kSchemeLinks[index];
  }
  return kWordings;
}

}  // namespace

std::string_view NameOf(FailureDetail::Kind kind) {
  using Kind = FailureDetail::Kind;
  switch (kind) {
    case Kind::None:
      return "none";
    case Kind::ForeignCharacter:
      return "foreignCharacter";
    case Kind::UnevenLength:
      return "unevenLength";
    case Kind::OneOverGroups:
      return "oneOverGroups";
    case Kind::MissingWrapper:
      return "missingWrapper";
    case Kind::OtherScheme:
      return "otherScheme";
    case Kind::CutByCharacter:
      return "cutByCharacter";
    case Kind::CutByEllipsis:
      return "cutByEllipsis";
    case Kind::CutByLineBreak:
      return "cutByLineBreak";
    case Kind::TooLong:
      break;
  }
  return "tooLong";
}

std::span<const FailureWording> FailureWordings() { return kTable; }

std::string DetailText(const FailureDetail& detail) { return DetailText(detail, Chinese); }

std::string DetailText(const FailureDetail& detail, Translator translate) {
  using Kind = FailureDetail::Kind;
  const auto wording = [&](Wording which) { return Filled(translate(kTable[which].english)); };
  switch (detail.kind) {
    case Kind::None:
      return {};
    case Kind::ForeignCharacter:
      return wording(kForeignCharacter)
          .Number(detail.place)
          .Text(Shown(detail.found, translate))
          .Done();
    case Kind::UnevenLength:
      return wording(kUnevenLength).Number(detail.length).Done();
    case Kind::OneOverGroups:
      return wording(kOneOverGroups).Number(detail.length).Done();
    case Kind::MissingWrapper:
      if (detail.scheme == nullptr) return {};
      return wording(kMissingWrapper).Text(WrapperOf(*detail.scheme)).Done();
    case Kind::OtherScheme: {
      const Wording link = LinkWordingOf(detail.scheme);
      return link == kWordings ? std::string() : wording(link).Done();
    }
    case Kind::CutByCharacter:
      return wording(kCutByCharacter)
          .Number(detail.place)
          .Text(Shown(detail.found, translate))
          .Done();
    case Kind::CutByEllipsis:
      return wording(kCutByEllipsis)
          .Number(detail.place)
          .Text(Shown(detail.found, translate))
          .Done();
    case Kind::CutByLineBreak:
      return wording(kCutByLineBreak).Number(detail.place).Done();
    case Kind::TooLong:
      break;
  }
  return wording(kTooLong).Done();
}

std::string PageFailureText(const FailureDetail& detail) {
  const std::string text = DetailText(detail);
  if (text.empty()) return kTable[kPageFailure].chinese;
  return Filled(kTable[kPageFailureWithDetail].chinese).Text(text).Done();
}

}  // namespace linkcoder
