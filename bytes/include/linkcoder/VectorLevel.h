// Which vector instructions the coder loops use: the best the processor has,
// found once, unless a caller caps it. Every level gives the same bytes; the
// tests and fuzzers cap it to hold each vector loop against the scalar one.
#pragma once

namespace linkcoder {

enum class VectorLevel { Scalar, Ssse3, Avx2 };

// The best level this processor runs.
VectorLevel SupportedVectorLevel();

// The level the coders use now: the supported one, at most the cap.
VectorLevel ActiveVectorLevel();

// Caps the level of every coder from now on; VectorLevel::Avx2 lifts the cap.
void LimitVectorLevel(VectorLevel cap);

}  // namespace linkcoder
