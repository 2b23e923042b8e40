/*
 * Names the scheme that a link does belong to when the pressed button's scheme was the wrong one.
 */
#include "FailureDetail.h"

#include <string_view>

namespace linkcoder::form {
namespace {

// As the buttons' captions name the schemes.
std::string_view TitleOf(const LinkScheme& scheme) {
  // Compares addresses, not contents: a copy of Thunder would get the last title.
  if (&scheme == &Thunder) return "迅雷";
  if (&scheme == &FlashGet) return "快车";
  return "QQ旋风";
}

}  // namespace

std::string OtherSchemeDetail(const LinkScheme& found) {
  return "这是 " + std::string(TitleOf(found)) + " 链接";
}

std::string DetailOf(const LinkScheme& asked, const DecodedLink& decoded) {
  if (decoded.status != LinkDecodeStatus::WrongScheme) return {};
  const LinkScheme* found = FindLinkScheme(decoded.link);
  if (found == nullptr || found == &asked) return {};
  return OtherSchemeDetail(*found);
}

}  // namespace linkcoder::form
