// The character set of the user's locale, and the program's arguments: a
// terminal in zh_CN.GBK types and shows GBK, while the program's own text is
// UTF-8.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace linkcoder::cli {

class LocaleCharset {
 public:
  // The character set that the environment's locale names (LC_ALL, LC_CTYPE,
  // LANG), as nl_langinfo(CODESET) gives it after setlocale(LC_CTYPE, "").
  // Only the character type category is set (the language of messages is
  // UseUserLanguage's): numbers stay as the program expects them.
  static LocaleCharset FromEnvironment();

  // `codeset` as the system names it ("GBK", "UTF-8", "ANSI_X3.4-1968").
  // UTF-8, the C locale's ASCII and a set that the system cannot convert
  // pass text through as it is.
  explicit LocaleCharset(const std::string& codeset);
  ~LocaleCharset();
  LocaleCharset(LocaleCharset&&) noexcept;
  LocaleCharset& operator=(LocaleCharset&&) noexcept;

  bool PassesThrough() const { return conversions_ == nullptr; }

  // Text typed in the locale's set as UTF-8. A byte that does not read in the
  // set is kept as it is, so that nothing of what was typed is lost.
  std::string ToUtf8(std::string_view text);

  // UTF-8 text in the locale's set, a character that the set lacks as "?". A
  // byte that is not UTF-8 is kept as it is. Safe to call from several
  // threads at once: the lanes recode what their messages found.
  std::string FromUtf8(std::string_view text);

 private:
  struct Conversions;
  std::unique_ptr<Conversions> conversions_;
};

// The program's arguments (after its name) as UTF-8 text, for as long as this
// lives: `argv` read in the locale's set, or, where the system hands the
// arguments over as Unicode (Windows), those.
class Utf8Arguments {
 public:
  Utf8Arguments(LocaleCharset& charset, int argc, const char* const* argv);

  std::span<const char* const> View() const { return pointers_; }

 private:
  std::vector<std::string> texts_;
  std::vector<const char*> pointers_;
};

}  // namespace linkcoder::cli
