// The command's own messages in the user's language: English, translated by
// the catalogue of the locale's language (Simplified Chinese under zh_CN).
// Translations come as UTF-8; the writer of standard error converts them once
// to the locale's character set, as it does every message.
#pragma once

namespace linkcoder::cli {

// Takes the language of messages from the environment (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG) and the catalogue from beside the program
// (../share/locale from its folder, where it is installed and in the build
// tree alike). Numbers stay as the program writes them.
void UseUserLanguage();

// The translation of `english`, or `english` itself.
[[gnu::format_arg(1)]] const char* Tr(const char* english);

// The translation of `one` or `many`, whichever `count` asks for.
[[gnu::format_arg(1), gnu::format_arg(2)]] const char* TrPlural(const char* one, const char* many,
                                                                unsigned long count);

// Marks `english` for the catalogue where it cannot be translated yet (in a
// table); Tr translates it where it is used.
constexpr const char* N_(const char* english) { return english; }

}  // namespace linkcoder::cli
