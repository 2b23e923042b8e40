// Throughput of the coder and the link operations, with memcpy of the same
// sizes as the baseline in the same run, so each figure is also a ratio.
#include <benchmark/benchmark.h>
#include <linkcoder/link_schemes.h>

#include <chrono>
#include <cstring>
#include <map>
#include <random>
#include <string>

#include "CoderMIME.h"
#include "VectorLevel.h"

namespace {

using linkcoder::TDecoder;
using linkcoder::TDecoderMIME;
using linkcoder::TEncoder;
using linkcoder::TEncoderMIME;
using linkcoder::VectorLevel;

// Caps the coders' vector level for one benchmark.
class LevelCap {
 public:
  explicit LevelCap(VectorLevel cap) { linkcoder::LimitVectorLevel(cap); }
  ~LevelCap() { linkcoder::LimitVectorLevel(VectorLevel::Avx2); }
  LevelCap(const LevelCap&) = delete;
  LevelCap& operator=(const LevelCap&) = delete;
};

std::string RandomBytes(std::size_t size) {
  std::mt19937_64 random(size);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

void Sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(1 << 10)->Arg(1 << 20)->Arg(64 << 20)->Unit(benchmark::kMicrosecond);
}

void BM_Memcpy(benchmark::State& state) {
  const std::string source = RandomBytes(static_cast<std::size_t>(state.range(0)));
  std::string destination(source.size(), '\0');
  for (auto _ : state) {
    std::memcpy(destination.data(), source.data(), source.size());
    benchmark::DoNotOptimize(destination.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Memcpy)->Apply(Sizes);

// Seconds for one memcpy of `size` bytes, timed once per size in this run,
// into the same destination each time.
double MemcpySeconds(std::size_t size) {
  static std::map<std::size_t, double> seconds;
  if (const auto known = seconds.find(size); known != seconds.end()) return known->second;
  const std::string source = RandomBytes(size);
  std::string destination(size, '\0');
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  std::size_t copies = 0;
  for (; Clock::now() - start < std::chrono::milliseconds(200); copies += 16) {
    for (int copy = 0; copy < 16; ++copy) {
      std::memcpy(destination.data(), source.data(), size);
      benchmark::DoNotOptimize(destination.data());
      benchmark::ClobberMemory();
    }
  }
  return seconds[size] = std::chrono::duration<double>(Clock::now() - start).count() / copies;
}

// Runs `code` as the benchmark's loop and counts its speed as a share of
// memcpy's on the same number of bytes.
template <typename Code>
void TimeAgainstMemcpy(benchmark::State& state, Code code) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  for (auto _ : state) code();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  state.SetBytesProcessed(state.iterations() * state.range(0));
  state.counters["of_memcpy"] = MemcpySeconds(static_cast<std::size_t>(state.range(0))) *
                                static_cast<double>(state.iterations()) / seconds;
}

// "best" is what the processor runs, "scalar" the loops without vectors.
void BM_Encode(benchmark::State& state, VectorLevel cap) {
  const LevelCap level(cap);
  const std::string bytes = RandomBytes(static_cast<std::size_t>(state.range(0)));
  TimeAgainstMemcpy(state,
                    [&] { benchmark::DoNotOptimize(TEncoder::EncodeText<TEncoderMIME>(bytes)); });
}
BENCHMARK_CAPTURE(BM_Encode, best, VectorLevel::Avx2)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Encode, scalar, VectorLevel::Scalar)->Apply(Sizes);

void BM_Decode(benchmark::State& state, VectorLevel cap) {
  const LevelCap level(cap);
  const std::string text =
      TEncoder::EncodeText<TEncoderMIME>(RandomBytes(static_cast<std::size_t>(state.range(0))));
  TimeAgainstMemcpy(state,
                    [&] { benchmark::DoNotOptimize(TDecoder::DecodeText<TDecoderMIME>(text)); });
}
BENCHMARK_CAPTURE(BM_Decode, best, VectorLevel::Avx2)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Decode, scalar, VectorLevel::Scalar)->Apply(Sizes);

// The same coding into a result whose room is kept from call to call, as
// memcpy's destination is: what the coder costs without a fresh string.
void BM_EncodeIntoReadyBuffer(benchmark::State& state) {
  const std::string bytes = RandomBytes(static_cast<std::size_t>(state.range(0)));
  const TEncoderMIME encoder;
  std::string text(bytes.size() / 3 * 4 + 4, '\0');
  TimeAgainstMemcpy(state, [&] {
    benchmark::DoNotOptimize(encoder.EncodeInto(bytes, TEncoder::kWholeSource, text.data()));
    benchmark::ClobberMemory();
  });
}
BENCHMARK(BM_EncodeIntoReadyBuffer)->Apply(Sizes);

void BM_DecodeIntoReadyBuffer(benchmark::State& state) {
  const std::string text =
      TEncoder::EncodeText<TEncoderMIME>(RandomBytes(static_cast<std::size_t>(state.range(0))));
  const TDecoderMIME decoder;
  std::string bytes;
  TimeAgainstMemcpy(state, [&] {
    bytes.clear();
    decoder.DecodeToStream(text, bytes);
    benchmark::DoNotOptimize(bytes.data());
    benchmark::ClobberMemory();
  });
}
BENCHMARK(BM_DecodeIntoReadyBuffer)->Apply(Sizes);

const std::string kAddress =
    "http://dl.example.com/software/releases/2026/"
    "archive-installer-x86_64-v1.2.3.tar.gz?token=ab12";

void BM_EncodeLink(benchmark::State& state, const linkcoder::LinkScheme& scheme) {
  for (auto _ : state) benchmark::DoNotOptimize(linkcoder::EncodeLink(scheme, kAddress));
  state.SetItemsProcessed(state.iterations());
}

void BM_DecodeLink(benchmark::State& state, const linkcoder::LinkScheme& scheme) {
  const std::string link = linkcoder::EncodeLink(scheme, kAddress);
  for (auto _ : state) benchmark::DoNotOptimize(linkcoder::DecodeLink(scheme, link));
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK_CAPTURE(BM_EncodeLink, thunder, linkcoder::Thunder);
BENCHMARK_CAPTURE(BM_EncodeLink, flashget, linkcoder::FlashGet);
BENCHMARK_CAPTURE(BM_EncodeLink, qqdl, linkcoder::QQXuanfeng);
BENCHMARK_CAPTURE(BM_DecodeLink, thunder, linkcoder::Thunder);
BENCHMARK_CAPTURE(BM_DecodeLink, flashget, linkcoder::FlashGet);
BENCHMARK_CAPTURE(BM_DecodeLink, qqdl, linkcoder::QQXuanfeng);

}  // namespace

BENCHMARK_MAIN();
