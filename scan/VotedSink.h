// Hands a page's links on to a sink in order, each as the page's vote on the
// encoding of its names reads it, holding them as long as the vote needs
// (PageNames).
#pragma once

#include <linkcoder/PageNames.h>
#include <linkcoder/TextScan.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace linkcoder {

// A link kept past its sink's call: its views' bytes are its own.
class HeldLink {
 public:
  explicit HeldLink(const ScannedLink& link);
  // The link, its views into this, valid while this lives unchanged.
  ScannedLink View() const;

 private:
  static std::array<std::string_view*, 7> ViewsOf(ScannedLink& link);

  ScannedLink link_;
  std::string bytes_;
  std::array<std::pair<std::size_t, std::size_t>, 7> places_{};  // of each view in bytes_
};

class VotedSink {
 public:
  explicit VotedSink(ScanSink sink) : sink_(std::move(sink)) {}

  void Take(const ScannedLink& link);
  // The page ends: what is held goes.
  void Finish() { Release(); }

 private:
  void Release();

  ScanSink sink_;
  PageNames names_;
  std::vector<HeldLink> held_;
};

}  // namespace linkcoder
