/*
 * Matches text against the entries of LinkSchemes, the first match winning, to tell a link's
 * scheme, respell its prefix or look a scheme up by name.
 */
#include <linkcoder/AsciiCase.h>
#include <linkcoder/LinkScheme.h>

namespace linkcoder {

bool StartsAsLinkOf(const LinkScheme& scheme, std::string_view link, PrefixCase prefixCase) {
  return link.starts_with(scheme.checkText) ||
         (prefixCase == PrefixCase::Any && StartsWithAnyCase(link, scheme.linkPrefix));
}

const LinkScheme* FindLinkScheme(std::string_view link) {
  // Two passes, so that a later scheme's check text, matched case for case, beats an earlier
  // scheme's prefix that matches only in any case.
  for (const PrefixCase prefixCase : {PrefixCase::Exact, PrefixCase::Any}) {
    for (const LinkScheme* scheme : LinkSchemes) {
      if (StartsAsLinkOf(*scheme, link, prefixCase)) return scheme;
    }
  }
  return nullptr;
}

std::string SpellLinkPrefix(std::string_view text) {
  for (const LinkScheme* scheme : LinkSchemes) {
    const std::string_view prefix = scheme->linkPrefix;
    if (StartsWithAnyCase(text, prefix))
      return std::string(prefix).append(text.substr(prefix.size()));
  }
  return std::string(text);
}

const LinkScheme* LinkSchemeNamed(std::string_view name) {
  for (const LinkScheme* scheme : LinkSchemes) {
    // The sizes must agree, since the prefix test alone would also take a longer name.
    if (name.size() == scheme->name.size() && StartsWithAnyCase(name, scheme->name)) return scheme;
  }
  return nullptr;
}

}  // namespace linkcoder
