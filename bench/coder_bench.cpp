// Throughput of the coder and the link operations. Each coder job runs in
// rounds that alternate with memcpy of the same number of bytes, so that both
// see the same machine at the same moment: "of_memcpy" is the coder's speed as
// a share of memcpy's. After the runs, a table gives each job's median share
// and its spread across repetitions against the targets.
#include <benchmark/benchmark.h>
#include <linkcoder/CoderMIME.h>
#include <linkcoder/VectorLevel.h>
#include <linkcoder/link_schemes.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <numeric>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using linkcoder::TDecoder;
using linkcoder::TDecoder4to3;
using linkcoder::TDecoderMIME;
using linkcoder::TEncoder;
using linkcoder::TEncoder3to4;
using linkcoder::TEncoderMIME;
using linkcoder::VectorLevel;

// What each job into a ready buffer is to reach by size, on a processor with
// AVX-512 VBMI: a least share of memcpy where the data fits in the caches;
// where it does not, memory bounds both levels, and the best is to be as
// fast as AVX2 within the 3 % that repetitions of a run spread by.
struct Target {
  const char* job;
  std::int64_t size;
  double share;     // 0: none
  double ofAvx2{};  // 0: none
};
constexpr Target kTargets[] = {
    {"BM_EncodeIntoReadyBuffer", 4 << 10, 0.9},  {"BM_EncodeIntoReadyBuffer", 64 << 10, 0.75},
    {"BM_EncodeIntoReadyBuffer", 1 << 20, 0.85}, {"BM_EncodeIntoReadyBuffer", 16 << 20, 0, 0.97},
    {"BM_DecodeIntoReadyBuffer", 4 << 10, 0.45}, {"BM_DecodeIntoReadyBuffer", 64 << 10, 0.5},
    {"BM_DecodeIntoReadyBuffer", 1 << 20, 0.7},  {"BM_DecodeIntoReadyBuffer", 16 << 20, 0, 0.97},
};

// Caps the coders' vector level for one benchmark.
class LevelCap {
 public:
  explicit LevelCap(VectorLevel cap) { linkcoder::LimitVectorLevel(cap); }
  ~LevelCap() { linkcoder::LimitVectorLevel(linkcoder::kHighestVectorLevel); }
  LevelCap(const LevelCap&) = delete;
  LevelCap& operator=(const LevelCap&) = delete;
};

// Every level below the best this processor runs, highest first: each
// ready-buffer job runs at these too, in the same rounds.
std::span<const VectorLevel> LevelsBelowBest() {
  static const std::vector<VectorLevel> levels = [] {
    std::vector<VectorLevel> below;
    for (const VectorLevel level : linkcoder::kVectorLevels) {
      if (level < linkcoder::SupportedVectorLevel()) below.insert(below.begin(), level);
    }
    return below;
  }();
  return levels;
}

constexpr std::string_view kShareSuffix = "_of_memcpy";

std::string LevelShareName(VectorLevel level) {
  return std::string(linkcoder::VectorLevelName(level)).append(kShareSuffix);
}

// Room that starts `offset` bytes past a page boundary. memcpy is 20 times
// slower here when its destination starts 16 or 32 bytes past its source's
// place in a page; every source starts a page and every destination is half
// a page past, where memcpy is at its fastest, so that runs compare alike.
class PageBuffer {
 public:
  static constexpr std::size_t kPage = 4096;
  static constexpr std::size_t kSourceOffset = 0;
  static constexpr std::size_t kDestinationOffset = kPage / 2;

  PageBuffer(std::size_t size, std::size_t offset)
      : memory_(
            static_cast<char*>(std::aligned_alloc(kPage, (offset + size) / kPage * kPage + kPage))),
        size_(size),
        offset_(offset) {
    if (!memory_) throw std::bad_alloc();
  }
  char* data() const { return memory_.get() + offset_; }
  std::string_view view() const { return {data(), size_}; }

 private:
  struct Free {
    void operator()(char* memory) const { std::free(memory); }
  };
  std::unique_ptr<char, Free> memory_;
  std::size_t size_;
  std::size_t offset_;
};

PageBuffer RandomBytes(std::size_t size) {
  PageBuffer bytes(size, PageBuffer::kSourceOffset);
  std::mt19937_64 random(size);
  std::generate_n(bytes.data(), size, [&] { return static_cast<char>(random()); });
  return bytes;
}

// `text` in a source's place.
PageBuffer SourceCopy(std::string_view text) {
  PageBuffer copy(text.size(), PageBuffer::kSourceOffset);
  std::copy(text.begin(), text.end(), copy.data());
  return copy;
}

PageBuffer Destination(std::size_t size) {
  return PageBuffer(size, PageBuffer::kDestinationOffset);
}

// In the cache (L1, L2, L3) and, with the text, more than the L3 holds.
void Sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20)->Arg(16 << 20);
  benchmark->Unit(benchmark::kMicrosecond)->UseManualTime();
}

// Runs `code` (which works on `size` bytes) in rounds: in each, a pass of
// calls of `code`, and one with the loops capped at each level `beside`, each
// pass followed by as many memcpy calls of the same size into a buffer of
// their own. Every pass thus comes after memcpy's, which leaves the caches
// alike; and since what ran before still shows at 16 MiB, each round runs
// its passes in an order of its own. A pass covers about 1 MiB, so the clock's cost is lost in
// it. The
// benchmark's time is the code's, one round a step; "of_memcpy" is its share
// of memcpy's speed, "<level>_of_memcpy" that of each level beside, and
// "of_avx2" how many times as fast as AVX2 it is.
template <typename Code>
void TimeBesideMemcpy(benchmark::State& state, Code code,
                      std::span<const VectorLevel> beside = {}) {
  using Clock = std::chrono::steady_clock;
  const auto size = static_cast<std::size_t>(state.range(0));
  const PageBuffer source = RandomBytes(size);
  const PageBuffer copy = Destination(size);
  const std::size_t calls = std::max<std::size_t>(1, (1 << 20) / size);
  // The seconds of one pass of `calls` calls.
  const auto timeCalls = [calls](auto call) {
    const Clock::time_point start = Clock::now();
    for (std::size_t done = 0; done < calls; ++done) {
      call();
      benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  const auto copyOnce = [&] {
    std::memcpy(copy.data(), source.data(), size);
    benchmark::DoNotOptimize(copy.data());
  };
  // Pass 0 is the code at its own level, pass 1 + i at beside[i]. One call
  // of each first, untimed, so that no pass pays for faulting the pages of
  // the buffers in (at 16 MiB a tenth of the first round's pass).
  code();
  copyOnce();
  const std::size_t passes = 1 + beside.size();
  std::vector<double> passSeconds(passes);
  double memcpySeconds = 0;
  std::vector<std::size_t> order(passes);
  std::iota(order.begin(), order.end(), 0);
  std::mt19937 shuffle(static_cast<std::uint32_t>(size));
  for (auto _ : state) {
    std::shuffle(order.begin(), order.end(), shuffle);
    for (const std::size_t pass : order) {
      double seconds = 0;
      if (pass == 0) {
        seconds = timeCalls(code);
        state.SetIterationTime(seconds);
      } else {
        const LevelCap level(beside[pass - 1]);
        seconds = timeCalls(code);
      }
      passSeconds[pass] += seconds;
      memcpySeconds += timeCalls(copyOnce);
    }
  }
  const double codeSeconds = passSeconds[0];
  memcpySeconds /= static_cast<double>(passes);
  const double bytes = static_cast<double>(state.iterations() * calls * size);
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  // In the units of bytes_per_second (G is 2^30).
  state.counters["memcpy_per_second"] = benchmark::Counter(
      bytes / memcpySeconds, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
  state.counters["of_memcpy"] = memcpySeconds / codeSeconds;
  for (std::size_t at = 0; at < beside.size(); ++at) {
    const double seconds = passSeconds[1 + at];
    state.counters[LevelShareName(beside[at])] = memcpySeconds / seconds;
    if (beside[at] == VectorLevel::Avx2) state.counters["of_avx2"] = seconds / codeSeconds;
  }
}

// A fresh result string each call; "best" is what the processor runs,
// "scalar" the loops without vectors.
void BM_Encode(benchmark::State& state, VectorLevel cap) {
  const LevelCap level(cap);
  const PageBuffer bytes = RandomBytes(static_cast<std::size_t>(state.range(0)));
  TimeBesideMemcpy(
      state, [&] { benchmark::DoNotOptimize(TEncoder::EncodeText<TEncoderMIME>(bytes.view())); });
}
BENCHMARK_CAPTURE(BM_Encode, best, linkcoder::kHighestVectorLevel)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Encode, scalar, VectorLevel::Scalar)->Apply(Sizes);

// The text of `size` random bytes, in a source's place.
PageBuffer RandomText(std::size_t size) {
  return SourceCopy(TEncoder::EncodeText<TEncoderMIME>(RandomBytes(size).view()));
}

void BM_Decode(benchmark::State& state, VectorLevel cap) {
  const LevelCap level(cap);
  const PageBuffer text = RandomText(static_cast<std::size_t>(state.range(0)));
  TimeBesideMemcpy(
      state, [&] { benchmark::DoNotOptimize(TDecoder::DecodeText<TDecoderMIME>(text.view())); });
}
BENCHMARK_CAPTURE(BM_Decode, best, linkcoder::kHighestVectorLevel)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Decode, scalar, VectorLevel::Scalar)->Apply(Sizes);

// The coding alone, into a buffer kept from call to call as memcpy's is, and
// beside the same at each lower level. For decode, the size is that of the
// bytes (the text is a third longer).
void BM_EncodeIntoReadyBuffer(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  const PageBuffer bytes = RandomBytes(size);
  const TEncoderMIME encoder;
  const PageBuffer text = Destination(TEncoder3to4::EncodedLength(size));
  TimeBesideMemcpy(
      state,
      [&] {
        benchmark::DoNotOptimize(
            encoder.EncodeInto(bytes.view(), TEncoder::kWholeSource, text.data()));
      },
      LevelsBelowBest());
}
BENCHMARK(BM_EncodeIntoReadyBuffer)->Apply(Sizes);

void BM_DecodeIntoReadyBuffer(benchmark::State& state) {
  const PageBuffer text = RandomText(static_cast<std::size_t>(state.range(0)));
  const TDecoderMIME decoder;
  const PageBuffer bytes =
      Destination(TDecoder4to3::DecodedLength(text.view().size()) + TDecoder4to3::kDecodeOverrun);
  TimeBesideMemcpy(
      state, [&] { benchmark::DoNotOptimize(decoder.DecodeInto(text.view(), bytes.data())); },
      LevelsBelowBest());
}
BENCHMARK(BM_DecodeIntoReadyBuffer)->Apply(Sizes);

// DecodeToStream appending to a string whose room is kept: what growing the
// string costs beside DecodeInto.
void BM_DecodeToStreamKeptRoom(benchmark::State& state) {
  const PageBuffer text = RandomText(static_cast<std::size_t>(state.range(0)));
  const TDecoderMIME decoder;
  std::string bytes;
  TimeBesideMemcpy(state, [&] {
    bytes.clear();
    decoder.DecodeToStream(text.view(), bytes);
    benchmark::DoNotOptimize(bytes.data());
  });
}
BENCHMARK(BM_DecodeToStreamKeptRoom)->Apply(Sizes);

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

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The console's report, then each job's shares of memcpy (the median of the
// repetitions, their lowest and highest), how many times as fast as AVX2 it
// is where measured (the median), and the target where there is one; then
// the shares of the jobs run at every level.
class ShareReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const auto share = run.counters.find("of_memcpy");
      if (run.run_type != Run::RT_Iteration || share == run.counters.end()) continue;
      const Key key{run.run_name.function_name, std::stoll(run.run_name.args)};
      if (shares_.find(key) == shares_.end()) order_.push_back(key);
      shares_[key].push_back(share->second.value);
      const auto ofAvx2 = run.counters.find("of_avx2");
      if (ofAvx2 != run.counters.end()) ofAvx2_[key].push_back(ofAvx2->second.value);
      for (const VectorLevel level : LevelsBelowBest()) {
        const auto levelShare = run.counters.find(LevelShareName(level));
        if (levelShare != run.counters.end())
          levelShares_[key][level].push_back(levelShare->second.value);
      }
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    const VectorLevel best = linkcoder::SupportedVectorLevel();
    std::printf("\nbest vector level: %s\n", std::string(linkcoder::VectorLevelName(best)).c_str());
    std::printf("%-28s %9s %7s %13s %7s %8s  %s\n", "job (share of memcpy)", "bytes", "median",
                "spread", "x AVX2", "target", "met");
    for (const Key& key : order_) {
      const std::vector<double>& shares = shares_.at(key);
      std::printf("%-28s %9lld %7.3f %13s", key.first.c_str(), static_cast<long long>(key.second),
                  Median(shares), Spread(shares).c_str());
      const auto ofAvx2 = ofAvx2_.find(key);
      const double timesAvx2 = ofAvx2 == ofAvx2_.end() ? 0 : Median(ofAvx2->second);
      if (timesAvx2 != 0) {
        std::printf(" %7.2f", timesAvx2);
      } else {
        std::printf(" %7s", "");
      }
      const Target* const target = TargetOf(key);
      if (target == nullptr) {
        std::printf("\n");
      } else if (target->share != 0) {
        std::printf(" %8.2f  %s\n", target->share, Median(shares) >= target->share ? "yes" : "no");
      } else {
        std::printf(" %7.2fx  %s\n", target->ofAvx2, timesAvx2 >= target->ofAvx2 ? "yes" : "no");
      }
    }
    PrintLevelShares(best);
  }

 private:
  using Key = std::pair<std::string, long long>;

  static std::string Spread(const std::vector<double>& shares) {
    const auto [low, high] = std::minmax_element(shares.begin(), shares.end());
    char spread[32];
    std::snprintf(spread, sizeof spread, "%.3f-%.3f", *low, *high);
    return spread;
  }

  // Median and spread at each level, the best first.
  void PrintLevelShares(VectorLevel best) const {
    if (levelShares_.empty()) return;
    std::printf("\n%-28s %9s", "at each level", "bytes");
    std::printf(" %19s", std::string(linkcoder::VectorLevelName(best)).c_str());
    for (const VectorLevel level : LevelsBelowBest()) {
      std::printf(" %19s", std::string(linkcoder::VectorLevelName(level)).c_str());
    }
    std::printf("\n");
    for (const Key& key : order_) {
      const auto levels = levelShares_.find(key);
      if (levels == levelShares_.end()) continue;
      std::printf("%-28s %9lld", key.first.c_str(), static_cast<long long>(key.second));
      const auto printShare = [](const std::vector<double>& shares) {
        std::printf(" %5.3f (%11s)", Median(shares), Spread(shares).c_str());
      };
      printShare(shares_.at(key));
      for (const VectorLevel level : LevelsBelowBest()) printShare(levels->second.at(level));
      std::printf("\n");
    }
  }

  static const Target* TargetOf(const Key& key) {
    for (const Target& target : kTargets) {
      if (key.first == target.job && key.second == target.size) return &target;
    }
    return nullptr;
  }

  std::vector<Key> order_;
  std::map<Key, std::vector<double>> shares_;
  std::map<Key, std::vector<double>> ofAvx2_;
  std::map<Key, std::map<VectorLevel, std::vector<double>>> levelShares_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ShareReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
