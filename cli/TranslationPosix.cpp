#include <libintl.h>

#include <clocale>
#include <filesystem>
#include <string>
#include <system_error>

#include "Translation.h"

namespace linkcoder::cli {
namespace {

constexpr char kDomain[] = "linkcoder-cli";

// Where the catalogues are: beside the program, so that a tree installed
// under any prefix (or the build tree) finds its own.
std::string CatalogueFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return LINKCODER_INSTALLED_LOCALE_DIR;
  return (program.parent_path() / LINKCODER_LOCALE_DIR_FROM_PROGRAM).lexically_normal();
}

}  // namespace

void UseUserLanguage() {
  std::setlocale(LC_MESSAGES, "");
  bindtextdomain(kDomain, CatalogueFolder().c_str());
  bind_textdomain_codeset(kDomain, "UTF-8");
  // The C library's own texts (strerror's) end in messages too.
  bind_textdomain_codeset("libc", "UTF-8");
}

const char* Tr(const char* english) { return dgettext(kDomain, english); }

const char* TrPlural(const char* one, const char* many, unsigned long count) {
  return dngettext(kDomain, one, many, count);
}

}  // namespace linkcoder::cli
