#include <linkcoder/PageNames.h>

namespace linkcoder {

bool PageNames::Add(const NameReading& address, const NameReading& fileName, std::size_t length) {
  vote_.Add(address);
  vote_.Add(fileName);
  if (!waiting_) waiting_ = MayTurn(address) || MayTurn(fileName);
  if (waiting_) waitingBytes_ += length;
  return waiting_;
}

bool PageNames::MayTurn(const NameReading& name) const {
  // A page whose confident names read it as it reads alone turns it only if
  // they come to disagree, and then the vote turns nothing.
  return name.certainty == Certainty::Undecided && !vote_.Split() &&
         vote_.Encoding() != name.charset;
}

bool PageNames::Due() const { return waiting_ && (vote_.Split() || waitingBytes_ >= kMostWaiting); }

std::optional<Charset> PageNames::Release() {
  waiting_ = false;
  waitingBytes_ = 0;
  return vote_.Encoding();
}

}  // namespace linkcoder
