// Whether bytes that are valid UTF-8 are meant as UTF-8. The code page 936
// bytes of many Chinese words are valid UTF-8 too (图片 reads as "ͼƬ", 系统
// as "ϵͳ"), so validity alone is no evidence.
#pragma once

#include <string_view>

namespace linkcoder {

// For `bytes` that are valid UTF-8: true when a person would read them as
// UTF-8. A character of three or four bytes (CJK, kana, hangul, most symbols)
// is strong evidence, but for private use and the planes past the third
// (bar plane 14's tags after an emoji), which no name holds. A two-byte one is believable only as a
// letter in a word of its own script: an accented Latin letter in a word with ASCII letters (café,
// Łódź), or a word of at least three Greek, Cyrillic, Hebrew or Arabic letters (four Armenian) in
// one case or capitalised (Москва); a shorter word of such letters only beside a word that shows
// its script ("Café_à_Paris", "Война и мир"). Any other, a symbol or a letter out of its script, is
// none, but for × and ° after a digit (1920×1080, 25°C), and « » ¡ ¿ beside a word that shows its
// script or at the edge of a word of ASCII letters (¡Hola!). A word is a run of letters, ASCII or
// of two bytes.
bool LooksLikeUtf8(std::string_view bytes);

}  // namespace linkcoder
