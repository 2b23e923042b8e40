// When the links of a page (a text, an input, a web page) wait for the vote
// of the page on the encoding of its names (PageVote), so that each is shown
// as the vote reads it, in order: a link waits from the first whose names the
// vote may still turn until the page ends, or until the page's confident names
// disagree (the vote then turns none), or until the links waiting come to
// kMostWaiting bytes, when the vote as it stands so far reads them and the
// links after them wait anew. So a page's links are held only as far as its
// vote needs, and never more than about kMostWaiting bytes of them.
#pragma once

#include <linkcoder/PageVote.h>
#include <linkcoder/ScannedLink.h>

#include <cstddef>
#include <optional>

namespace linkcoder {

// Of the links found: a typical page's are a few KiB.
inline constexpr std::size_t kMostWaiting = std::size_t{1} << 20;

class PageNames {
 public:
  // The page's next link, by how its names read alone and the length of the
  // link as found: true when it waits, behind links before it or for the
  // vote.
  bool Add(const NameReading& address, const NameReading& fileName, std::size_t length);
  bool Add(const ScannedLink& link) {
    return Add(link.addressReading, link.fileNameReading, link.found.size());
  }
  // Whether the links waiting go now (the last one added among them).
  bool Due() const;
  // The links waiting go: how the vote reads their names, the encoding that
  // the page's confident names agree on so far (ShowOnPage).
  std::optional<Charset> Release();

 private:
  // Whether the vote may still turn `name`.
  bool MayTurn(const NameReading& name) const;

  PageVote vote_;
  bool waiting_ = false;
  std::size_t waitingBytes_ = 0;
};

}  // namespace linkcoder
