// How a file already in the page cache is read fastest: through a mapping
// (its pages faulted in one by one or populated at once, then unmapped), or
// copied by pread() into a buffer of 256 KiB that stays in the cache, by one
// thread or several side by side. The --raw file jobs read as this finds.
// Usage: file_reading FILE   (five rounds; milliseconds for the whole file)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kPiece = std::size_t{1} << 18;

double Milliseconds(const std::function<void()>& job) {
  const auto start = std::chrono::steady_clock::now();
  job();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// `read(offset, buffer)` for each piece of the file on `threads` threads.
void SideBySide(std::size_t size, int threads,
                const std::function<void(std::size_t offset, char* buffer)>& read) {
  std::atomic<std::size_t> next{0};
  std::vector<std::jthread> workers;
  for (int thread = 0; thread < threads; ++thread) {
    workers.emplace_back([&] {
      std::vector<char> buffer(kPiece);
      for (std::size_t offset = next += kPiece; offset - kPiece < size; offset = next += kPiece)
        read(offset - kPiece, buffer.data());
    });
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: file_reading FILE\n");
    return 2;
  }
  const int fd = open(argv[1], O_RDONLY);
  struct stat status {};
  if (fd < 0 || fstat(fd, &status) != 0) return 1;
  const auto size = static_cast<std::size_t>(status.st_size);
  std::atomic<unsigned> seen{0};  // what is read, so that no read is left out
  const auto mapped = [&](int flags, int threads) {
    return Milliseconds([&] {
      auto* const map = static_cast<char*>(mmap(nullptr, size, PROT_READ, flags, fd, 0));
      SideBySide(size, threads, [&](std::size_t offset, char*) {
        unsigned sum = 0;
        for (std::size_t at = offset; at < std::min(size, offset + kPiece); at += 4096)
          sum += static_cast<unsigned char>(map[at]);
        seen += sum;
      });
      munmap(map, size);
    });
  };
  const auto copied = [&](int threads) {
    return Milliseconds([&] {
      SideBySide(size, threads, [&](std::size_t offset, char* buffer) {
        seen += pread(fd, buffer, kPiece, static_cast<off_t>(offset)) > 0;
      });
    });
  };
  std::printf("%-10s %-10s %-10s %-10s %-10s %-10s %-10s\n", "mapped", "populated", "mapped x4",
              "mapped x8", "pread", "pread x4", "pread x8");
  for (int round = 0; round < 5; ++round) {
    std::printf("%-10.1f %-10.1f %-10.1f %-10.1f %-10.1f %-10.1f %-10.1f\n", mapped(MAP_PRIVATE, 1),
                mapped(MAP_PRIVATE | MAP_POPULATE, 1), mapped(MAP_PRIVATE, 4),
                mapped(MAP_PRIVATE, 8), copied(1), copied(4), copied(8));
  }
  return seen == 0;
}
