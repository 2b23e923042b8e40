#include <gtest/gtest.h>
#include <linkcoder/CoderMIME.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "AtVectorLevel.h"
#include "Coder3to4Simd.h"
#include "GuardedRoom.h"

namespace linkcoder {
namespace {

using namespace std::string_literals;

std::string Encode(std::string_view bytes) { return TEncoder::EncodeText<TEncoderMIME>(bytes); }
std::string Decode(std::string_view text) { return TDecoder::DecodeText<TDecoderMIME>(text); }

const auto kEveryLevel = testing::ValuesIn(kVectorLevels);

class Base64Coding : public AtVectorLevel {};
class Base64Decoding : public AtVectorLevel {};
INSTANTIATE_TEST_SUITE_P(Levels, Base64Coding, kEveryLevel, LevelName);
INSTANTIATE_TEST_SUITE_P(Levels, Base64Decoding, kEveryLevel, LevelName);

struct CodingCase {
  std::string bytes;
  std::string text;
};

// Standard Base64 both ways: RFC 4648 vectors and bytes at the ends of the range.
const CodingCase kStandardCases[] = {
    {"", ""},
    {"a", "YQ=="},
    {"ab", "YWI="},
    {"abc", "YWJj"},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
    {"\0"s, "AA=="},
    {"\0\0\0"s, "AAAA"},
    {"\xFF\xFE\xFD", "//79"},
    {"\xFB\xEF\xBE", "++++"},
};

TEST_P(Base64Coding, EncodesStandardVectors) {
  for (const CodingCase& c : kStandardCases) EXPECT_EQ(Encode(c.bytes), c.text) << c.text;
}

TEST_P(Base64Coding, DecodesStandardVectors) {
  for (const CodingCase& c : kStandardCases) EXPECT_EQ(Decode(c.text), c.bytes) << c.text;
}

std::string BytesFrom(int first, int step, int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes.push_back(static_cast<char>(first + step * i));
  return bytes;
}

// Long enough for the sixteen-character steps of the encoder and their tail.
TEST_P(Base64Coding, CodesLongRunsAsTheStandardSays) {
  const std::string ascending = BytesFrom(0, 1, 256);
  const std::string text =
      "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+P0BBQkNE"
      "RUZHSElKS0xNTk9QUVJTVFVWV1hZWltcXV5fYGFiY2RlZmdoaWprbG1ub3BxcnN0dXZ3eHl6e3x9fn+AgYKDhIWGh4iJ"
      "iouMjY6PkJGSk5SVlpeYmZqbnJ2en6ChoqOkpaanqKmqq6ytrq+wsbKztLW2t7i5uru8vb6/wMHCw8TFxsfIycrLzM3O"
      "z9DR0tPU1dbX2Nna29zd3t/g4eLj5OXm5+jp6uvs7e7v8PHy8/T19vf4+fr7/P3+/w==";
  EXPECT_EQ(Encode(ascending), text);
  EXPECT_EQ(Decode(text), ascending);
  TEncoderMIME urlSafe;
  urlSafe.SetCodingTable("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_");
  EXPECT_EQ(urlSafe.Encode(BytesFrom(255, -1, 60), TEncoder::kWholeSource),
            "__79_Pv6-fj39vX08_Lx8O_u7ezr6uno5-bl5OPi4eDf3t3c29rZ2NfW1dTT0tHQz87NzMvKycjHxsXE");
}

TEST_P(Base64Coding, RoundTripsEveryByteValueAtEveryOffset) {
  for (int value = 0; value < 256; ++value) {
    for (std::size_t offset = 0; offset < 3; ++offset) {
      for (std::size_t length = offset + 1; length <= offset + 3; ++length) {
        std::string bytes(length, 'x');
        bytes[offset] = static_cast<char>(value);
        const std::string text = Encode(bytes);
        ASSERT_EQ(text.size(), 4 * ((length + 2) / 3));
        ASSERT_EQ(Decode(text), bytes) << "value " << value << " offset " << offset;
      }
    }
  }
}

// The decoder never skips a character: whatever is outside the alphabet is
// the value 255, OR-ed into its group, and only padding in the third or
// fourth place shortens a group.
const CodingCase kLenientCases[] = {
    {"\x61\x7F\xC9", "YW J"},
    {"aab", "YQ==YWI="},
    {"a", "YQ=x"},
    {"\xFC\x00\x00"s, "=AAA"},
    {"\x0F\xF0\x00"s, "A=AA"},
    {"\0"s, "AA=A"},
    {"\0\0"s, "AAA="},
    {"\xFE\xDA\x2B", "&tor"},
    {"\x9D\xAB\xDE", "nave"},
    {"\xFF\xFF\xFF", "\r\n\r\n"},
    {"\xFC\x00\x00"s,
     "\x80"
     "AAA"},
    {"\xFC\x00\x00"s, "\0AAA"s},
    {"\xFC\x00\x00"s,
     "\xE4"
     "AAA"},
    {"\xFF\xFF\xFF", "    "},
    {"\x0F\xFF", "A= ="},
};

TEST_P(Base64Decoding, ReadsEveryCharacterAndPaddingByPosition) {
  for (const CodingCase& c : kLenientCases) {
    EXPECT_EQ(Decode(c.text), c.bytes) << testing::PrintToString(c.text);
  }
}

TEST_P(Base64Decoding, EveryCodeOutsideTheAlphabetIsTheValue255) {
  const std::string outside = Decode("AAA\xFF");  // 00 00 FF
  ASSERT_EQ(outside, "\0\0\xFF"s);
  for (int code = 0; code < 256; ++code) {
    const char c = static_cast<char>(code);
    if (Base64Alphabet.find(c) != std::string_view::npos || c == '=') continue;
    EXPECT_EQ(Decode("AAA"s + c), outside) << "code " << code;
  }
}

TEST_P(Base64Decoding, RefusesTextWhoseLengthIsNoMultipleOfFour) {
  for (const std::string_view text : {"A", "YWJ", "YW Jj", "YWJjY", "YWJj\n", "=="}) {
    const TDecoderMIME decoder;
    std::string destination = "kept";
    try {
      decoder.DecodeToStream(text, destination);
      ADD_FAILURE() << "decoded " << text;
    } catch (const ECoderError& error) {
      EXPECT_STREQ(error.what(), "Uneven size in DecodeToStream.");
    }
    EXPECT_EQ(destination, "kept") << text;
  }
}

TEST_P(Base64Decoding, DecodeIntoGivesTheBytesDecodeToStreamAppends) {
  const TDecoderMIME decoder;
  using Cases = std::span<const CodingCase>;
  for (const Cases cases : {Cases(kStandardCases), Cases(kLenientCases)}) {
    for (const CodingCase& c : cases) {
      std::string room(TDecoder4to3::DecodedLength(c.text.size()) + TDecoder4to3::kDecodeOverrun,
                       '\0');
      const std::size_t decoded = decoder.DecodeInto(c.text, room.data());
      EXPECT_EQ(room.substr(0, decoded), c.bytes) << testing::PrintToString(c.text);
    }
  }
}

TEST_P(Base64Decoding, DecodeIntoRefusesUnevenTextBeforeWriting) {
  const TDecoderMIME decoder;
  std::string room(16, 'k');
  try {
    (void)decoder.DecodeInto("YWJjY", room.data());
    ADD_FAILURE() << "decoded uneven text";
  } catch (const ECoderError& error) {
    EXPECT_STREQ(error.what(), "Uneven size in DecodeToStream.");
  }
  EXPECT_EQ(room, std::string(16, 'k'));
}

TEST_P(Base64Decoding, AppendsToWhatTheDestinationHolds) {
  const TDecoderMIME decoder;
  std::string destination = "ab";
  decoder.DecodeToStream("Yw==", destination);
  EXPECT_EQ(destination, "abc");
}

std::string RandomBytes(std::mt19937& random, std::size_t size) {
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// Some 13,000 characters, padded groups among them: a long text is decoded a
// piece at a time into the string.
TEST_P(Base64Decoding, AppendsLongTextAsDecodeIntoWritesIt) {
  std::mt19937 random(15);
  std::string text = Encode(RandomBytes(random, 10000));
  for (std::size_t at = 3; at < text.size(); at += 997 * 4) text[at] = '=';
  const TDecoderMIME decoder;
  std::string room(TDecoder4to3::DecodedLength(text.size()) + TDecoder4to3::kDecodeOverrun, '\0');
  room.resize(decoder.DecodeInto(text, room.data()));
  std::string destination = "ab";
  decoder.DecodeToStream(text, destination);
  EXPECT_EQ(destination, "ab" + room);
  EXPECT_EQ(room.size(), 10000 - 4);  // four groups with "=" fourth give two bytes
}

TEST(Base64Encoding, CountLimitsTheBytesReadAndMustBeAMultipleOfThree) {
  const TEncoderMIME encoder;
  EXPECT_EQ(encoder.Encode("abcdef", 3), "YWJj");
  EXPECT_EQ(encoder.Encode("abcd", 6), "YWJjZA==");
  EXPECT_EQ(encoder.Encode("abc", 0), "");
  EXPECT_EQ(encoder.Encode("abcd", TEncoder::kWholeSource), "YWJjZA==");
  for (const std::size_t count : {1, 2, 4, 5, 7}) {
    try {
      (void)encoder.Encode("abcdefgh", count);
      ADD_FAILURE() << "encoded with count " << count;
    } catch (const ECoderError& error) {
      EXPECT_STREQ(error.what(), "Uneven size in Encode.");
    }
  }
}

TEST(Base64Settings, MimeCodersStartWithTheMimeAlphabetAndPadding) {
  const TEncoderMIME encoder;
  EXPECT_EQ(encoder.CodingTable(),
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
  EXPECT_EQ(encoder.FillChar(), '=');
  const TDecoderMIME decoder;
  EXPECT_EQ(decoder.DecodeTable(), DecodeTable);
  EXPECT_EQ(decoder.FillChar(), '=');
}

TEST(Base64Settings, DecodeTableMapsTheAlphabetAndMarksEverythingElse) {
  int marked = 0;
  for (int code = 1; code <= 127; ++code) {
    const std::size_t value = Base64Alphabet.find(static_cast<char>(code));
    const std::uint8_t entry = DecodeTable[static_cast<std::size_t>(code - 1)];
    if (value == std::string_view::npos) {
      EXPECT_EQ(entry, 255) << "code " << code;
      ++marked;
    } else {
      EXPECT_EQ(entry, value) << "code " << code;
    }
  }
  EXPECT_EQ(marked, 63);
}

TEST(Base64Settings, EncoderFollowsItsCodingTableAndFillChar) {
  TEncoderMIME encoder;
  encoder.SetFillChar('*');
  EXPECT_EQ(encoder.Encode("a", TEncoder::kWholeSource), "YQ**");
  encoder.SetCodingTable("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_");
  EXPECT_EQ(encoder.Encode("\xFB\xEF\xBE\xFF", TEncoder::kWholeSource), "----_w**");
  EXPECT_THROW(encoder.SetCodingTable("ABC"), ECoderError);
}

TEST(Base64Settings, DecoderFollowsItsFillChar) {
  TDecoderMIME decoder;
  decoder.SetFillChar('*');
  std::string bytes;
  decoder.DecodeToStream("YQ**YQ==", bytes);
  EXPECT_EQ(bytes, "a\x61\x3F\xFF");  // "=" is now an ordinary 255
}

// How far each level's own loops get shows that a cap picks them again: 15
// bytes are too few for SSSE3 and AVX2; in 48 characters with "!" at 20,
// SSSE3 decodes a block of 16, AVX2 no block of 32, VBMI the five groups.
struct LoopReach {
  VectorLevel level;
  std::size_t encodedOf15;
  std::size_t decodedOf48;
};
const LoopReach kLoopReaches[] = {
    {VectorLevel::Scalar, 0, 0},
    {VectorLevel::Ssse3, 0, 16},
    {VectorLevel::Avx2, 0, 0},
    {VectorLevel::Avx512Vbmi, 15, 20},
};

TEST_P(Base64Coding, CapPicksTheLoopsOfItsLevel) {
  const LoopReach& reach = kLoopReaches[static_cast<int>(GetParam())];
  ASSERT_EQ(reach.level, GetParam());
  const std::string bytes = BytesFrom(1, 7, 15);
  std::string text = Encode(BytesFrom(3, 5, 36));
  text[20] = '!';
  std::string room(64, '\0');
  EXPECT_EQ(EncodeGroupsSimd(bytes.data(), bytes.size(), Base64Alphabet.data(), true, room.data()),
            reach.encodedOf15);
  EXPECT_EQ(DecodeAlphabetGroupsSimd(text.data(), text.size(), room.data()), reach.decodedOf48);
}

// The vector loops read ahead of a block (AVX2 encode from 4 bytes before
// it) and store whole registers: at either edge of a page, no loop reads
// outside the source or writes outside the room the header promises.
TEST_P(Base64Coding, ReadsAndWritesOnlyInsideItsBuffers) {
  std::mt19937 random(14);
  const TEncoderMIME encoder;
  const TDecoderMIME decoder;
  std::vector<std::size_t> lengths(101);
  std::iota(lengths.begin(), lengths.end(), 0);
  lengths.insert(lengths.end(), {191, 192, 193, 300, 301, 302});  // steps of four VBMI blocks
  for (const std::size_t length : lengths) {
    const std::string bytes = RandomBytes(random, length);
    const std::string text = Encode(bytes);
    for (const GuardedRoom::Edge edge : {GuardedRoom::kAtStart, GuardedRoom::kAtEnd}) {
      const GuardedRoom source(bytes, edge);
      const GuardedRoom textRoom(TEncoder3to4::EncodedLength(length), edge);
      ASSERT_EQ(
          encoder.EncodeInto({source.data(), length}, TEncoder::kWholeSource, textRoom.data()),
          text.size());
      ASSERT_EQ(std::string_view(textRoom.data(), text.size()), text) << "length " << length;

      const GuardedRoom textSource(text, edge);
      const GuardedRoom byteRoom(
          TDecoder4to3::DecodedLength(text.size()) + TDecoder4to3::kDecodeOverrun, edge);
      const std::size_t decoded =
          decoder.DecodeInto({textSource.data(), text.size()}, byteRoom.data());
      ASSERT_EQ(std::string_view(byteRoom.data(), decoded), bytes) << "length " << length;
    }
  }
}

// Each vector level against the scalar loops on the same input: the scalar
// loops are what the tables above pin down.
class Base64VectorTwin : public AtVectorLevel {
 protected:
  template <typename Code>
  auto Scalar(Code code) const {
    LimitVectorLevel(VectorLevel::Scalar);
    auto result = code();
    LimitVectorLevel(GetParam());
    return result;
  }

  void ExpectDecodesAsScalar(const TDecoder4to3& decoder, std::string_view text) const {
    const auto decode = [&] {
      std::string bytes;
      decoder.DecodeToStream(text, bytes);
      return bytes;
    };
    ASSERT_EQ(decode(), Scalar(decode)) << testing::PrintToString(std::string(text));
  }

  void ExpectEncodesAsScalar(const TEncoder3to4& encoder, std::string_view bytes) const {
    const auto encode = [&] { return encoder.Encode(bytes, TEncoder::kWholeSource); };
    ASSERT_EQ(encode(), Scalar(encode)) << testing::PrintToString(std::string(bytes));
  }
};
INSTANTIATE_TEST_SUITE_P(Levels, Base64VectorTwin,
                         testing::Values(VectorLevel::Ssse3, VectorLevel::Avx2,
                                         VectorLevel::Avx512Vbmi),
                         LevelName);

// 300 bytes: twelve AVX2 blocks of 24 and one of 12; five VBMI blocks of 48,
// one of 48 read from 16 bytes before and a last one overlapping it. Their
// 400 characters: twelve AVX2 blocks of 32 and one of 16; at VBMI one step
// of four blocks of 64, two single blocks and a masked one of 16.
const std::string kLongBytes = BytesFrom(7, 13, 300);
const std::string kLongText = Encode(kLongBytes);

TEST_P(Base64VectorTwin, DecodesEveryByteValueAtEveryOffset) {
  const TDecoderMIME decoder;
  for (std::size_t offset = 0; offset < kLongText.size(); ++offset) {
    for (int value = 0; value < 256; ++value) {
      std::string text = kLongText;
      text[offset] = static_cast<char>(value);
      ExpectDecodesAsScalar(decoder, text);
    }
  }
}

TEST_P(Base64VectorTwin, EncodesEveryByteValueAtEveryOffset) {
  const TEncoderMIME encoder;
  for (std::size_t offset = 0; offset < kLongBytes.size(); ++offset) {
    for (int value = 0; value < 256; ++value) {
      std::string bytes = kLongBytes;
      bytes[offset] = static_cast<char>(value);
      ExpectEncodesAsScalar(encoder, bytes);
    }
  }
}

// Alphabet text of every length up to a few blocks, with "=", spaces, line
// breaks, NUL and high bytes sprinkled in at random.
TEST_P(Base64VectorTwin, DecodesSprinkledTextOfEveryLength) {
  std::mt19937 random(11);
  const std::string sprinkles = " =\r\n\0\x80\xE4\xFF&"s;
  const TDecoderMIME decoder;
  for (int round = 0; round < 20; ++round) {
    for (std::size_t length = 0; length <= 320; length += 4) {
      std::string text = Encode(RandomBytes(random, length / 4 * 3));
      text.resize(length, 'A');
      for (char& c : text) {
        if (random() % 40 == 0) c = sprinkles[random() % sprinkles.size()];
      }
      ExpectDecodesAsScalar(decoder, text);
    }
  }
}

TEST_P(Base64VectorTwin, EncodesRandomBytesOfEveryLength) {
  std::mt19937 random(12);
  const TEncoderMIME encoder;
  TEncoderMIME urlSafe;
  urlSafe.SetCodingTable("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_");
  for (std::size_t length = 0; length <= 200; ++length) {
    const std::string bytes = RandomBytes(random, length);
    ExpectEncodesAsScalar(encoder, bytes);
    ExpectEncodesAsScalar(urlSafe, bytes);
  }
}

// Settings the vector loops do not know go the scalar way: padding that is a
// character of the alphabet, or another table.
TEST_P(Base64VectorTwin, DecodesWithOtherSettingsAsScalar) {
  std::mt19937 random(13);
  TDecoderMIME paddedWithA;
  paddedWithA.SetFillChar('A');
  TDecoderMIME urlSafe;
  urlSafe.SetDecodeTable(
      MakeDecodeTable("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"));
  TDecoderMIME paddedWithNul;
  paddedWithNul.SetFillChar('\0');
  for (std::size_t length = 0; length <= 160; length += 4) {
    std::string text = Encode(RandomBytes(random, length / 4 * 3));
    text.resize(length, 'A');
    ExpectDecodesAsScalar(paddedWithA, text);
    ExpectDecodesAsScalar(urlSafe, text);
    std::replace(text.begin(), text.end(), '=', '\0');
    ExpectDecodesAsScalar(paddedWithNul, text);
  }
}

}  // namespace
}  // namespace linkcoder
