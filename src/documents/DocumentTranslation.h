// CDocumentTranslation: the document a session's document translation
// owns, with what splitting a record into tokens and rebuilding its MDF
// text from the translated tokens need: the record's leading and trailing
// markup and the character formats in force where its text starts and
// ends.
//
// SplitParagraph gives the tokens of a record's text, each with the MDF
// text of the character formats that apply to it as its info, and carries
// the formats from one record to the next in the caller's format state.
// WriteSegmentText builds a record's translated MDF text: each token's
// format changes, the text escaped ('\' "\092", '>' "\062", '<' "\060"),
// blanks by the two spacing tables, and runs of words the look-up did not
// find enclosed in "<cz1l1>" ... "<cz1l0>" with the caller's marks around
// each such word. A blank between two words stands outside a format that
// ends or begins there (the changes that end one go before it), and a word
// the rules made without formats (the sentence's final mark) takes the
// formats of the same text in the record, so neither blanks nor marks move
// into runs they stood outside of. A paragraph's body is cut into tokens by the analysis'
// text segmenter of the tagged kind, so documents split words exactly as
// typed text does (markup between tokens is their gap, escapes decoded).
// A link or span keeps the words it held: a word with format changes or
// objects' anchors inside it (touching links, an RTF field's braces) goes
// out with them when the translation keeps it, whatever its case; a mark
// the rules made takes the formats of the record's own mark of its text
// that no other output token stands for; and the words of a run the rules
// cut apart with words from outside it go together, in their order.
// A tab or a line break between two words of a sentence (the segment
// reader keeps those inside their record), a form feed, a vertical tab or
// a run of more than one blank (a text table's columns) parts the words as
// a blank does and comes back in front of the word it stood before.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/core/AllocationFailure.h"
#include "base/strings/RefString.h"
#include "documents/MdfDocument.h"
#include "documents/file/KnownWords.h"
#include "documents/mdf/MdfElementList.h"
#include "model/sentence/SentenceContext.h"
#include "model/sentence/SharedWordList.h"
#include "model/sentence/TokenSpacing.h"

// The allocation of a session's document object, for the allocation seam.
inline constexpr CAllocationSite kDocumentAllocation{"document translation"};

// The progress a translation step reports once `index` of `count` records
// are done: 10 at the start, up to 90 at the end. Computed in 64 bits, since
// 80 times an index past about 27 million records passes 32 bits.
inline int32_t DocumentStepProgress(uint64_t index, uint64_t count) {
  constexpr uint64_t kStart = 10;
  constexpr uint64_t kSpan = 80;
  if (count == 0 || index >= count) return static_cast<int32_t>(kStart + kSpan);
  return static_cast<int32_t>(kStart + kSpan * index / count);
}

class CDocumentTranslation : public CMdfDocument {
 public:
  CDocumentTranslation() = default;

  // Whether a record's text has anything outside markup besides blanks
  // and tabs; a record without is neither counted nor translated.
  static bool HasText(const CRefString& text);
  // Whether a paragraph style's name is one of preformatted text (code),
  // whose records are kept as they are, untranslated.
  static bool IsPreformattedStyle(const CRefString& name);

  // Splits the record's text into the token list (emptied first); the
  // known-word test decides whether a word with a full stop is one token.
  void SplitParagraph(CSharedWordList& tokens, IMdfKnownWords* words, int32_t session,
                      CMdfElementList& formatState, const CRefString& text);
  // Replaces each token's info by the formats that change at that token.
  void ReduceWordFormats(CSharedWordList& tokens);
  void JoinFormatsAroundMovedMarks(CSharedWordList& tokens) const;
  bool StoodBetween(const CRefString& mark, const CRefString& formats) const;
  bool EndedRun(const CRefString& mark, const CRefString& formats) const;
  static bool LeavesElements(const CRefString& mark, const CRefString& before);
  bool StoodInOneRun(const std::string& key) const;
  // Puts the words of a link or span the rules cut apart together again;
  // order_ then gives each output token's place in the rules' order.
  void GatherCutRuns(CSharedWordList& tokens);
  void KeepMarksOutOfEndedSpans(CSharedWordList& tokens) const;
  // Whether output token i stands for a source word the look-up did not
  // find.
  static bool IsUnfoundWord(uint32_t index, const CSentenceContextRef& context);
  // The record's translated MDF text from the output tokens of its last
  // split.
  CRefString WriteSegmentText(CSharedWordList& tokens, const CSentenceContextRef& context,
                              const CRefString& markerPrefix, const CRefString& markerSuffix);

  const CRefString& GetParagraphPrefix() const { return prefix_; }
  const CRefString& GetParagraphSuffix() const { return suffix_; }
  const CMdfElementList& GetStartFormats() const { return startFormats_; }
  const CMdfElementList& GetEndFormats() const { return endFormats_; }

 private:
  CRefString prefix_;
  // Whether the paragraph of the last record split is kept as it stands:
  // the records of its later sentences are too.
  bool preformatted_ = false;
  CMdfElementList startFormats_;
  CRefString suffix_;
  CMdfElementList endFormats_;
  // The tokens of the last split, for the formats of words the rules made.
  CSharedWordList input_;
  // The place in the rules' order of each token written.
  std::vector<uint32_t> order_;
  // The carried-markup (bytes) formats that a blank beside a change of
  // formats stood in, in the last split's text, once each: where a blank
  // between two runs of the translation belongs.
  std::vector<CMdfElement> blankContexts_;
  // The format changes (as MDF text) that stood in front of a blank in
  // the last split's text: in the translation they go before it again (an
  // object's anchor right after its word, a font that ends with a group).
  std::set<std::string> changesBeforeBlanks_;
  // Those that stood after a gap's first blank (and never before one).
  std::set<std::string> changesAfterBlanks_;

  // Notes the bytes formats in effect at a gap's first blank: those before
  // the gap changed by the gap's markup in front of the blank.
  void NoteBlankContexts(const std::string& beforeBlank, const CMdfElementList& running);
  void NoteChangesAfterBlank(const std::string& gap, const std::string& beforeBlank);
  bool IsBlankContext(const CMdfElement& element) const;
  // The longest blank context of the change's code that both the value
  // before and the change's value begin with and that is shorter than the
  // value before; an empty element when there is none.
  CMdfElement SharedContext(const CMdfElement& before, const CMdfElement& change) const;
  // Whether a change of carried markup that closes some elements and opens
  // others goes before the blank in front of its word; a change back to a
  // shared context that should go there first is added to ending.
  bool SwitchGoesBeforeBlank(const CMdfElement& before, const CMdfElement& change, std::string& ending) const;

  CMdfElementList FormatsOfNewToken(const CRefString& text, uint32_t& searched) const;
  CMdfElementList FormatsBetween(const CMdfElementList& before, const CSharedWordList& tokens, uint32_t at) const;

  // A token of the last split with format changes inside it (a word of
  // two links, a quote that closes a link): its text, its MDF text from its
  // first character to its last, and the changes inside. A translation
  // that keeps the word writes it with them, each once.
  struct SWholeToken {
    std::string text;
    std::string raw;
    // The formats it began in (its info).
    std::string info;
    CMdfElementList inside;
    bool used = false;
  };
  static constexpr size_t kMaxWholeTokens = 4096;
  void NoteWholeToken(const std::string& text, const std::string& inside, const std::string& raw,
                      const std::string& info);
  std::vector<SWholeToken> wholeTokens_;
  // The output tokens written as a whole token, by index (into wholeTokens_,
  // which does not change while they are written).
  std::map<uint32_t, const SWholeToken*> rawTokens_;

  // The spaced marks of the last split in order, with the blanks they had
  // on either side (TokenSpacing.h).
  CSpacedMarks spacedMarks_;

  // The tabs, line breaks and other layout (BreakOf) inside the last
  // split's sentence, each with the blanks around it, as the record held
  // them: the word after one
  // (and the word after that) carries its number in its info (after the
  // formats) through the translation, and it is written again in front of
  // the first output token that stands for that word, in place of the
  // blank there.
  std::vector<std::string> breaks_;
  // Takes the numbers off the tokens' infos: for each token (-1 for none)
  // the break right before it and the break before the token before it.
  void TakeBreakNumbers(CSharedWordList& tokens, std::vector<int32_t>& before, std::vector<int32_t>& later) const;
};
