#include "documents/file/MdfDocumentFile.h"

#include <array>
#include <string>

#include "base/strings/CharTables.h"
#include "documents/mdf/MdfStatus.h"

namespace {

enum ECharClass : uint8_t {
  kLetter = 1,
  kDigit = 2,
  kPunctuation = 3,
  kControl = 4,
  kNul = 5,
  kBlank = 7,
  kTab = 8,
  kHyphen = 10,
};

constexpr std::array<uint8_t, 256> MakeClasses() {
  std::array<uint8_t, 256> classes{};
  for (int c = 0; c < 256; ++c) {
    uint8_t k = kPunctuation;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '\'') k = kLetter;
    else if (c >= 128 && c != 168 && c != 173 && c != 174 && c != 175) k = kLetter;
    else if (c >= '0' && c <= '9') k = kDigit;
    else if (c == 0) k = kNul;
    else if (c == ' ') k = kBlank;
    else if (c == '\t') k = kTab;
    else if (c == '-') k = kHyphen;
    else if (c < 32) k = kControl;
    classes[c] = k;
  }
  return classes;
}

constexpr std::array<uint8_t, 256> kClasses = MakeClasses();

bool IsSentenceMark(uint8_t c) { return c == '!' || c == '.' || c == ':' || c == '?'; }
// The escapes of '<', '>' and the backslash stay, so the segment text keeps
// its markup characters escaped.
bool UnescapeBytes(std::string& text) {
  bool changed = false;
  for (size_t i = text.find('\\'); i != std::string::npos; i = text.find('\\', i + 1)) {
    if (text.size() - i < 4 || !IsAsciiDigit(text[i + 1]) || !IsAsciiDigit(text[i + 2]) ||
        !IsAsciiDigit(text[i + 3])) {
      continue;
    }
    const int value = (100 * (text[i + 1] - '0') + 10 * (text[i + 2] - '0') + (text[i + 3] - '0')) % 256;
    if (value == 60 || value == 62 || value == 92) continue;
    text.replace(i, 4, 1, static_cast<char>(value));
    changed = true;
  }
  return changed;
}

}  // namespace

bool UnescapeText(CRefString& text) {
  std::string bytes(text.GetText(), text.GetLength());
  if (!UnescapeBytes(bytes)) return false;
  text = CRefString::FromBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return true;
}

void CMdfDocumentFile::ResetSegmentReader() {
  piece_.clear();
  position_ = 0;
  kind_ = 0;
  reread_ = false;
}

bool CMdfDocumentFile::ReadDocumentHeader() {
  ResetSegmentReader();
  CMdfElement element;
  while (GetStatus() == 0 && ReadHeader(element)) {
    if (element.GetCategory() == 'd' && element.GetCode() == 'a') {
      SetDocumentName(element.GetValue(0).GetText());
    } else if (element.GetCategory() != 'd' || element.GetCode() != 'x') {
      if (!WriteElement(element) && GetStatus() == 0) SetStatus(kMdfStatusUnwritable);
    }
  }
  return GetStatus() == 0;
}

// Reads the next body token into the piece; false on a file status.
bool CMdfDocumentFile::NextPiece() {
  position_ = 0;
  if (!ReadTokenBytes()) {
    kind_ = kMdfTokenEnd;
    piece_.clear();
    return true;
  }
  if (GetStatus() != 0) return false;
  kind_ = GetTokenKind();
  // Groups travel as the lexer cut them; text runs are unescaped.
  piece_.assign(GetTokenBytes());
  if (kind_ == kMdfTokenText) UnescapeBytes(piece_);
  return true;
}

// An element token or the end. Sets done when the segment is complete;
// false when there is no segment (the end with nothing read).
bool CMdfDocumentFile::HandleGroup(std::string& out, bool& done) {
  done = false;
  const bool fits = out.size() + piece_.size() <= kMdfSegmentHardBound;
  if (!out.empty()) {
    if (kind_ == kMdfTokenEnd) {
      done = true;
    } else if (kind_ == kMdfTokenParagraph && fits && InsideSentence() && piece_.starts_with("<pL")) {
      // A line break inside a sentence: the words after it belong to it.
      out += piece_;
      state_ = 1;
    } else if (kind_ == kMdfTokenStyleRun || kind_ == kMdfTokenParagraph ||
               ((kind_ == kMdfTokenExtra || kind_ == kMdfTokenCharacter) && !fits)) {
      reread_ = true;
      done = true;
    } else if (kind_ == kMdfTokenExtra || kind_ == kMdfTokenCharacter) {
      out += piece_;
    }
    return true;
  }
  if (kind_ == kMdfTokenEnd) {
    done = true;
    return false;
  }
  if (kind_ == kMdfTokenStyleRun || kind_ == kMdfTokenParagraph || kind_ == kMdfTokenExtra ||
      kind_ == kMdfTokenCharacter) {
    out += piece_;
    done = kind_ == kMdfTokenStyleRun;
  }
  return true;
}

// One character of a text run through the state machine; true when the
// segment is complete.
bool CMdfDocumentFile::HandleCharacter(uint8_t c, IMdfKnownWords* words, int32_t session,
                                       std::string& out) {
  const uint8_t k = kClasses[c];
  switch (state_) {
    case 1:
      if (k == kLetter || k == kDigit) {
        wordSeen_ = true;
        wordStart_ = out.size();
        out += static_cast<char>(c);
        returnState_ = 1;
        state_ = 2;
      } else if (IsSentenceMark(c)) {
        out += static_cast<char>(c);
        returnState_ = 1;
        state_ = 4;
      } else if (k == kTab) {
        out += '\t';
        return true;
      } else if (k != kNul) {
        out += static_cast<char>(c);
      }
      return false;
    case 2:
      if (k == kLetter || k == kDigit || k == kHyphen) {
        out += static_cast<char>(c);
      } else if (c == '.') {
        out += '.';
        // Every character of a word goes to the output too: the word is the
        // output's tail from where it began.
        const bool known =
            words != nullptr &&
            words->IsKnownWord(session, CRefString::FromBytes(out.data() + wordStart_,
                                                              static_cast<uint32_t>(out.size() - wordStart_))
                                            .ToWide());
        if (!known) {
          returnState_ = 2;
          state_ = 4;
        }
      } else if (k == kPunctuation) {
        reread_ = true;
        state_ = 1;
      } else if (k == kControl || k == kBlank) {
        out += static_cast<char>(c);
        state_ = 1;
      } else if (k == kTab) {
        out += '\t';
        return true;
      }
      return false;
    case 4:
      if (c == ' ' || c == '"' || c == ')') {
        out += static_cast<char>(c);
        if (c == ' ') state_ = 5;
        return false;
      }
      reread_ = true;
      if (k == kNul) return true;
      state_ = returnState_;
      return false;
    default:
      if (c == ' ') {
        out += ' ';
        return false;
      }
      reread_ = true;
      return true;
  }
}

// The characters that only move the machine between states 1 and 2 -
// letters, digits, hyphens, blanks, controls and punctuation other than
// the sentence marks - taken in one piece from the current position while
// the segment stays below the soft bound. Answers how many were taken.
size_t CMdfDocumentFile::TakePlainRun(std::string& out) {
  if (out.size() + 1 >= kMdfSegmentSoftBound) return 0;
  const size_t base = out.size();
  size_t limit = position_ + (kMdfSegmentSoftBound - 1 - base);
  if (limit > piece_.size()) limit = piece_.size();
  size_t p = position_;
  for (; p < limit; ++p) {
    const uint8_t c = static_cast<uint8_t>(piece_[p]);
    const uint8_t k = kClasses[c];
    if (k == kLetter || k == kDigit) {
      if (state_ == 1) {
        wordSeen_ = true;
        wordStart_ = base + (p - position_);
        returnState_ = 1;
        state_ = 2;
      }
    } else if (k == kBlank || k == kControl || (k == kPunctuation && !IsSentenceMark(c))) {
      state_ = 1;
    } else if (k != kHyphen) {
      break;
    }
  }
  const size_t taken = p - position_;
  out.append(piece_, position_, taken);
  return taken;
}

bool CMdfDocumentFile::ReadParagraphText(IMdfKnownWords* words, int32_t session, CRefString& out) {
  out = CRefString();
  // One buffer for every segment: it keeps its capacity between calls.
  std::string& text = segment_;
  text.clear();
  state_ = 1;
  returnState_ = 1;
  wordStart_ = 0;
  wordSeen_ = false;
  for (;;) {
    const bool rereading = reread_;
    if (reread_) {
      reread_ = false;
    } else if (kind_ == kMdfTokenText && static_cast<uint64_t>(position_) + 1 < piece_.size()) {
      ++position_;
    } else if (!NextPiece()) {
      return false;
    }
    bool done = false;
    if (kind_ != kMdfTokenText) {
      const bool any = HandleGroup(text, done);
      if (!any) return false;
    } else {
      if (!rereading && (state_ == 1 || state_ == 2)) {
        const size_t taken = TakePlainRun(text);
        if (taken > 0) {
          position_ += static_cast<uint32_t>(taken - 1);
          continue;
        }
      }
      const uint8_t c = position_ < piece_.size() ? static_cast<uint8_t>(piece_[position_]) : 0;
      done = HandleCharacter(c, words, session, text);
      // Bounded segments: at a blank past the soft bound, anywhere at the hard one.
      if (!done && !reread_ && (text.size() >= kMdfSegmentHardBound ||
                                (c == ' ' && text.size() >= kMdfSegmentSoftBound))) {
        done = true;
      }
    }
    if (done) {
      out = CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size()));
      return true;
    }
  }
}
