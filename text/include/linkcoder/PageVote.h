// A page's vote on the encoding of its names. The links of one page (a web
// page, a file, a list) mostly share an encoding, and most names show theirs:
// the code page 936 bytes of a Chinese name are seldom valid UTF-8 at all, and
// most UTF-8 names hold a word of three letters beyond ASCII. So the names
// that the names rule cannot settle alone take the encoding that the page's
// confident names agree on:
// - a name valid in one encoding only is confident, and so is one that both
//   read where the rule has plain evidence (Utf8Evidence: a character that no
//   name holds, and none of three or four bytes, for code page 936; for UTF-8
//   two characters of three or four bytes, or a word that shows its script
//   with three letters of two bytes, or two beside ASCII letters). Code page
//   936 bytes of Chinese words give such evidence for UTF-8 for a few names
//   in 100,000, UTF-8 names never give it for code page 936;
// - the others that both read are undecided: a word of one or two accented
//   letters (PS女 reads as "PSŮ"), one of three or four bytes alone, a
//   word that needs company and has none (до);
// - if the confident names agree, each undecided name takes their encoding;
//   if they disagree (a page that mixes encodings), or there are none, every
//   name keeps its own reading. A confident name never changes.
// Only how a name is read changes, never the bytes of an address.
#pragma once

#include <linkcoder/CodePage.h>

#include <optional>

namespace linkcoder {

class PageVote {
 public:
  // A name of the page, as it reads alone (ReadingOf).
  void Add(const NameReading& name) {
    if (name.certainty == Certainty::Only || name.certainty == Certainty::Confident) {
      (name.charset == Charset::Utf8 ? utf8_ : cp936_) = true;
    }
  }
  // The names of another part of the page: the vote is the same however the
  // page is cut.
  void Add(const PageVote& part) {
    utf8_ = utf8_ || part.utf8_;
    cp936_ = cp936_ || part.cp936_;
  }

  // The encoding that the page's confident names agree on; none when there
  // are none or they disagree.
  std::optional<Charset> Encoding() const {
    if (utf8_ == cp936_) return std::nullopt;
    return utf8_ ? Charset::Utf8 : Charset::Cp936;
  }
  // Whether they disagree: then no name of the page turns, whatever follows.
  bool Split() const { return utf8_ && cp936_; }

 private:
  bool utf8_ = false;
  bool cp936_ = false;
};

// Whether a name that reads alone as `name` reads otherwise on a page whose
// confident names agree on `page`: an undecided name of the other reading.
inline bool TurnsOnPage(const NameReading& name, std::optional<Charset> page) {
  return name.certainty == Certainty::Undecided && page && *page != name.charset;
}

}  // namespace linkcoder
