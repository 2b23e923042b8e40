/*
 * Passes links straight through while PageNames does not make them wait, and otherwise keeps
 * copies until it says they are due.
 */
#include "VotedSink.h"

namespace linkcoder {

std::array<std::string_view*, 7> HeldLink::ViewsOf(ScannedLink& link) {
  return {&link.found,    &link.decoded.link, &link.decoded.address, &link.address,
          &link.fileName, &link.otherAddress, &link.otherFileName};
}

// Views are kept as offsets, since bytes_ may move as it grows or as held_ does: views of 5 and 3
// bytes become {0, 5} and {5, 3}.
HeldLink::HeldLink(const ScannedLink& link) : link_(link) {
  const std::array<std::string_view*, 7> views = ViewsOf(link_);
  for (std::size_t i = 0; i < views.size(); ++i) {
    places_[i] = {bytes_.size(), views[i]->size()};
    bytes_.append(*views[i]);
    *views[i] = {};
  }
}

ScannedLink HeldLink::View() const {
  ScannedLink link = link_;
  const std::array<std::string_view*, 7> views = ViewsOf(link);
  for (std::size_t i = 0; i < views.size(); ++i) {
    *views[i] = std::string_view(bytes_).substr(places_[i].first, places_[i].second);
  }
  return link;
}

void VotedSink::Take(const ScannedLink& link) {
  if (!names_.Add(link)) {
    sink_(link);
    return;
  }
  held_.emplace_back(link);
  if (names_.Due()) Release();
}

void VotedSink::Release() {
  const std::optional<Charset> page = names_.Release();
  for (const HeldLink& held : held_) {
    ScannedLink link = held.View();
    ShowOnPage(link, page);
    sink_(link);
  }
  // Each view handed out points into its HeldLink, so held_ is cleared only after the sink has
  // seen them all.
  held_.clear();
}

}  // namespace linkcoder
