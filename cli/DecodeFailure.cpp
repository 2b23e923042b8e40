/*
 * Builds the text of a failed decode: a sentence chosen from the status and the scheme, then the
 * detail if it has a kind. The table keeps its sentences in English, and they go through Tr only
 * when one is picked.
 */
#include "DecodeFailure.h"

#include <linkcoder/LinkFailure.h>

#include "Messages.h"

namespace linkcoder::cli {
namespace {

struct WrongSchemeMessage {
  const LinkScheme* scheme;
  const char* english;
};

constexpr WrongSchemeMessage kWrongScheme[] = {
    {&Thunder, N_("not a Thunder link")},
    {&FlashGet, N_("not a FlashGet link")},
    {&QQXuanfeng, N_("not a QQ Xuanfeng link")},
};

}  // namespace

// A bad payload gets the same sentence whatever the scheme; a nullptr scheme matches no row and
// falls to the last sentence.
const char* FailureMessage(LinkDecodeStatus status, const LinkScheme* scheme) {
  if (status == LinkDecodeStatus::BadPayload) return Tr("make sure the link has no spaces");
  for (const WrongSchemeMessage& message : kWrongScheme) {
    if (message.scheme == scheme) return Tr(message.english);
  }
  return Tr("not a Thunder, FlashGet or QQ Xuanfeng link");
}

std::string FailureDetailText(const FailureDetail& detail) {
  if (detail.kind == FailureDetail::Kind::None) return {};
  return ": " + DetailText(detail, Tr);
}

std::string DecodeFailure(LinkDecodeStatus status, const LinkScheme* scheme,
                          const FailureDetail& detail) {
  return FailureMessage(status, scheme) + FailureDetailText(detail);
}

std::string DecodeFailureText(const DecodedLink& decoded) {
  return DecodeFailure(decoded.status, decoded.scheme, decoded.detail);
}

}  // namespace linkcoder::cli
