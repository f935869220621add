/*
 * Cuts the byte stream into tokens with a state machine: Next feeds Step one byte at a time until
 * Step answers something other than kReadOn. State 0 starts a token, 1 reads text, 2 to 5 read an
 * element's category, code, flag and values, 6 and 7 look at what follows its '>', and 8 to 10
 * serve style definitions. When a token is answered, token_ holds exactly the bytes it took from
 * the source, because look-ahead bytes are handed back first; BackUp depends on that.
 */
#include "documents/mdf/MdfLexer.h"

#include "base/core/MessageHook.h"
#include "documents/mdf/MdfStatus.h"

namespace {
// Lies outside EMdfTokenKind, so it cannot be mistaken for kMdfTokenEnd (-1).
constexpr int32_t kReadOn = -2;
}

CMdfMarkupLexer::CMdfMarkupLexer(CMdfByteSource* source) : source_(source) {
  if (source_ == nullptr) SetStatus(kMdfStatusOutOfRoom);
  else SetStatus(source_->TakeStatus());
}

int32_t CMdfMarkupLexer::Kind() const {
  switch (group_) {
    case 'c': return kMdfTokenCharacter;
    case 'd': return kMdfTokenDocument;
    case 'e': return kMdfTokenExtra;
    case 'p': return kMdfTokenParagraph;
    case 's': return kMdfTokenStyleRun;
    default: return kMdfTokenOther;
  }
}

int32_t CMdfMarkupLexer::End(bool clean) {
  // The source's failure goes in first: SetStatus keeps the first value, so a read error that cut
  // an element short is reported as itself and not as malformed markup.
  SetStatus(source_->TakeStatus());
  if (!clean) SetStatus(kMdfStatusMalformed);
  backUpLength_ = 0;
  return kMdfTokenEnd;
}

int32_t CMdfMarkupLexer::OnCode(int32_t c, int& state) {
  code_ = static_cast<char>(c);
  const bool startsStyle = group_ == 'd' && code_ == 'e';
  const bool ownToken =
      startsStyle || (group_ == 'p' && code_ == 'a') || group_ == 'e' || (group_ == 'd' && !style_);
  if (!ownToken || token_.size() == 2) {
    if (startsStyle) style_ = true;
    token_ += code_;
    state = 4;
    return kReadOn;
  }
  // The token already holds an element: this one is read again as the next token.
  token_.resize(token_.size() - 2);
  // The code letter was read but never added to token_, so two bytes come off the token while
  // three go back to the source. With <pb0><pa0> this answers <pb0>, and the next read starts at
  // the '<' of <pa0>.
  source_->BackUp(3);
  return Kind();
}

// One character in the state machine: a token kind to answer, or kReadOn.
int32_t CMdfMarkupLexer::Step(int32_t c, int& state) {
  int32_t result = kReadOn;
  switch (state) {
    case 0:
      if (c < 0) return End(true);
      token_ += static_cast<char>(c);
      state = c == '<' ? 2 : 1;
      if (state == 1) {
        source_->TakeUntil('<', token_, kMdfMaxTextToken - token_.size());
        if (token_.size() >= kMdfMaxTextToken) result = kMdfTokenText;
      }
      break;
    case 1:
      if (c < 0) {
        // The text read so far is still answered; a read error stays in the status and makes the
        // following Next answer kMdfTokenEnd.
        SetStatus(source_->TakeStatus());
        result = kMdfTokenText;
      } else if (c == '<') {
        source_->BackUp(1);
        result = kMdfTokenText;
      } else {
        token_ += static_cast<char>(c);
        // The rest of the run in one piece, as far as the window goes.
        source_->TakeUntil('<', token_, kMdfMaxTextToken - token_.size());
        if (token_.size() >= kMdfMaxTextToken) result = kMdfTokenText;
      }
      break;
    case 2:
      if (c < 0) return End(false);
      token_ += static_cast<char>(c);
      group_ = category_ = static_cast<char>(c);
      state = 3;
      break;
    case 3:
      if (c < 0) return End(false);
      result = OnCode(c, state);
      break;
    case 4:
    case 9:
      if (c != '0' && c != '1') return End(false);
      token_ += static_cast<char>(c);
      state = state == 4 ? 5 : 10;
      break;
    case 5:
      if (c < 0) return End(false);
      token_ += static_cast<char>(c);
      // The first '>' closes the element even between quotes, so a string value cannot carry one.
      if (c == '>') {
        const bool endsGroup = (category_ == 'p' && code_ == 'a') || (category_ == 's' && code_ == 'Z');
        // Within a style definition pa and sZ are ordinary elements, since the definition runs on
        // to its df.
        if (endsGroup && !style_) result = Kind();
        else state = 6;
      }
      break;
    case 6:
      if (c == '<') {
        state = 7;
        break;
      }
      if (c >= 0) source_->BackUp(1);
      if (style_) {
        CallMessageHook("begin style not terminated with an end style");
        return End(false);
      }
      SetStatus(source_->TakeStatus());
      result = Kind();
      break;
    case 7:
      if (c < 0) return End(false);
      if (style_) {
        inner_ = category_ = static_cast<char>(c);
        state = 8;
      } else if (c != group_) {
        // The '<' and the new category were not added to token_, so both go back and the token
        // needs no trimming.
        source_->BackUp(2);
        result = Kind();
      } else {
        token_ += '<';
        token_ += static_cast<char>(c);
        category_ = static_cast<char>(c);
        state = 3;
      }
      break;
    case 8:
      if (c < 0) return End(false);
      token_ += '<';
      token_ += inner_;
      token_ += static_cast<char>(c);
      code_ = static_cast<char>(c);
      state = (inner_ == 'd' && c == 'f') ? 9 : 4;
      break;
    case 10:
      if (c != '>') return End(false);
      token_ += '>';
      result = kMdfTokenStyleDefinition;
      break;
  }
  return result;
}

int32_t CMdfMarkupLexer::Next() {
  token_.clear();
  backUpLength_ = 0;
  style_ = false;
  if (source_ == nullptr || GetStatus() != 0) return kMdfTokenEnd;
  int state = 0;
  for (;;) {
    const int32_t c = source_->Next();
    if (token_.size() >= kMdfMaxMarkupToken) {
      SetStatus(kMdfStatusOutOfRoom);
      return End(true);
    }
    const int32_t result = Step(c, state);
    if (result == kMdfTokenEnd) return result;
    if (result != kReadOn) {
      backUpLength_ = static_cast<uint32_t>(token_.size());
      return result;
    }
  }
}

void CMdfMarkupLexer::Rewind() {
  if (source_ == nullptr) return;
  source_->Rewind();
  // A status kept from before survives the rewind, and Next goes on answering kMdfTokenEnd until
  // TakeStatus clears it.
  SetStatus(source_->TakeStatus());
}

void CMdfMarkupLexer::BackUp(uint32_t n) {
  // The length is 0 after an end or an earlier BackUp, so one token at most is given back.
  if (n != 1 || backUpLength_ == 0 || source_ == nullptr) return;
  source_->BackUp(backUpLength_);
  backUpLength_ = 0;
}

void CMdfMarkupLexer::GetCurrent(CRefString& out) {
  out = CRefString::FromBytes(token_.data(), static_cast<uint32_t>(token_.size()));
}
