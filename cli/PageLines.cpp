/*
 * Writes a page's lines in arrival order, holding back those whose reading waits for the vote.
 * Take offers each entry to names_ and either writes it at once or queues it; Finish releases the
 * vote and writes the queue through Write.
 */
#include "PageLines.h"

#include <utility>

namespace linkcoder::cli {

void PageLines::Result(std::string_view text, const LineVote& vote) {
  Take({false, std::string(text), std::string(vote.other), vote.reading}, vote.length);
}

void PageLines::Take(Held held, std::size_t length) {
  // A line has one name to read: its address.
  if (!names_.Add(held.reading, {Charset::Utf8, Certainty::Alike}, length)) {
    Write(held, std::nullopt);
    return;
  }
  held_.push_back(std::move(held));
  if (names_.Due()) Finish();
}

void PageLines::Finish() {
  const std::optional<Charset> page = names_.Release();
  for (const Held& held : held_) Write(held, page);
  held_.clear();
}

void PageLines::Write(const Held& held, std::optional<Charset> page) {
  if (held.message) {
    // A message goes out as it stands, with no newline added, unlike a result.
    errors_.WriteBytes(held.text);
    return;
  }
  // An empty other keeps text, whatever the page decided.
  out_.WriteBytes(TurnsOnPage(held.reading, page) && !held.other.empty() ? held.other : held.text);
  out_.WriteBytes("\n");
}

void PageChunkSink::WriteTo(LineSink& page) const {
  for (const Entry& entry : entries_) {
    switch (entry.kind) {
      case Kind::Result:
        page.Result(entry.text);
        break;
      case Kind::Voted:
        page.Result(entry.text, {entry.reading, entry.other, entry.length});
        break;
      case Kind::Message:
        page.Message(entry.text);
        break;
    }
  }
}

}  // namespace linkcoder::cli
