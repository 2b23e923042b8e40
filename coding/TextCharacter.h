// One character of the text around a link, read without knowing the text's
// encoding: what the cut-link rule needs to know of it.
#pragma once

#include <linkcoder/LinkFinder.h>

#include <cstddef>
#include <string_view>

namespace linkcoder {

struct TextCharacter {
  enum class Class {
    Ascii,
    Invisible,  // IsInvisible
    Ellipsis,   // "…"
    Ending,     // CJK punctuation (U+3000..U+303F) and full-width forms (U+FF01..U+FF65)
    Other,
  };
  Class kind;
  std::size_t length;  // 0: `text` may yet be cut short of it
};

// The class of a code point.
TextCharacter::Class ClassOf(char32_t point);

// The character `text` starts with (`text` not empty); `final`: no more text comes.
TextCharacter CharacterAt(std::string_view text, bool final, CharacterReading reading);

// How many characters `text` holds, read as UTF-8, each byte that is none
// counting one: as a person counts the characters of a link.
std::size_t CharacterCount(std::string_view text);

// The place, from 1, of the character of `text` that holds its byte `at`
// (`at` its size: the place after its last).
std::size_t PlaceOf(std::string_view text, std::size_t at);

}  // namespace linkcoder
