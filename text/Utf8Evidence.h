// Whether bytes that are valid UTF-8 are meant as UTF-8. The code page 936
// bytes of many Chinese words are valid UTF-8 too (图片 reads as "ͼƬ", 系统
// as "ϵͳ"), so validity alone is no evidence.
#pragma once

#include <string_view>

namespace linkcoder {

// For `bytes` that are valid UTF-8: true when a person would read them as
// UTF-8. No name holds an unassigned or private-use code point, a
// character of a block that names are not written in (Yi, Braille, Canadian
// syllabics, historic scripts; planes past the third, bar plane 14's tags after
// an emoji), a combining mark on a letter it does not compose with, or a Hangul
// syllable glued to a Chinese character: such bytes are code page 936. Else a
// character of three or four bytes (CJK, kana, hangul, most symbols) is strong
// evidence, but for a lone ideograph of planes 2 and 3; the letters of two
// bytes beside it must still make words of their scripts. Without one, a
// letter of two bytes is believable only in a word of its own script: an
// accented Latin letter in a word with ASCII letters whose case goes as a
// word's does (café, Łódź, not "èV2"), or joined by a hyphen to one
// (vis-à-vis); a word of at least three Greek, Cyrillic, Hebrew or Arabic
// letters (four Armenian) in one case or capitalised (Москва), or of two or
// more with a letter whose second byte is 0x80..0xA0, which code page 936 would
// read as a rare character, in any case (ГОСТу, АвтоВАЗ, đá); a Cyrillic word
// not of mostly the letters other languages add; a shorter word of such
// letters only beside a word that shows its script ("Café_à_Paris", "Война и
// мир"). Any other, a symbol or a letter out of its script, is none, but for ×
// and ° after a digit (1920×1080, 25°C), ² and ³ after a unit (100m², m³), and
// « » ¡ ¿ beside a word that shows its script or at the edge of a word of
// ASCII letters (¡Hola!). A word is a run of letters, ASCII or of two bytes,
// and an apostrophe inside it (aujourd'hui, м'яч).
bool LooksLikeUtf8(std::string_view bytes);

}  // namespace linkcoder
