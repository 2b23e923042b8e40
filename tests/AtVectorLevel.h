// A test fixture that runs each test with the vector loops capped at one
// level. A level the processor lacks is skipped, unless LINKCODER_REQUIRE_LEVEL
// names it or a higher one: then the skip is a failure. At the end, the run
// says which levels ran and which were skipped.
#pragma once

#include <gtest/gtest.h>
#include <linkcoder/VectorLevel.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>

namespace linkcoder {

inline void PrintTo(VectorLevel level, std::ostream* out) { *out << VectorLevelName(level); }

inline std::string LevelName(const testing::TestParamInfo<VectorLevel>& info) {
  switch (info.param) {
    case VectorLevel::Scalar:
      return "Scalar";
    case VectorLevel::Ssse3:
      return "Ssse3";
    case VectorLevel::Avx2:
      return "Avx2";
    case VectorLevel::Avx512Vbmi:
      return "Avx512Vbmi";
  }
  return "Unknown";
}

// The levels that ran and those skipped, told when the tests end.
class VectorLevelReport : public testing::Environment {
 public:
  void Ran(VectorLevel level) { ran_.insert(level); }
  void Skipped(VectorLevel level) { skipped_.insert(level); }

  void TearDown() override {
    if (ran_.empty() && skipped_.empty()) return;
    std::printf("vector levels run:%s; skipped:%s\n", Names(ran_).c_str(), Names(skipped_).c_str());
  }

 private:
  static std::string Names(const std::set<VectorLevel>& levels) {
    std::string names = levels.empty() ? " none" : "";
    for (const VectorLevel level : levels) names.append(" ").append(VectorLevelName(level));
    return names;
  }

  std::set<VectorLevel> ran_;
  std::set<VectorLevel> skipped_;
};

// Made before the tests start, as an environment must be; GoogleTest owns it.
inline VectorLevelReport& theVectorLevelReport =
    *static_cast<VectorLevelReport*>(testing::AddGlobalTestEnvironment(new VectorLevelReport));

class AtVectorLevel : public testing::TestWithParam<VectorLevel> {
 protected:
  void SetUp() override {
    const char* const required = std::getenv("LINKCODER_REQUIRE_LEVEL");
    std::optional<VectorLevel> requiredLevel;
    if (required != nullptr) {
      requiredLevel = LevelNamed(required);
      ASSERT_TRUE(requiredLevel) << "LINKCODER_REQUIRE_LEVEL names no vector level: " << required;
    }
    if (GetParam() > SupportedVectorLevel()) {
      ASSERT_FALSE(requiredLevel && GetParam() <= *requiredLevel)
          << "LINKCODER_REQUIRE_LEVEL=" << required << ", and this processor lacks "
          << VectorLevelName(GetParam()) << " (it has " << VectorLevelName(SupportedVectorLevel())
          << ")";
      theVectorLevelReport.Skipped(GetParam());
      GTEST_SKIP() << "this processor lacks " << VectorLevelName(GetParam());
    }
    theVectorLevelReport.Ran(GetParam());
    LimitVectorLevel(GetParam());
  }
  void TearDown() override { LimitVectorLevel(kHighestVectorLevel); }

 private:
  static std::optional<VectorLevel> LevelNamed(std::string_view name) {
    for (const VectorLevel level : kVectorLevels) {
      if (VectorLevelName(level) == name) return level;
    }
    return std::nullopt;
  }
};

}  // namespace linkcoder
