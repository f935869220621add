/*
 * Splits a translation line into tokens, decoding each token's markers and attribute group on the
 * way. Parse brings the line into the shape "head:targets;" and then runs over it the same token
 * calls that callers use later, which both checks and counts. NextToken and NextTargetToken share
 * one cursor and one set of token fields, so a call overwrites what the one before it found. The
 * functions at the end manage arrays of records behind a counted holder and copy an array that is
 * shared before it is handed out for appending.
 */
#include "model/elements/AttributeRecords.h"

#include <new>

#include "base/strings/CharTables.h"
#include "base/strings/ExactText.h"
#include "base/core/NeverDestroyed.h"
#include "model/grammar/AttributeTable.h"
#include "model/grammar/PartOfSpeech.h"

namespace {

// The counts are bytes; a line with more tokens than that keeps the
// highest count rather than wrapping to a small one.
void CountUp(uint8_t& count) {
  if (count < UINT8_MAX) ++count;
}

// The characters that end a word (a '(' does not: it opens a skipped part).
bool EndsWord(char c) {
  return c == '{' || c == ' ' || c == ';' || c == ':' || c == '*' || c == '"' || c == ',';
}

bool IsGroupLetter(char c) {
  const uint8_t upper = ToUpperChar(static_cast<uint8_t>(c));
  return upper >= 'A' && upper <= 'Z';
}

// The largest number a group takes; the two numbers are small counts.
constexpr int32_t kLargestGroupNumber = 8;

}  // namespace

CAttributeRecord::CAttributeRecord(int32_t kind, const CRefString& headword, char mode,
                                   char callerFlag, const CRefString& line,
                                   const CTransWord& alternatives, char callerFlag2)
    : kind_(kind) {
  // The answer of Parse is dropped here, so a caller learns of a bad line from GetStatus. Parse
  // touches neither the alternatives nor the second flag.
  Parse(headword, mode, callerFlag, line);
  alternatives_ = alternatives;
  callerFlag2_ = callerFlag2;
}

bool CAttributeRecord::Parse(const CRefString& headword, char mode, char callerFlag,
                             const CRefString& line) {
  status_ = 0;
  headword_ = headword;
  mode_ = mode;
  callerFlag_ = callerFlag;
  line_ = line;
  cursor_ = 0;
  headEnd_ = 0;
  headCount_ = headwordIndex_ = targetCount_ = 0;
  marked_ = false;
  errorCode_ = kRecordErrorNone;
  errorText_.SetNull();
  caller_.int2 = 0;
  // With char1 cleared, mode 11 marks no first token while Parse itself scans; a caller that wants
  // the mark sets char1 after Parse. char4 keeps its value.
  caller_.char1 = caller_.char2 = caller_.char3 = 0;

  const int32_t length = LineLength();
  int32_t colon = 0;
  while (colon < length && At(colon) != ':') ++colon;
  if (colon < length) {
    headEnd_ = colon;
  } else {
    // A line without a head part translates the headword itself.
    line_ = headword + ":" + line;
    headEnd_ = static_cast<int32_t>(headword.GetLength());
  }
  // The line holds at least a ':' by now, so the index is not negative. The ';' stops the target
  // loop: without it ScanToken would answer false at the end of the line and a good line would
  // fail.
  if (At(LineLength() - 1) != ';') line_.AppendChar(';');

  // Each successful token moves the cursor on and NextToken refuses one
  // that runs past the head end, so both loops end.
  bool failed = false;
  while (!failed && At(cursor_) != ':') {
    if (!NextToken()) {
      failed = true;
      break;
    }
    // Taken before the count goes up, so the index starts at 0, and a later equal token replaces
    // an earlier one. Commas are tokens too: in "a, b:c;" with headword "b" the index is 2 and the
    // head count 3.
    if (SameText(token_, headword_)) headwordIndex_ = headCount_;
    CountUp(headCount_);
  }
  if (!failed) {
    cursor_ = headEnd_ + 1;
    // A second ':' in the target part makes ScanToken answer false, as does a ';' in the head
    // part; such a line gets status 1 while the error code stays kRecordErrorNone.
    while (At(cursor_) != ';') {
      if (!NextTargetToken()) {
        failed = true;
        break;
      }
      CountUp(targetCount_);
    }
  }
  if (failed) status_ = kRecordStatusBadLine;
  cursor_ = 0;
  return failed ? kParseFailed : kParsePassed;
}

bool CAttributeRecord::NextToken() {
  if (cursor_ > headEnd_) cursor_ = 0;
  // The second test catches a token that ran over the ':'. In "a(x:y)b;" the head ends at 3, but
  // skipping the parentheses carries the word on to 7, so the line fails.
  return ScanToken() && cursor_ <= headEnd_;
}

bool CAttributeRecord::NextTargetToken() {
  if (cursor_ <= headEnd_) cursor_ = headEnd_ + 1;
  return ScanToken();
}

// The part start is judged before blanks are skipped, so a blank behind the ':' does not lose the
// mark. The error code and text are not reset here; they last until the next Parse or failing
// group.
void CAttributeRecord::ResetTokenFields() {
  token_.SetNull();
  const bool atPartStart = cursor_ == 0 || cursor_ == headEnd_ + 1;
  const bool marksFirst =
      mode_ == kRecordModeMarkFirst ||
      (mode_ == kRecordModeAngleGroups && caller_.char1 != 0 && caller_.char4 == 0);
  marked_ = atPartStart && marksFirst;
  angleGroup_ = false;
  comma_ = false;
  partOfSpeech_ = 0;
  attributeMask_ = 0;
  quotedNames_.SetNull();
  secondNumber_ = 0;
  firstNumber_ = 0;
  quoted_ = false;
}

bool CAttributeRecord::ScanToken() {
  if (cursor_ >= LineLength()) return false;
  ResetTokenFields();

  bool ended = false;
  bool stopped = false;  // a ':' or ';' was met, or a group failed
  while (!ended && !stopped) {
    SkipBlanks();
    if (cursor_ >= LineLength()) break;
    switch (At(cursor_)) {
      case ':':
      case ';':
        stopped = true;
        break;
      case '"':
        ++cursor_;
        // The result is not needed: an empty pair of quotes is a valid token, with empty text and
        // the quoted flag set.
        ReadWord();
        if (At(cursor_) == '"') {
          ++cursor_;
          quoted_ = true;
          ended = true;
        }
        break;
      case '*':
        ++cursor_;
        marked_ = true;
        ended = true;
        break;
      case ',':
        ++cursor_;
        token_ = ",";
        comma_ = true;
        ended = true;
        break;
      // EndsWord does not list '<', so an angle group is recognised only where a word could begin.
      // Unlike braces it leaves marked_ alone.
      case '<':
        if (mode_ != kRecordModeAngleGroups) {
          Fail(kRecordErrorAngleGroup, "<");
          stopped = true;
          break;
        }
        ++cursor_;
        angleGroup_ = true;
        ended = ReadAttributeGroup();
        stopped = !ended;
        break;
      case '{':
        ++cursor_;
        marked_ = true;
        ended = ReadAttributeGroup();
        stopped = !ended;
        break;
      default: {
        // An empty word (only a parenthesised part) is dropped; a group or
        // a star right behind a word belongs to the same token.
        if (!ReadWord()) break;
        const char next = At(cursor_);
        ended = next != '{' && next != '*';
        break;
      }
    }
  }
  // Parse tests the character under the cursor for ':' and ';', so blanks in front of them must be
  // gone; "a : b ;" relies on this.
  SkipBlanks();
  return ended;
}

bool CAttributeRecord::ReadWord() {
  const int32_t length = LineLength();
  CRefString word;
  while (cursor_ < length) {
    const char c = At(cursor_);
    if (EndsWord(c)) break;
    if (c == '(') {
      while (cursor_ < length && At(cursor_) != ')') ++cursor_;
      Advance();
      continue;
    }
    word.AppendChar(c);
    ++cursor_;
  }
  // Only a '~' standing alone means the headword; "~s" is kept as written.
  if (word.GetLength() == 1 && word.GetAt(0) == '~') word = headword_;
  token_.Append(word);
  return !word.IsEmpty();
}

// Starts just behind the opening bracket and takes '}' or '>' as the end. For "2 Verb}" the first
// pass stores 2 as the first number and skips the blank; the second looks up Verb, sees '}' and
// steps past it.
bool CAttributeRecord::ReadAttributeGroup() {
  for (bool firstItem = true;; firstItem = false) {
    const bool quotedItem = At(cursor_) == '"';
    if (quotedItem) ++cursor_;
    const int32_t start = cursor_;
    while (cursor_ < LineLength() && IsGroupLetter(At(cursor_))) ++cursor_;
    const CRefString name = line_.Mid(static_cast<uint32_t>(start), static_cast<uint32_t>(cursor_ - start));
    if (quotedItem) {
      if (At(cursor_) != '"') return Fail(kRecordErrorUnclosedQuote, name);
      ++cursor_;
    }

    bool goOn = false;
    if (!name.IsEmpty()) {
      const char next = At(cursor_);
      if (next != '+' && next != '}' && next != '>') {
        return Fail(kRecordErrorBadCharacter, CRefString::FromChar(next));
      }
      if (quotedItem) {
        quotedNames_.Append(name);
        quotedNames_.AppendChar(';');
      } else if (!TakeGroupName(name)) {
        return false;
      }
      goOn = next == '+';
      Advance();
    } else {
      const int32_t digitsStart = cursor_;
      int32_t value = 0;
      while (IsAsciiDigit(At(cursor_))) {
        // Anything past the largest number fails alike; stop growing early.
        if (value <= kLargestGroupNumber) value = value * 10 + (At(cursor_) - '0');
        ++cursor_;
      }
      const CRefString digits =
          line_.Mid(static_cast<uint32_t>(digitsStart), static_cast<uint32_t>(cursor_ - digitsStart));
      // An item with neither letters nor digits arrives here with value 0, so "{}" passes as a
      // group whose first number is 0.
      if (!TakeGroupNumber(value, digits, firstItem)) return false;
      if (firstItem) {
        // Only blanks lead from the first number to further items.
        goOn = At(cursor_) == ' ';
        if (goOn) {
          SkipBlanks();
        } else {
          Advance();
        }
      } else {
        goOn = At(cursor_) == '+';
        Advance();
      }
    }
    if (!goOn) return true;
  }
}

bool CAttributeRecord::TakeGroupName(const CRefString& name) {
  uint8_t partOfSpeech = FindPartOfSpeechByName(name);
  if (partOfSpeech == kPosUnknown && name.GetLength() <= 4) {
    // Most abbreviations of three letters are written with a dot (Adj.).
    CRefString abbreviation = name;
    if (abbreviation.GetLength() == 3) abbreviation.AppendChar('.');
    partOfSpeech = FindPartOfSpeechByAbbreviation(abbreviation);
  }
  if (partOfSpeech != kPosUnknown) {
    partOfSpeech_ = partOfSpeech;
    return true;
  }
  // The lookup uses the part of speech read so far, so the order inside a group counts: in
  // {Noun+Plural} the name Plural is sought under Noun.
  const uint32_t mask = FindAttributeMask(name, partOfSpeech_);
  if (mask == 0) return Fail(kRecordErrorUnknownName, name);
  attributeMask_ |= mask;
  return true;
}

bool CAttributeRecord::TakeGroupNumber(int32_t value, const CRefString& digits, bool first) {
  if (value > kLargestGroupNumber) return Fail(kRecordErrorBadNumber, digits);
  if (first) {
    firstNumber_ = static_cast<uint8_t>(value);
    return true;
  }
  if (secondNumber_ != 0) return Fail(kRecordErrorBadNumber, digits);
  secondNumber_ = static_cast<uint8_t>(value);
  return true;
}

CAttributeRecordArray* CAttributeRecordArray::Clone() const {
  CAttributeRecordArray* copy = new (std::nothrow) CAttributeRecordArray;
  if (copy == nullptr) return nullptr;
  copy->Assign(*this);
  // Assign takes over this array's status; any other difference is its own
  // failed allocation.
  if (copy->GetCount() != GetCount() || copy->GetStatus() != GetStatus()) {
    delete copy;
    return nullptr;
  }
  return copy;
}

void DestroyAttributeRecordArray(CAttributeRecordArray* array) { delete array; }

bool AttachAttributeRecordArray(CAttributeRecordListRef& holder, CAttributeRecordArray* array) {
  return holder.Attach(array, &DestroyAttributeRecordArray);
}

CAttributeRecordArray* OwnAttributeRecordArray(CAttributeRecordListRef& holder) {
  CAttributeRecordArray* array = holder.GetArray();
  if (array != nullptr && holder.GetRefCount() <= 1) return array;
  array = array == nullptr ? new (std::nothrow) CAttributeRecordArray() : array->Clone();
  // A failed attach has already destroyed the array, so deleting it here would free it twice.
  if (array == nullptr || !AttachAttributeRecordArray(holder, array)) return nullptr;
  return array;
}

const CAttributeRecord& GetAttributeRecord(const CAttributeRecordListRef& holder, uint32_t index) {
  const CAttributeRecordArray* array = holder.GetArray();
  if (array == nullptr) {
    static const CNeverDestroyed<CAttributeRecord> empty;
    return empty.Get();
  }
  return array->GetAt(index);
}
