/*
 * Folds the failures of one decode into a single message box, the first failure's message on top
 * and the details below.
 */
#include "FailureMessage.h"

#include <linkcoder/Utf16.h>

#include <string>

namespace linkcoder::form {

std::optional<Message> MessageFor(std::span<const FailedLink> failures) {
  if (failures.empty()) return std::nullopt;
  const FailedLink& first = failures.front();
  if (first.line == 0) return Message{Utf8ToUtf16(first.message), Utf8ToUtf16(first.detail)};
  std::string detail;
  for (std::size_t i = 0; i < failures.size() && i < kListedFailures; ++i) {
    const FailedLink& failure = failures[i];
    if (!detail.empty()) detail += "\r\n";
    detail += "第 " + std::to_string(failure.line) + " 行：";
    detail += failure.detail.empty() ? std::string(failure.message) : failure.detail;
  }
  // 12 failures give ten lines and then a count of 2.
  if (failures.size() > kListedFailures) {
    detail += "\r\n另有 " + std::to_string(failures.size() - kListedFailures) + " 个链接未能解密";
  }
  return Message{Utf8ToUtf16(first.message), Utf8ToUtf16(detail)};
}

}  // namespace linkcoder::form
