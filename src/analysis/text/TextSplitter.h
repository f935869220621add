// The token splitters under the text segmenter (TextSegmenter.h): one
// token state machine over Windows-1252 text, in three kinds.
//
//   CPlainTextSplitter     plain text;
//   CTaggedTextSplitter    text with markup tags ("<" to ">") and three-digit
//                          backslash escapes ("\060" is "<"), as the document
//                          converter hands paragraphs over;
//   CExtendedTextSplitter  plain text in which a stretch framed by a start
//                          and an end marker is protected from translation.
//
// NextToken gives one token per call with the text that stood before it and
// was not itself a token (tags, a protected stretch): the gap. Blanks, tabs
// and control characters between tokens are dropped. Token kinds:
//   0 word: letters, with apostrophes and single inner periods kept inside;
//   1 a token that begins with a digit, or mixes letters with digits or
//     punctuation ("3.5", "well-known", "$5"), or a path, an address, an
//     option or a symbol of code (IsKeptAsWritten: "~/.bashrc",
//     "--no-floppy", "-la", "//", "C#");
//   2 punctuation: one character or the longest symbol ("...", "==>");
//     a lone straight double quotation mark comes back as the opening-quote
//     token "-\"" before a letter, a digit or a path and as the closing-quote token
//     "\"-" otherwise; a straight single one as "-'" before a token kept
//     as written and as "'-" after one that such a quote opened;
//   6 a word followed by its period, period included ("etc.", "J.R.R.");
//   7 the end of the text: the token is empty and the gap holds what
//     followed the last token.
//
// The end of the text is its length: a zero byte inside it is a control
// character like any other. The splitter never reads outside the text, and
// every call of NextToken at the end answers 7 again.
//
// Tagged kind: a tag inside a word does not end the word; its text becomes
// part of the next token's gap. A tag still open at the end of the text
// goes into the gap of the end kind. A "<" inside a tag is broken markup:
// the splitter's status becomes kSplitterBrokenTag, NextToken answers 7 with
// the open tag as the gap, and keeps answering 7 until it is reset; the
// caller can tell that end from the real one by the status.
//
// Extended kind: at the start of every call, after blanks and controls, a
// start marker whose end marker follows makes the stretch from the start
// marker to the end of the end marker (markers included) the gap of the
// next token; stretches that follow one another, blanks between, make one
// gap. A start marker without an end marker after it is ordinary text. The
// marker strings belong to the caller and are read at every call; the
// search for an end marker remembers where it found none, so a text full of
// unmatched markers is scanned in linear time.
//
// Splitters are counted bodies (TCountedHandle) and copy-on-write through
// Clone; copying otherwise is not allowed. The text is the caller's and is
// not copied: it must outlive the splitter and stay unchanged while it is
// read (Reset renews the reference).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/AllocationFailure.h"
#include "base/containers/CountedHandle.h"
#include "base/strings/RefString.h"

// Allocation of a splitter, by the segmenter or by Clone.
inline constexpr CAllocationSite kTextSplitterAllocation{"text splitter"};

// Token kinds.
enum : int {
  kTokenWord = 0,
  kTokenNumber = 1,  // begins with a digit, or mixes classes
  kTokenPunctuation = 2,
  kTokenBlank = 3,     // ScanCharToken and ScanLineToken only
  kTokenControl = 4,   // ScanCharToken and ScanLineToken only
  kTokenTag = 5,       // ScanCharToken of the tagged kind only
  kTokenWordPeriod = 6,
  kTokenEnd = 7,
  kTokenField = 8,     // ScanTabField only
  kTokenLineEnd = 9,   // ScanLineToken only
};

// Splitter kinds.
enum : int {
  kSplitterPlain = 0,
  kSplitterTagged = 1,
  kSplitterExtended = 2,
};

// Splitter statuses.
enum : int {
  kSplitterBrokenTag = 1,  // a "<" inside a tag ended the scan
};

// Character classes of the token machine.
enum : uint8_t {
  kCharLetter = 1,  // letters, "_", "+", and the upper half but its marks
  kCharDigit = 2,
  kCharPunctuation = 3,
  kCharControl = 4,  // also a zero byte inside the text
  kCharEnd = 5,      // never in the table: the end is the text's length
  kCharOpenAngle = 6,
  kCharBlank = 7,
  kCharTab = 8,
  kCharHyphen = 10,
  kCharCloseAngle = 12,
  kCharLineEnd = 14,  // carriage return and line feed, in ScanLineToken only
};

// The class of a byte (0 is a control character).
uint8_t GetCharClass(uint8_t byte);

// Whether the text begins as a path, an address or an option does ("/" and
// a letter, a digit or ".", "~/", "./", "../", a pattern's "*." and a
// letter, a digit or ".", or "--" or "-" and a letter). The token machine takes such a stretch, from a token's start
// (not right after a letter or digit) to the next blank (the closing marks
// after it left out), as one token of kind 1, which is written as it
// stands and is no word to take apart.
bool BeginsPath(std::string_view text);
// Whether a token is one the analysis keeps as written, whole: a path, an
// address or an option (BeginsPath), a symbol of code (two marks or more
// with one prose does not use, "//", "::", "->"), or a name that ends in
// number signs ("C#"). The token machine makes each of them one token,
// and the marks between two straight quotes of one kind too ("/" in
// "\"/\"", a quote before one opening it).
bool IsKeptAsWritten(std::string_view token);

// The mark lists. Each takes a text of `length` bytes.
// Closing marks: ) " ] } ' ` . ! ? and 0x92; '' and two 0x92.
bool IsClosingMark(const char* text, uint32_t length);
// One character against " ' ( [ { < and 0xBF 0xA1 0x84 0x8B 0x91 0x93 0xB8
// 0xAB; a longer text against -- >> << `` and two 0x91.
bool IsOpeningMark(const char* text, uint32_t length);
// One character against "<"; a longer text against -- >> << .. ...
bool IsWordBreakMark(const char* text, uint32_t length);
// The symbols that make one punctuation token: :\ ... .. `` -- 0x91 0x91
// '' := == <= >= != <> >> << && || ==>.
bool IsSymbol(const char* text, uint32_t length);
// True when some symbol begins with the text (the empty text included).
bool IsSymbolPrefix(const char* text, uint32_t length);

// The quote tokens a lone straight double quotation mark becomes.
inline constexpr char kOpeningQuoteToken[] = "-\"";
inline constexpr char kClosingQuoteToken[] = "\"-";
// Those a straight single quotation mark becomes around a token kept as
// written ("'/'", "'~/.bashrc'"); elsewhere it stays the mark it is.
inline constexpr char kOpeningSingleQuoteToken[] = "-'";
inline constexpr char kClosingSingleQuoteToken[] = "'-";

// A scanning state: what RestorePosition puts back. The accumulator holds
// the characters of a token being scanned; between calls it is empty, as
// every scan begins by emptying it.
struct CSplitterState {
  CRefString pendingGap;
  uint32_t position = 0;
  CRefString accumulator;
};

class CTextSplitter : public CCountedBody {
 public:
  // Over the text from position 0. REQUIRES: the text outlives the splitter.
  explicit CTextSplitter(const CRefString& text) : text_(&text) {}
  CTextSplitter(const CTextSplitter&) = delete;
  CTextSplitter& operator=(const CTextSplitter&) = delete;
  // Splitters are released through the base, by their counted handle.
  virtual ~CTextSplitter() = default;

  // A character-level scanner, not used by the segmenter: one token per
  // call with an empty gap: a run of letters (kind 0; digits after the
  // first letter stay in), a run of digits (1, letters after them stay in),
  // one punctuation character (2), a run of blanks and tabs (3), one
  // control character (4), the end (7). The tagged kind also answers a
  // whole tag as kind 5 (an open tag runs to the end) and decodes escapes
  // (an escaped character counts by its own class).
  virtual int ScanCharToken();
  // The token machine; leaves the token and the gap in the splitter.
  virtual int NextToken();
  // A field of a tab-separated line, not used by the segmenter: the text up
  // to the next tab or the end (kind 8, the tab consumed, an empty field
  // between two tabs an empty token), then 7 once the text is used up. The
  // tagged kind moves tags into the field's gap and decodes escapes.
  virtual int ScanTabField();
  // A line scanner, not used by the segmenter: a run of letters and digits
  // (0 when it begins with a letter, 1 with a digit), a run of punctuation
  // (2), a run of blanks and tabs (3), one line end (9; a carriage return
  // with its line feed is one), one other control character (4), the end
  // (7). The tagged kind moves tags into the gap and decodes escapes.
  virtual int ScanLineToken();
  // A new splitter of the same kind and state, count 0 (the handle that
  // takes it counts it); null when it cannot be allocated.
  virtual CTextSplitter* Clone() const = 0;
  virtual void SavePosition(CSplitterState& state) const;
  virtual void RestorePosition(const CSplitterState& state);

  // Starts again over the text: position 0, scratch values and the four
  // strings emptied, the status cleared.
  void Reset(const CRefString& text);

  const CRefString& GetToken() const { return token_; }
  const CRefString& GetGap() const { return gap_; }
  uint32_t GetPosition() const { return position_; }
  int GetStatus() const { return status_; }

 protected:
  // Copies the state Clone carries into a fresh splitter of the same kind.
  void CopyStateTo(CTextSplitter& copy) const;
  // Runs the token machine; `tagged` turns on tags and escapes.
  int RunTokenMachine(bool tagged);
  // Whether tags and escapes are read (the tagged kind).
  virtual bool IsTagged() const { return false; }

  const CRefString* text_;
  int status_ = 0;
  // Scratch values of the kinds, zero after a reset: the extended kind
  // remembers its last end-marker search here (from, found at, valid).
  uint32_t scratch_[3] = {0, 0, 0};
  uint32_t position_ = 0;
  CRefString token_;
  CRefString accumulator_;
  CRefString gap_;
  CRefString pendingGap_;

 private:
  // The token of one character, made at its first use and shared by every
  // later token of that character (most punctuation, "a", "I").
  const CRefString& SingleToken(char character);
  // The opening or the closing quote token, made at its first use and
  // shared likewise.
  const CRefString& QuoteToken(bool opening);

  struct SScan;
  template <bool Tagged>
  class CTokenScan;
  template <bool Tagged>
  int ScanToken();
  // The common tokens without the machine: blanks, then a run of letters,
  // a run of letters and digits that begins with a digit, or one mark,
  // followed by a blank, a tab, a control character or the end. Leaves
  // the splitter as the machine would; kNotSimple, and nothing changed,
  // for any other token.
  static constexpr int kNotSimple = -1;
  template <bool Tagged>
  int ScanSimpleToken();
  // Moves the pending gap into the gap.
  void TakeGap() {
    // Most tokens have no gap before them and none before the last one.
    if (pendingGap_.GetBody() == nullptr && gap_.GetBody() == nullptr) return;
    gap_ = static_cast<CRefString&&>(pendingGap_);
    pendingGap_.Empty();
  }
  // Reads the next character for the scanners other than the machine:
  // decodes an escape in the tagged kind. False at the end.
  bool ReadDecoded(const SScan& scan, uint8_t& c);
  // Moves a tag that starts at the position into the pending gap; false
  // when there is none (plain kinds, or no "<" here).
  bool TakeTag(const SScan& scan);

  CRefString singleTokens_[256];
  CRefString openingQuote_;
  CRefString closingQuote_;
};

class CPlainTextSplitter : public CTextSplitter {
 public:
  using CTextSplitter::CTextSplitter;
  CTextSplitter* Clone() const override;
};

class CTaggedTextSplitter : public CTextSplitter {
 public:
  using CTextSplitter::CTextSplitter;
  int NextToken() override;
  CTextSplitter* Clone() const override;

 protected:
  bool IsTagged() const override { return true; }
};

class CExtendedTextSplitter : public CTextSplitter {
 public:
  // The markers are the caller's (null reads as empty). REQUIRES: they
  // outlive the splitter.
  CExtendedTextSplitter(const CRefString& text, const CRefString* startMarker,
                        const CRefString* endMarker)
      : CTextSplitter(text), startMarker_(startMarker), endMarker_(endMarker) {}
  int NextToken() override;
  CTextSplitter* Clone() const override;

 private:
  // Skips blanks and controls, then takes protected stretches into the
  // pending gap.
  void TakeProtectedStretches();
  // Where the end marker next occurs at or after `from`; the text length
  // when it does not.
  uint32_t FindEndMarker(const char* text, uint32_t length, uint32_t from);

  const CRefString* startMarker_;
  const CRefString* endMarker_;
  // The end marker the remembered search was made for.
  CRefString searchedMarker_;
};

// A new splitter of the kind (any other value gives the plain kind), or
// null when it cannot be allocated.
CTextSplitter* MakeTextSplitter(int type, const CRefString& text, const CRefString* startMarker,
                                const CRefString* endMarker);
