// How often BytesToText misreads a name alone, per class of names
// (NameClasses.h). Prints each class's misreads per million for every seed and
// their median and range; writes the misread names of the first seed, so that
// two builds' lists show what a change mends and what it loses.
// Usage: names_bench WORDS_DIR MISREADS_FILE SEED...   (WORDS_DIR: names_words.py's)
#include "NameClasses.h"

namespace {

using namespace names_bench;

// Whether the name, written in its class's charset into an address, reads back as itself.
bool ReadsBack(const std::string& name, Charset charset) {
  return linkcoder::BytesToText(AddressOf(name, charset)).data ==
         "http://example.com/" + name + ".zip";
}

}  // namespace

int main(int argc, char** argv) try {
  if (argc < 4) {
    std::fprintf(stderr, "usage: names_bench WORDS_DIR MISREADS_FILE SEED...\n");
    return 2;
  }
  const NameClasses lists(argv[1]);
  const std::vector<Class>& classes = lists.classes;

  std::ofstream misreads(argv[2]);
  if (!misreads) throw std::runtime_error(std::string("cannot write ") + argv[2]);
  std::printf("%-50s %10s  %s\n", "class", "names",
              "misreads per million: median (range); each seed");
  // For each class and seed, how many names misread.
  std::vector<std::vector<std::uint64_t>> wrongs(classes.size());
  std::vector<std::uint64_t> names(classes.size());
  for (int seedAt = 3; seedAt < argc; ++seedAt) {
    const auto seed = std::stoull(argv[seedAt]);
    for (std::size_t c = 0; c < classes.size(); ++c) {
      const Class& each = classes[c];
      const int rounds = lists.Rounds(each);
      Random random(seed * 1000 + c);
      std::uint64_t count = 0;
      std::uint64_t wrong = 0;
      for (int round = 0; round < rounds; ++round) {
        for (const std::string& word : *each.words) {
          for (const Maker& make : each.makers) {
            const std::string name = make(word, random);
            if (!ReadsBack(name, each.charset)) {
              ++wrong;
              if (seedAt == 3) misreads << each.name << '\t' << count << '\t' << name << '\n';
            }
            ++count;
          }
        }
      }
      names[c] = count;
      wrongs[c].push_back(wrong);
    }
  }
  std::uint64_t ofWords = 0;
  std::vector<std::uint64_t> wrongOfWords(wrongs.front().size());
  for (std::size_t c = 0; c < classes.size(); ++c) {
    PrintFigures(classes[c].name, names[c], wrongs[c]);
    if (!lists.OfWords(classes[c])) continue;
    ofWords += names[c];
    for (std::size_t s = 0; s < wrongOfWords.size(); ++s) wrongOfWords[s] += wrongs[c][s];
  }
  PrintFigures("all names made of words", ofWords, wrongOfWords);
  return 0;
} catch (const std::exception& error) {
  std::fprintf(stderr, "names_bench: %s\n", error.what());
  return 1;
}
