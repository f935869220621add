// Attribute records: the tokenizer of dictionary translation lines.
//
// A translation line reads "head words : target words ;". A word may be
// quoted ("..."), marked with '*', and followed by an attribute group in
// braces that names a part of speech, attributes and up to two small
// numbers ({Noun+Plural}, {2 Verb}); in mode 11 a group may also stand in
// angle brackets. Parse checks a whole line once; NextToken and
// NextTargetToken then hand out one token at a time with its markers, part
// of speech and attribute mask decoded.
//
// CAttributeRecord is a value: copies share its strings and its
// alternatives (a copy-on-write CTransWord). Parse sets the status to 1 when
// the line fails the check and leaves the error code and text of the
// failing group for the caller to report. CAttributeRecordArray is a
// growable array (status 3000, also through its sink, when memory runs
// out). Nothing here throws.
#pragma once

#include <cstdint>

#include "base/containers/Arrays.h"
#include "base/strings/RefString.h"
#include "model/EngineContainers.h"
#include "model/elements/TransWord.h"

// The modes with a meaning of their own.
inline constexpr char kRecordModeMarkFirst = 3;    // the first token of each part is marked
inline constexpr char kRecordModeAngleGroups = 11;  // groups may stand in <...>

// The error codes a failed token leaves in the record.
enum : char {
  kRecordErrorNone = 0,
  kRecordErrorBadCharacter = 5,  // a character other than '+', '}', '>' after a name
  kRecordErrorUnknownName = 6,   // neither part of speech nor attribute
  // A second number given twice, or a number above 8: both are numbers the
  // group cannot take (the error text holds the digits).
  kRecordErrorBadNumber = 7,
  kRecordErrorUnclosedQuote = 8,  // a quoted item without its closing quote
  kRecordErrorAngleGroup = 10,    // <...> outside mode 11
};

// The status of a record whose line failed the check.
inline constexpr int32_t kRecordStatusBadLine = 1;

class CAttributeRecord {
 public:
  // Parse answers true when the line FAILED the check (the entry editor's
  // validation is written against this sense).
  static constexpr bool kParseFailed = true;
  static constexpr bool kParsePassed = false;

  // Fields the record only stores, clears and copies for its caller. Parse
  // clears int2 and char1 to char3; in mode 11 a token is marked at the
  // start of a part when char1 is set and char4 is clear.
  struct SCallerFields {
    int32_t int1 = 0;
    int32_t int2 = 0;
    char char1 = 0;
    char char2 = 0;
    char char3 = 0;
    char char4 = 0;
  };

  // Everything 0 or empty.
  CAttributeRecord() = default;
  // Stores the kind, parses the line (see Parse), then stores the
  // alternatives and the second caller flag.
  CAttributeRecord(int32_t kind, const CRefString& headword, char mode, char callerFlag,
                   const CRefString& line, const CTransWord& alternatives, char callerFlag2);
  // Copies every field: strings and alternatives are shared.
  CAttributeRecord(const CAttributeRecord&) = default;
  CAttributeRecord& operator=(const CAttributeRecord&) = default;
  void Assign(const CAttributeRecord& other) { *this = other; }

  // Stores the line and checks it: every token of the head part (up to the
  // first ':') and of the target part (up to the closing ';') must scan. A
  // line without ':' is taken as the headword's target part; a missing
  // final ';' is added. Answers kParseFailed (true, status 1) when a token
  // failed, kParsePassed (false, status 0) otherwise. The cursor is 0
  // afterwards.
  bool Parse(const CRefString& headword, char mode, char callerFlag, const CRefString& line);

  // Token by token. NextToken reads the head part (starting over from the
  // beginning once the cursor has passed it) and answers true for a token
  // of the head part; NextTargetToken reads the target part (jumping past
  // the ':' first) and answers true for any token read.
  bool NextToken();
  bool NextTargetToken();
  // Puts the cursor just past the ':'.
  void SkipToTargets() { cursor_ = headEnd_ + 1; }
  // Reads the token at the cursor and fills the token fields; false at a
  // ':' or ';', at the end of the line, or when a group fails (the error
  // code and text then say why).
  bool ScanToken();

  // The line and its parts.
  int32_t GetStatus() const { return status_; }
  int32_t GetKind() const { return kind_; }
  char GetMode() const { return mode_; }
  char GetCallerFlag() const { return callerFlag_; }
  char GetCallerFlag2() const { return callerFlag2_; }
  const CRefString& GetHeadword() const { return headword_; }
  const CRefString& GetLine() const { return line_; }
  int32_t GetCursor() const { return cursor_; }
  // Where the ':' that ends the head part stands.
  int32_t GetHeadEnd() const { return headEnd_; }
  uint8_t GetHeadCount() const { return headCount_; }
  // Which head token equals the headword (0 when none does).
  uint8_t GetHeadwordIndex() const { return headwordIndex_; }
  uint8_t GetTargetCount() const { return targetCount_; }
  const CTransWord& GetAlternatives() const { return alternatives_; }
  const SCallerFields& GetCallerFields() const { return caller_; }
  SCallerFields& CallerFields() { return caller_; }

  // The current token.
  const CRefString& GetToken() const { return token_; }
  bool IsMarked() const { return marked_; }
  bool HasAngleGroup() const { return angleGroup_; }
  bool IsComma() const { return comma_; }
  bool IsQuoted() const { return quoted_; }
  uint8_t GetPartOfSpeech() const { return partOfSpeech_; }
  uint32_t GetAttributeMask() const { return attributeMask_; }
  // The group's quoted names, each followed by ';'.
  const CRefString& GetQuotedNames() const { return quotedNames_; }
  uint8_t GetFirstNumber() const { return firstNumber_; }
  uint8_t GetSecondNumber() const { return secondNumber_; }
  char GetErrorCode() const { return errorCode_; }
  // The offending character or name.
  const CRefString& GetErrorText() const { return errorText_; }

 private:
  // The character at a position; 0 past the end of the line.
  char At(int32_t position) const { return line_.GetAt(static_cast<uint32_t>(position)); }
  int32_t LineLength() const { return static_cast<int32_t>(line_.GetLength()); }
  void SkipBlanks() {
    while (At(cursor_) == ' ') ++cursor_;
  }
  // Moves past one character, never past the end of the line.
  void Advance() {
    if (cursor_ < LineLength()) ++cursor_;
  }
  void ResetTokenFields();
  bool ReadWord();
  bool ReadAttributeGroup();
  // One name of a group, the cursor just behind it: a part of speech or an
  // attribute of the token's part of speech.
  bool TakeGroupName(const CRefString& name);
  // One number of a group; `first` for the group's first item.
  bool TakeGroupNumber(int32_t value, const CRefString& digits, bool first);
  bool Fail(char code, const CRefString& text) {
    errorCode_ = code;
    errorText_ = text;
    return false;
  }

  int32_t status_ = 0;
  int32_t kind_ = 0;
  char mode_ = 0;
  char callerFlag_ = 0;
  CRefString headword_;
  int32_t cursor_ = 0;
  CRefString line_;
  int32_t headEnd_ = 0;
  uint8_t headCount_ = 0;
  uint8_t headwordIndex_ = 0;
  uint8_t targetCount_ = 0;
  SCallerFields caller_;
  CRefString token_;
  bool marked_ = false;
  bool angleGroup_ = false;
  bool comma_ = false;
  uint8_t partOfSpeech_ = 0;
  uint32_t attributeMask_ = 0;
  CRefString quotedNames_;
  uint8_t secondNumber_ = 0;
  uint8_t firstNumber_ = 0;
  char errorCode_ = kRecordErrorNone;
  CRefString errorText_;
  bool quoted_ = false;
  char callerFlag2_ = 0;
  CTransWord alternatives_;
};

// The records of one translation line: the growable-array scheme (capacity
// the need plus 5; status 3000, and the sink, when memory runs out; reads
// past the end give a shared empty record). A value: copying copies the
// records.
class CAttributeRecordArray : public CGrowableArray<CAttributeRecord> {
 public:
  bool Append(const CAttributeRecord& record) { return Add(record); }
  // Grows the array to reach the index.
  bool SetAt(uint32_t index, const CAttributeRecord& record) { return SetAtGrow(index, record); }
  void Clear() { RemoveAll(); }
  // A new array holding copies of the records and this array's status;
  // null when memory runs out. The caller owns it.
  CAttributeRecordArray* Clone() const;
};

// The destroy function that goes with an array handed to a
// CAttributeRecordListRef.
void DestroyAttributeRecordArray(CAttributeRecordArray* array);
// Hands the array over to the holder (see CAttributeRecordListRef::Attach);
// false, with the array already destroyed, when memory is short.
bool AttachAttributeRecordArray(CAttributeRecordListRef& holder, CAttributeRecordArray* array);
// The holder's array to append to: a new one when it has none, a copy when
// another holder shares it (which keeps what it had). Null when memory is
// short.
CAttributeRecordArray* OwnAttributeRecordArray(CAttributeRecordListRef& holder);

// Record `index` of the holder's array (the shared empty record past its
// end), or a static empty record when the holder has no array.
const CAttributeRecord& GetAttributeRecord(const CAttributeRecordListRef& holder, uint32_t index);
