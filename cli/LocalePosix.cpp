/*
 * Recodes text between the locale's character set and UTF-8 through two iconv descriptors, which
 * exist only when the set needs converting. A null conversions_ means pass-through, and both
 * directions test for it first. Only FromUtf8 takes a lock, so ToUtf8 belongs to one thread at a
 * time.
 */
#include <langinfo.h>

#include <algorithm>
#include <clocale>
#include <mutex>
#include <stdexcept>

#include "Iconv.h"
#include "Locale.h"

namespace linkcoder::cli {
namespace {

// Converts all of `text`, keeping each byte where the conversion stops as it is.
std::string ConvertKeepingStrays(Iconv& iconv, std::string_view text) {
  std::string result;
  while (!text.empty()) {
    const std::size_t done = iconv.ConvertPrefix(text, result);
    // The byte where the conversion stopped is copied raw and skipped: if 2 of 5 bytes convert,
    // the third is copied and the loop goes on with the last 2. When all convert, the min below
    // keeps remove_prefix within the text.
    if (done < text.size()) result += text[done];
    text.remove_prefix(std::min(done + 1, text.size()));
  }
  return result;
}

}  // namespace

struct LocaleCharset::Conversions {
  explicit Conversions(const std::string& codeset)
      : toUtf8("UTF-8", codeset.c_str()), fromUtf8((codeset + "//TRANSLIT").c_str(), "UTF-8") {}

  Iconv toUtf8;
  Iconv fromUtf8;
  std::mutex fromUtf8Lock;  // a conversion descriptor keeps state: one caller at a time
};

LocaleCharset LocaleCharset::FromEnvironment() {
  // nl_langinfo reports the locale in force, which is "C" until this call takes up the
  // environment's.
  std::setlocale(LC_CTYPE, "");
  return LocaleCharset(nl_langinfo(CODESET));
}

LocaleCharset::LocaleCharset(const std::string& codeset) {
  if (codeset == "UTF-8" || codeset == "ANSI_X3.4-1968") return;
  try {
    conversions_ = std::make_unique<Conversions>(codeset);
  } catch (const std::runtime_error&) {
    // A set that cannot be converted is taken as it comes.
  }
}

LocaleCharset::~LocaleCharset() = default;
LocaleCharset::LocaleCharset(LocaleCharset&&) noexcept = default;
LocaleCharset& LocaleCharset::operator=(LocaleCharset&&) noexcept = default;

std::string LocaleCharset::ToUtf8(std::string_view text) {
  return PassesThrough() ? std::string(text) : ConvertKeepingStrays(conversions_->toUtf8, text);
}

std::string LocaleCharset::FromUtf8(std::string_view text) {
  if (PassesThrough()) return std::string(text);
  const std::lock_guard lock(conversions_->fromUtf8Lock);
  return ConvertKeepingStrays(conversions_->fromUtf8, text);
}

Utf8Arguments::Utf8Arguments(LocaleCharset& charset, int argc, const char* const* argv) {
  for (int index = 1; index < argc; ++index) texts_.push_back(charset.ToUtf8(argv[index]));
  // Pointers are taken only once texts_ is complete: growing the vector moves its strings, and the
  // characters of a short string move with it.
  for (const std::string& text : texts_) pointers_.push_back(text.c_str());
}

}  // namespace linkcoder::cli
