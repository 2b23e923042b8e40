// A test fixture that runs each test with the vector loops capped at one
// level; a level the processor lacks is skipped.
#pragma once

#include <gtest/gtest.h>
#include <linkcoder/VectorLevel.h>

#include <string>

namespace linkcoder {

class AtVectorLevel : public testing::TestWithParam<VectorLevel> {
 protected:
  void SetUp() override {
    if (GetParam() > SupportedVectorLevel()) GTEST_SKIP() << "the processor lacks this level";
    LimitVectorLevel(GetParam());
  }
  void TearDown() override { LimitVectorLevel(VectorLevel::Avx2); }
};

inline std::string LevelName(const testing::TestParamInfo<VectorLevel>& info) {
  switch (info.param) {
    case VectorLevel::Scalar:
      return "Scalar";
    case VectorLevel::Ssse3:
      return "Ssse3";
    case VectorLevel::Avx2:
      return "Avx2";
  }
  return "Unknown";
}

}  // namespace linkcoder
