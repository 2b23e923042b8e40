#include <windows.h>
// These build on windows.h.
#include <linkcoder/Utf16.h>
#include <shellapi.h>

#include <memory>
#include <string>

#include "Locale.h"

namespace linkcoder::cli {

struct LocaleCharset::Conversions {};

// Windows hands the arguments over in UTF-16 (Utf8Arguments) and a console
// takes UTF-16 (WriteSome): no character set stands between the program and
// the user, and files and pipes carry the bytes as Linux writes them. Every
// set passes text through.
LocaleCharset LocaleCharset::FromEnvironment() { return LocaleCharset("UTF-8"); }

LocaleCharset::LocaleCharset(const std::string&) {}

LocaleCharset::~LocaleCharset() = default;
LocaleCharset::LocaleCharset(LocaleCharset&&) noexcept = default;
LocaleCharset& LocaleCharset::operator=(LocaleCharset&&) noexcept = default;

std::string LocaleCharset::ToUtf8(std::string_view text) { return std::string(text); }

std::string LocaleCharset::FromUtf8(std::string_view text) { return std::string(text); }

// The arguments as the system has them, in UTF-16; `argv` holds them in the
// ANSI code page, which loses what it lacks.
Utf8Arguments::Utf8Arguments(LocaleCharset&, int, const char* const*) {
  int count = 0;
  const std::unique_ptr<LPWSTR, decltype(&LocalFree)> arguments(
      CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
  for (int index = 1; arguments != nullptr && index < count; ++index) {
    const std::wstring_view argument = arguments.get()[index];
    texts_.push_back(Utf16ToUtf8(std::u16string(argument.begin(), argument.end())));
  }
  for (const std::string& text : texts_) pointers_.push_back(text.c_str());
}

}  // namespace linkcoder::cli
