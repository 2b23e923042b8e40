#include <gtest/gtest.h>
#include <linkcoder/ByteRuns.h>

#include <string>
#include <string_view>

#include "AtVectorLevel.h"
#include "GuardedRoom.h"
#include "LinkRun.h"

namespace linkcoder {
namespace {

using namespace std::string_literals;

// Classes of each kind the runs are found in: ranges and bytes, all but a few
// bytes (those above 0x7F among them), and a link's run.
constexpr ByteClass kLettersAndSigns = MakeByteClass({{'A', 'Z'}, {'a', 'z'}}, "+/=");
constexpr ByteClass kAllButEscapes = MakeByteClass({}, "&%\\-_", true);
constexpr ByteClass kAllButSeparatorStarts = MakeByteClass({}, ":%", true);

// Where a run of `byteClass` from `at` ends, a byte at a time.
std::size_t EndByByte(const ByteClass& byteClass, std::string_view text, std::size_t at) {
  while (at < text.size() && byteClass.table[static_cast<unsigned char>(text[at])] != 0) ++at;
  return at;
}

// A run of the class, and bytes outside it; some of those have a low and a
// high nibble that each stand in the class, only not together.
struct ClassCase {
  const char* name;
  std::size_t (*wideRunEnd)(std::string_view, std::size_t);
  const ByteClass& byteClass;
  char in;
  std::string outside;
};
const ClassCase kClassCases[] = {
    {"LettersAndSigns", WideRunEnd<kLettersAndSigns>, kLettersAndSigns, 'q', "@`[{0\x80\xFF\0"s},
    {"AllButEscapes", WideRunEnd<kAllButEscapes>, kAllButEscapes, '\xE5', "&%\\-_"},
    {"AllButSeparatorStarts", WideRunEnd<kAllButSeparatorStarts>, kAllButSeparatorStarts, 'z',
     ":%"},
    {"LinkRun", WideRunEnd<kRunBytes>, kRunBytes, 'Q', "\"<.:%&\n\x80 "},
};

TEST(NibbleTables, TellEveryByteOfAClassAsItsTableDoes) {
  for (const ClassCase& row : kClassCases) {
    const NibbleTables tables = NibbleTablesOf(row.byteClass);
    for (int byte = 0; byte < 256; ++byte) {
      const bool in = (tables.low[byte & 15] & tables.high[byte >> 4]) != 0;
      EXPECT_EQ(in, row.byteClass.table[byte] != 0) << row.name << ", byte " << byte;
    }
  }
}

class WideRuns : public AtVectorLevel {};
INSTANTIATE_TEST_SUITE_P(Levels, WideRuns, testing::ValuesIn(kVectorLevels), LevelName);

TEST_P(WideRuns, EndWhereTheFirstByteOutsideTheClassIs) {
  for (const ClassCase& row : kClassCases) {
    for (std::size_t size = 0; size <= 100; ++size) {
      const std::string run(size, row.in);
      for (const std::size_t at : {std::size_t{0}, std::size_t{1}, std::size_t{31}, size / 2}) {
        if (at > size) continue;
        EXPECT_EQ(row.wideRunEnd(run, at), size) << row.name << ", " << size << " from " << at;
        for (const char stray : row.outside) {
          for (std::size_t place = 0; place < size; ++place) {
            std::string text = run;
            text[place] = stray;
            EXPECT_EQ(row.wideRunEnd(text, at), EndByByte(row.byteClass, text, at))
                << row.name << ", " << size << " bytes from " << at << ", byte "
                << static_cast<int>(static_cast<unsigned char>(stray)) << " at " << place;
          }
        }
      }
    }
  }
}

TEST_P(WideRuns, ReadNoByteBeforeOrAfterTheText) {
  for (const std::size_t size : {31, 32, 33, 63, 64, 65, 100}) {
    const std::string run(size, 'Q');
    for (const GuardedRoom::Edge edge : {GuardedRoom::kAtStart, GuardedRoom::kAtEnd}) {
      const GuardedRoom room(run, edge);
      const std::string_view text(room.data(), size);
      for (const std::size_t at : {std::size_t{0}, std::size_t{5}, size - 1, size}) {
        EXPECT_EQ(WideRunEnd<kRunBytes>(text, at), size) << size << " from " << at;
      }
    }
  }
}

}  // namespace
}  // namespace linkcoder
