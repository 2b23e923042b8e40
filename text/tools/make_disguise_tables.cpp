// Writes the table of the characters beyond ASCII that no address or file
// name shows as themselves (Disguises.cpp) from ICU's character database, so
// that the rule needs no library at run time: the C1 controls, the format
// characters (general category Cf), the Default_Ignorable_Code_Point
// characters, the spaces (Zs) and the line and paragraph separators. Each
// looks like nothing, or like another character, or moves the text around it.
// Usage: make_disguise_tables OUTPUT
#include <unicode/uchar.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

bool Disguises(UChar32 point) {
  switch (u_charType(point)) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_SPACE_SEPARATOR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
      return true;
    default:
      return u_hasBinaryProperty(point, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_disguise_tables OUTPUT\n");
    return 2;
  }
  const std::filesystem::path file = argv[1];
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file);
  out << "// Made by make_disguise_tables from ICU " << U_ICU_VERSION << " (Unicode "
      << U_UNICODE_VERSION << "); do not edit.\n"
      << "inline constexpr CodePointRange kDisguiseRanges[] = {\n"
      << std::hex;
  for (UChar32 point = 0x80; point <= UCHAR_MAX_VALUE; ++point) {
    if (!Disguises(point)) continue;
    const UChar32 first = point;
    while (point < UCHAR_MAX_VALUE && Disguises(point + 1)) ++point;
    out << "    {0x" << first << ", 0x" << point << "},\n";
  }
  out << "};\n";
  if (!out) {
    std::fprintf(stderr, "make_disguise_tables: cannot write %s\n", file.c_str());
    return 1;
  }
  return 0;
}
