// Writes the inputs of the scan benchmark: a web page of about 100 MiB with a
// million links of the three schemes in it, one a line; the same links one per
// line; and, when asked, the page on one line, as a minified page is.
// Usage: scan_inputs PAGE LINKS [ONE_LINE_PAGE]
#include <linkcoder/link_schemes.h>

#include <fstream>
#include <iostream>
#include <optional>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: scan_inputs PAGE LINKS [ONE_LINE_PAGE]\n";
    return 2;
  }
  constexpr int kLinks = 1000000;
  // Text around the shorter links, so that a million lines make about 100 MiB.
  constexpr std::size_t kShortestLine = 90;
  std::ofstream page(argv[1], std::ios::binary);
  std::ofstream links(argv[2], std::ios::binary);
  std::optional<std::ofstream> oneLine;
  if (argc == 4) oneLine.emplace(argv[3], std::ios::binary);
  const std::string head =
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>资源</title></head><body>\n";
  page << head;
  if (oneLine) *oneLine << head;
  for (int i = 0; i < kLinks; ++i) {
    const linkcoder::LinkScheme& scheme = *linkcoder::LinkSchemes[i % 3];
    std::string link =
        linkcoder::EncodeLink(scheme, "http://dl.example.com/files/" + std::to_string(i) + ".zip");
    links << link << '\n';
    // As a web page writes it: the ampersand of a site tag as "&amp;".
    if (const std::size_t tag = link.rfind('&'); tag != std::string::npos)
      link.replace(tag, 1, "&amp;");
    std::string line = "<li><a href=\"" + link + "\">" + std::to_string(i) + "</a>";
    while (line.size() < kShortestLine) line += "。";
    page << line << "</li>\n";
    if (oneLine) *oneLine << line << "</li>";
  }
  page << "</body></html>\n";
  if (oneLine) *oneLine << "</body></html>\n";
  return page && links && (!oneLine || *oneLine) ? 0 : 1;
}
