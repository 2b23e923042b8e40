// Throughput of the coder and the link operations, with memcpy of the same
// sizes as the baseline in the same run, so each figure is also a ratio.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>

#include "CoderMIME.h"
#include "link_schemes.h"

namespace {

using linkcoder::TDecoder;
using linkcoder::TDecoderMIME;
using linkcoder::TEncoder;
using linkcoder::TEncoderMIME;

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

void BM_Encode(benchmark::State& state) {
  const std::string bytes = RandomBytes(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(TEncoder::EncodeText<TEncoderMIME>(bytes));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Encode)->Apply(Sizes);

void BM_Decode(benchmark::State& state) {
  const std::string text =
      TEncoder::EncodeText<TEncoderMIME>(RandomBytes(static_cast<std::size_t>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(TDecoder::DecodeText<TDecoderMIME>(text));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Decode)->Apply(Sizes);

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
