#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "Translation.h"

namespace linkcoder::cli {
namespace {

// kSimplifiedChinese: po/zh_CN.po as msgfmt makes it, built into the program,
// since Windows has no gettext to find it beside the program.
#include "zh_CN_catalogue.inc"

// A catalogue in the form msgfmt writes: a header, then two tables of the
// messages (length, offset), the English ones sorted, each text ending in a
// zero byte. A plural's English is both forms, a zero byte between them.
class Catalogue {
 public:
  explicit Catalogue(const unsigned char* bytes) : bytes_(bytes) {}

  // The translation of `english`, nullptr when it has none.
  const char* Find(std::string_view english) const {
    std::uint32_t low = 0;
    std::uint32_t high = Word(2);
    while (low < high) {
      const std::uint32_t middle = low + (high - low) / 2;
      const std::string_view original = Text(Word(3), middle);
      if (original == english) {
        const std::string_view translation = Text(Word(4), middle);
        return translation.empty() ? nullptr : translation.data();
      }
      if (original < english) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    return nullptr;
  }

 private:
  // The header's words: 2 the number of messages, 3 and 4 where the tables are.
  std::uint32_t Word(std::size_t index) const { return At(4 * index); }
  std::uint32_t At(std::size_t offset) const {
    std::uint32_t word;
    std::memcpy(&word, bytes_ + offset, sizeof word);  // little-endian, as msgfmt here writes it
    return word;
  }
  std::string_view Text(std::uint32_t table, std::uint32_t index) const {
    const std::uint32_t length = At(table + 8 * index);
    const std::uint32_t offset = At(table + 8 * index + 4);
    return {reinterpret_cast<const char*>(bytes_ + offset), length};
  }

  const unsigned char* bytes_;
};

const Catalogue* active = nullptr;

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// As gettext reads the environment: the locale of messages (LC_ALL, then
// LC_MESSAGES, then LANG), C meaning English whatever LANGUAGE says (C.UTF-8
// does not); else
// LANGUAGE's first language; with none of them set, the user's language of
// Windows.
bool UserReadsSimplifiedChinese() {
  std::string locale = Variable("LC_ALL");
  if (locale.empty()) locale = Variable("LC_MESSAGES");
  if (locale.empty()) locale = Variable("LANG");
  if (locale == "C" || locale == "POSIX") return false;
  std::string language = Variable("LANGUAGE");
  language = language.substr(0, language.find(':'));
  if (language.empty()) language = locale;
  if (!language.empty()) return language.starts_with("zh_CN") || language.starts_with("zh_SG");
  const LANGID user = GetUserDefaultUILanguage();
  return user == MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED) ||
         user == MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SINGAPORE);
}

}  // namespace

void UseUserLanguage() {
  static const Catalogue simplifiedChinese(kSimplifiedChinese);
  if (UserReadsSimplifiedChinese()) active = &simplifiedChinese;
}

const char* Tr(const char* english) {
  const char* translation = active != nullptr ? active->Find(english) : nullptr;
  return translation != nullptr ? translation : english;
}

// Chinese has one form for every count: the first of the translation.
const char* TrPlural(const char* one, const char* many, unsigned long count) {
  const std::string key = std::string(one) + '\0' + many;
  const char* translation = active != nullptr ? active->Find(key) : nullptr;
  if (translation != nullptr) return translation;
  return count == 1 ? one : many;
}

}  // namespace linkcoder::cli
