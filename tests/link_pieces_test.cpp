#include <gtest/gtest.h>
#include <linkcoder/link_schemes.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "CaseTables.h"

namespace linkcoder {
namespace {

std::string RandomBytes(std::mt19937& random, std::size_t size) {
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// `bytes`, read at offsets; `reads` counts the calls.
struct BytesSource {
  explicit BytesSource(std::string bytes) : bytes(std::move(bytes)) {}

  PieceSource Source() {
    return {bytes.size(), [this](std::uint64_t offset, char* into, std::size_t count) {
              ASSERT_LE(offset + count, bytes.size());
              bytes.copy(into, count, static_cast<std::size_t>(offset));
              ++reads;
            }};
  }

  std::string bytes;
  int reads = 0;
};

// Runs pieces as several lanes might: the work of each window's pieces in a
// shuffled order, each on a lane of its own, and only then their hands, in
// order; so a piece's result that is kept in its lane's room, not in its
// place in the window, is overwritten before it is handed on.
class ShufflingRunner final : public PieceRunner {
 public:
  std::size_t Lanes() const override { return 3; }
  std::size_t Window() const override { return 5; }

  void RunUnordered(std::size_t count, const Work& work) override {
    for (const std::size_t piece : Shuffled(0, count)) work(piece, piece % Lanes());
  }

  void RunInOrder(std::size_t count, const Work& work, const Hand& hand) override {
    for (std::size_t first = 0; first < count; first += Window()) {
      const std::size_t last = std::min(count, first + Window());
      for (const std::size_t piece : Shuffled(first, last)) work(piece, piece % Lanes());
      for (std::size_t piece = first; piece < last; ++piece) hand(piece);
    }
  }

 private:
  std::vector<std::size_t> Shuffled(std::size_t first, std::size_t last) {
    std::vector<std::size_t> pieces(last - first);
    std::iota(pieces.begin(), pieces.end(), first);
    std::shuffle(pieces.begin(), pieces.end(), random_);
    return pieces;
  }

  std::mt19937 random_{5};
};

struct Decoded {
  PiecesDecoded outcome;
  std::string address;
  int pieces = 0;
};

Decoded DecodeInPieces(const LinkScheme* scheme, PieceSource source, PieceRunner& runner,
                       PieceSizes sizes, PrefixCase prefixCase = PrefixCase::Exact) {
  Decoded decoded{};
  decoded.outcome = DecodeLinkInPieces(
      scheme, prefixCase, source, runner,
      [&decoded](std::string_view piece) {
        decoded.address.append(piece);
        ++decoded.pieces;
      },
      sizes);
  return decoded;
}

const PieceSizes kSmallPieces[] = {{4, 4}, {12, 12}, {64, 64}, {4096, 4096}};

TEST(LinkPieces, EncodeWritesTheLinkOfTheWholeAddressAtEveryPieceSize) {
  std::mt19937 random(3);
  OneByOne oneByOne;
  ShufflingRunner shuffling;
  for (const std::size_t size : {0, 1, 2, 3, 4, 11, 12, 13, 100, 5000, 100001}) {
    BytesSource address(RandomBytes(random, static_cast<std::size_t>(size)));
    for (const LinkScheme* scheme : LinkSchemes) {
      for (PieceRunner* runner : std::initializer_list<PieceRunner*>{&oneByOne, &shuffling}) {
        for (const PieceSizes sizes : kSmallPieces) {
          std::string link;
          EncodeLinkInPieces(
              *scheme, address.Source(), *runner,
              [&link](std::string_view piece) { link.append(piece); }, sizes);
          ASSERT_EQ(link, EncodeLink(*scheme, address.bytes))
              << scheme->name << " " << size << " " << sizes.least;
        }
      }
    }
  }
}

TEST(LinkPieces, DecodeGivesWhatTheWholeLinkGivesForEveryRowOfTheTables) {
  ShufflingRunner runner;
  std::vector<cases::DecodeCase> rows;
  for (const auto* table : {&cases::kDecodeCases, &cases::kWrapperCases, &cases::kAlphabetCases}) {
    for (const cases::DecodeCase& row : *table) rows.push_back(row);
  }
  for (const auto& [link, result] : cases::kFlashGetTagCases) {
    rows.push_back({FlashGet, link, result});
  }
  for (const cases::DecodeCase& row : rows) {
    for (const PieceSizes sizes : kSmallPieces) {
      BytesSource link(row.link);
      const Decoded decoded = DecodeInPieces(&row.scheme, link.Source(), runner, sizes);
      EXPECT_EQ(decoded.outcome.status, row.result.status) << row.link;
      EXPECT_EQ(decoded.address, row.result.bytes) << row.link;
      EXPECT_FALSE(decoded.outcome.changedWhileRead) << row.link;
    }
  }
}

TEST(LinkPieces, DecodeHandsOnABigAddressInPiecesThatAddUpToIt) {
  std::mt19937 random(11);
  ShufflingRunner runner;
  for (const std::size_t size :
       {std::size_t{3} << 20, (std::size_t{3} << 20) + 1, (std::size_t{3} << 20) + 2}) {
    const std::string address = RandomBytes(random, size);
    for (const LinkScheme* scheme : LinkSchemes) {
      BytesSource link(EncodeLink(*scheme, address));
      const Decoded decoded = DecodeInPieces(nullptr, link.Source(), runner, {});
      EXPECT_EQ(decoded.outcome.status, LinkDecodeStatus::Decoded) << scheme->name;
      EXPECT_EQ(decoded.outcome.scheme, scheme);
      EXPECT_GT(decoded.pieces, 2) << scheme->name;
      EXPECT_TRUE(decoded.address == address) << scheme->name << " " << size;
    }
  }
}

// Found bad anywhere: at its start, in its middle (checked side by side), at
// its end, or by its wrapper; nothing is handed on.
TEST(LinkPieces, DecodeHandsNothingOnWhenTheLinkFails) {
  struct Case {
    const char* name;
    const LinkScheme* scheme;
    std::string link;
    LinkDecodeStatus status;
  };
  const std::string groups(std::size_t{4} << 20, 'A');
  std::string middle = "qqdl://" + groups;
  middle[middle.size() / 2] = '!';
  const Case cases[] = {
      {"uneven", &QQXuanfeng, "qqdl://" + groups + "A", LinkDecodeStatus::BadPayload},
      {"other scheme", &Thunder, "qqdl://" + groups, LinkDecodeStatus::WrongScheme},
      {"no scheme", nullptr, "ftp://" + groups, LinkDecodeStatus::WrongScheme},
      {"bad middle", &QQXuanfeng, middle, LinkDecodeStatus::BadPayload},
      {"bad end", &QQXuanfeng, "qqdl://" + groups + "!!!!", LinkDecodeStatus::BadPayload},
      {"unwrapped", &Thunder, "thunder://" + groups, LinkDecodeStatus::WrongScheme},
  };
  ShufflingRunner runner;
  for (const Case& c : cases) {
    for (const PieceSizes sizes : {PieceSizes{4096, 4096}, PieceSizes{}}) {
      BytesSource link(c.link);
      const Decoded decoded = DecodeInPieces(c.scheme, link.Source(), runner, sizes);
      EXPECT_EQ(decoded.outcome.status, c.status) << c.name;
      EXPECT_EQ(decoded.pieces, 0) << c.name;
    }
  }
}

// The check pass reads the link as it was; once the first piece of the
// address is handed on, the file changes. What was handed on stays so, and
// the decode fails: at the piece that no longer decodes, or, where the
// change is still Base64 text, once the bytes do not add up.
TEST(LinkPieces, DecodeFailsWhenTheLinkChangesWhileItIsRead) {
  std::mt19937 random(17);
  const std::string address = RandomBytes(random, std::size_t{1} << 20);
  const std::string link = EncodeLink(Thunder, address);
  struct Case {
    const char* name;
    std::size_t at;  // where the change is
    std::string bytes;
    bool stopsThere;  // nothing is handed on from the piece of the change on
  };
  const Case cases[] = {
      {"a character outside Base64", link.size() / 2, "!", true},
      {"padding added in the middle", link.size() / 2, "==", false},
      {"the wrapper's last bytes", link.size() - 4, "AAA=", true},
      {"padding taken away", link.size() - 2, "AA", true},
  };
  for (const Case& c : cases) {
    std::string changed = link;
    changed.replace(c.at, c.bytes.size(), c.bytes);
    BytesSource source(link);
    OneByOne runner;
    std::string written;
    const PiecesDecoded outcome =
        DecodeLinkInPieces(&Thunder, PrefixCase::Exact, source.Source(), runner,
                           [&](std::string_view piece) {
                             written.append(piece);
                             source.bytes = changed;
                           },
                           {4096, 4096});
    EXPECT_EQ(outcome.status, LinkDecodeStatus::BadPayload) << c.name;
    EXPECT_TRUE(outcome.changedWhileRead) << c.name;
    EXPECT_FALSE(written.empty()) << c.name;
    if (c.stopsThere) {
      EXPECT_TRUE(address.starts_with(written)) << c.name;
      EXPECT_LT(written.size(), address.size()) << c.name;
    }
  }
}

}  // namespace
}  // namespace linkcoder
