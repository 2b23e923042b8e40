// How often the one scan call shows a name other than as its own encoding
// reads it, alone and on pages: pages of PAGE names drawn at random from one
// class of names (NameClasses.h), each name's address in a link, one a line,
// scanned as one text with each name read alone and with the page's vote on
// the encoding of its names (ScanOptions::pageVote), on the same pages. A
// name misreads where its address or its file name is not what its own
// encoding gives. Prints each class's misreads per million both ways, median
// and range over the seeds, and their ratio; and how many of its names are
// confident (ReadingOf: read alone on evidence that the page's vote takes),
// and how many per million are so in the wrong encoding.
// Usage: names_pages_bench WORDS_DIR PAGE SEED...   (WORDS_DIR: names_words.py's)
#include <linkcoder/FileName.h>
#include <linkcoder/TextScan.h>
#include <linkcoder/link_schemes.h>

#include "NameClasses.h"

namespace {

using namespace names_bench;

// A name of a page: its address, and what its own encoding shows of it.
struct PageName {
  std::string address;
  std::string fileName;
  std::string shown;
};

PageName NameOnPage(std::string address, Charset charset) {
  std::string room;
  const std::string shown(linkcoder::PrintableAddress(address, room, charset));
  std::string fileName = linkcoder::FileNameOf(address, charset);
  return {std::move(address), std::move(fileName), shown};
}

// How many names of the page scan misreads.
std::uint64_t Misreads(const std::string& text, const std::vector<PageName>& names, bool vote) {
  std::uint64_t wrong = 0;
  std::size_t at = 0;
  linkcoder::ScanText(
      text,
      [&](const linkcoder::ScannedLink& link) {
        const PageName& name = names.at(at++);
        wrong += link.fileName != name.fileName || link.address != name.shown;
      },
      {.encoding = linkcoder::TextEncoding::Bytes, .fileNames = true, .pageVote = vote});
  if (at != names.size()) throw std::runtime_error("a page's links did not come back");
  return wrong;
}

// Median (range) of the per-million figures of `wrong` over `count` names.
std::string Figures(const std::vector<std::uint64_t>& wrong, std::uint64_t count, double& median) {
  std::vector<double> perMillion;
  for (const std::uint64_t each : wrong) {
    perMillion.push_back(1e6 * static_cast<double>(each) / static_cast<double>(count));
  }
  std::ranges::sort(perMillion);
  median = perMillion[perMillion.size() / 2];
  char text[64];
  std::snprintf(text, sizeof text, "%8.1f (%.1f-%.1f)", median, perMillion.front(),
                perMillion.back());
  return text;
}

// What a class's names are and give, over all seeds.
struct Tally {
  std::vector<std::uint64_t> alone;  // misreads, for each seed
  std::vector<std::uint64_t> paged;
  std::uint64_t confident = 0;  // names, of all seeds
  std::uint64_t wronglyConfident = 0;

  explicit Tally(std::size_t seeds) : alone(seeds), paged(seeds) {}
  void Add(const Tally& other) {
    for (std::size_t s = 0; s < alone.size(); ++s) {
      alone[s] += other.alone[s];
      paged[s] += other.paged[s];
    }
    confident += other.confident;
    wronglyConfident += other.wronglyConfident;
  }
};

void Print(const std::string& name, std::uint64_t count, const Tally& tally) {
  double aloneMedian = 0;
  double pagedMedian = 0;
  const std::string aloneFigures = Figures(tally.alone, count, aloneMedian);
  const std::string pagedFigures = Figures(tally.paged, count, pagedMedian);
  const auto all = static_cast<double>(count * tally.alone.size());
  std::printf("%-50s %10llu  %-24s %-24s %6.2f %9.1f %9.1f\n", name.c_str(),
              static_cast<unsigned long long>(count), aloneFigures.c_str(), pagedFigures.c_str(),
              aloneMedian > 0 ? pagedMedian / aloneMedian : 0.0,
              100 * static_cast<double>(tally.confident) / all,
              1e6 * static_cast<double>(tally.wronglyConfident) / all);
}

}  // namespace

int main(int argc, char** argv) try {
  if (argc < 4) {
    std::fprintf(stderr, "usage: names_pages_bench WORDS_DIR PAGE SEED...\n");
    return 2;
  }
  const NameClasses lists(argv[1]);
  const std::size_t page = std::stoul(argv[2]);
  if (page == 0) throw std::runtime_error("a page holds one name at least");
  std::printf("%-50s %10s  %-24s %-24s %6s %9s %9s\n", "class", "names", "alone, per million",
              ("on pages of " + std::to_string(page)).c_str(), "ratio", "confident", "wrongly");
  const std::size_t seeds = static_cast<std::size_t>(argc - 3);
  std::uint64_t ofWords = 0;
  Tally ofWordsTally(seeds);
  for (std::size_t c = 0; c < lists.classes.size(); ++c) {
    const Class& each = lists.classes[c];
    // As many names as the class makes alone, in whole pages.
    const std::uint64_t count = each.words->size() * each.makers.size() *
                                static_cast<std::uint64_t>(lists.Rounds(each)) / page * page;
    Tally tally(seeds);
    for (std::size_t s = 0; s < seeds; ++s) {
      Random random(std::stoull(argv[3 + s]) * 1000 + c);
      std::vector<PageName> names(page);
      std::string text;
      for (std::uint64_t made = 0; made < count; made += page) {
        text.clear();
        for (PageName& name : names) {
          const Maker& make = Pick(each.makers, random);
          name = NameOnPage(AddressOf(make(Pick(*each.words, random), random), each.charset),
                            each.charset);
          text += linkcoder::EncodeLink(linkcoder::QQXuanfeng, name.address) + " \n";
          const linkcoder::NameReading reading = linkcoder::ReadingOf(name.address);
          if (reading.certainty == linkcoder::Certainty::Only ||
              reading.certainty == linkcoder::Certainty::Confident) {
            ++tally.confident;
            tally.wronglyConfident += reading.charset != each.charset;
          }
        }
        tally.alone[s] += Misreads(text, names, false);
        tally.paged[s] += Misreads(text, names, true);
      }
    }
    if (lists.OfWords(each)) {
      ofWords += count;
      ofWordsTally.Add(tally);
    }
    Print(each.name, count, tally);
  }
  Print("all names made of words", ofWords, ofWordsTally);
  return 0;
} catch (const std::exception& error) {
  std::fprintf(stderr, "names_pages_bench: %s\n", error.what());
  return 1;
}
