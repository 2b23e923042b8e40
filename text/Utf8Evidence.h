// Whether bytes that are valid UTF-8 are meant as UTF-8. The code page 936
// bytes of many Chinese words are valid UTF-8 too (图片 reads as "ͼƬ", 系统
// as "ϵͳ"), so validity alone is no evidence.
#pragma once

#include <cstdint>
#include <string_view>

namespace linkcoder {

// What valid UTF-8 bytes say of being meant as UTF-8, and how plainly.
enum class Utf8Evidence : std::uint8_t {
  // A character that no name holds, and none of three or four bytes: code
  // page 936, plainly (no UTF-8 name of the word lists holds one).
  Against,
  // Nothing that a person reads as UTF-8: code page 936.
  None,
  // UTF-8, on evidence that code page 936 bytes give now and then too: a
  // word of one or two accented letters ("PS女" reads as "PSŮ"), a lone
  // character of three bytes ("鏈條" as "朗l").
  Weak,
  // UTF-8, on evidence that they seldom give: two characters of three or four
  // bytes or more, or a word that shows its script with three letters of two
  // bytes or more, or with two beside ASCII letters (Москва, Dvořák).
  Plain,
};

// For `bytes` that are valid UTF-8: true when a person would read them as
// UTF-8. No name holds an unassigned or private-use code point, a
// character of a block that names are not written in (Yi, Braille, Canadian
// syllabics, historic scripts; planes past the third, bar plane 14's tags after
// an emoji), a combining mark on a letter it does not compose with, or a Hangul
// syllable glued to a Chinese character: such bytes are code page 936. Else a
// character of three or four bytes (CJK, kana, hangul, most symbols) is strong
// evidence, but for a lone ideograph of planes 2 and 3, and for letters of
// the scripts of U+0800..U+1CFF and of Greek Extended and Hangul syllables
// outside KS X 1001, each before an ASCII letter or one of "@\^`{|}~", which
// two Chinese characters read as ("電網" as "늾W"); the letters of two bytes
// beside it must still make words of their scripts. Without one, a letter of
// two bytes is believable only in a word of its own script: an accented Latin
// letter in a word with ASCII letters whose case goes as a word's does (café,
// Łódź, not "èV2"), or joined by a hyphen to one (vis-à-vis); a word of at
// least three Greek, Cyrillic, Hebrew or Arabic letters (four Armenian) in
// one case or capitalised (Москва), or of two or more with a letter whose
// second byte is 0x80..0xA0, which code page 936 would read as a rare
// character, in any case (ГОСТу, АвтоВАЗ, Đá); a Cyrillic word not of mostly
// the letters other languages add; words of one script joined by hyphens,
// judged as one (т-во); a shorter word of such letters only beside a word
// that shows its script ("Café_à_Paris", "Война и мир"), a Greek one beside
// Latin too (hydrogène-η). Any other, a symbol or a letter out of its script
// (ĸ, ŉ, ſ, Ŀ, ŀ, Ĳ, ĳ, and µ after a letter), is none, but for × and °
// after a digit (1920×1080, 25°C), ² and ³ after a unit (100m², m³), ʳ ˢ ˡ
// after the lone capital of a word (Dʳ, Mʳˢ), and « » ¡ ¿ beside a word that
// shows its script or at the edge of a word of ASCII letters (¡Hola!; ¡ and ¿
// before two letters). A word is a run of letters, ASCII or of two bytes, and
// an apostrophe inside it (aujourd'hui, м'яч); a French elision (l', qu')
// shows Latin and is a word of its own.
// How plainly, as Utf8Evidence says.
Utf8Evidence WeighUtf8(std::string_view bytes);
inline bool LooksLikeUtf8(std::string_view bytes) { return WeighUtf8(bytes) >= Utf8Evidence::Weak; }

}  // namespace linkcoder
