// CGermanInflector: the inflection engine of German (1002). It keeps the
// tables and pattern languages of the shared engine and adds what German
// needs on top:
//   - separable prefixes: a verb with the attribute Separable leaves its
//     prefix apart in finite forms (handed back for the caller to place)
//     and joins it in front of the infinitive and participles;
//   - "ge": an ending token with a leading 'G' asks for "ge" in front,
//     given unless the form follows an inseparable prefix or ends a long
//     -ieren verb (TakesGePrefix); SupressGE refuses it, ForceGE forces it
//     (and wins);
//   - "zu": a word given as "zu " + verb gets its zu-infinitive
//     (prefix + "zu" + stem);
//   - umlauts: an ending token beginning with '"' puts an umlaut on the
//     first umlautable vowel of the word's last n characters (n from the
//     reading's specification GerNounPl; 0 the whole word), and recognition
//     takes it off again;
//   - recognition of words with a capital initial only through records with
//     ending flag 16 (or a recognition text beginning with '*'), adjective
//     endings on participles ("gekaufte" is an adjective of "kaufen"), and
//     infinitives with "-ens" ("Kaufens").
//
// Recognition takes each ending record against the surface word afresh: no
// record's changes reach the next. The records are filed by the texts a
// word must end with for each to apply (the "ge" and adjective marks
// understood), and those of a lone umlaut apart, so a word tries only
// those its endings and umlauts reach; a word with a capital initial
// tries only those that allow one, and no word tries a record whose
// searched text holds a letter the word lacks. Like every engine it keeps a
// selected class between calls and serves one caller at a time; nothing
// is thrown.
#pragma once

#include <cstdint>

#include "base/strings/LangString.h"
#include "base/strings/RefString.h"
#include "model/grammar/ByteVector.h"
#include "morphology/EndingIndex.h"
#include "morphology/Inflector.h"
#include "morphology/MorphologyFileFormat.h"

class CFormBuffer;

class CGermanInflector : public CInflector {
 public:
  // The adjective endings of a participle, numbered as the derived
  // readings use them: -e 1, -er 2, -en 3, -em 4, -es 5; 0 none.
  enum EAdjectiveEnding : uint8_t {
    kNoAdjectiveEnding = 0,
    kEndingE = 1,
    kEndingEr = 2,
    kEndingEn = 3,
    kEndingEm = 4,
    kEndingEs = 5,
  };

  CGermanInflector(CLanguageTableProvider* provider, CDictionaryTable* host);

  CLangString ApplyEndingPattern(const CLangString& form, const CLangString& stemToken,
                                 const CLangString& endingToken) override;
  void GenerateForm(CRefString& word, const CWordInfoHandle& reading, uint8_t group,
                    uint8_t form, bool& ok, CRefString& prefix) override;
  void UndoFirstEndingPart(CRefString& text, uint16_t place, const CRefString& ending,
                           const CRefString& stem) override;
  bool MatchEndingEntry(int32_t number, const CLangString& word,
                        const CEndingRecord& record) override;
  bool AssignClassFeatures(CWordHandle& word, int32_t reading) override;
  bool AddDerivedEntries(CLangString& word, CWordHandle& result, bool& ok) override;
  uint8_t GetFormGroupCount(uint8_t partOfSpeech) const override;
  uint8_t GetFormCount(uint8_t partOfSpeech, uint8_t group) const override;
  bool MatchesForm(const CLangString& text, const CWordHandle& word, uint8_t reading,
                   uint8_t group, int32_t& formMask) override;
  bool AnalyseInflectedWord(const CLangString& word, CWordHandle& result, bool& ok) override;
  // A verb's group 1 and its participle groups place the prefix apart
  // from the others.
  uint8_t CellVariant(uint8_t partOfSpeech, uint8_t group, uint8_t form) const override;
  // The "ge" marks (one or two leading 'G') come off an ending token too.
  bool AppendedLetters(const CRefString& endingToken, bool doubling,
                       CRefString& letters) const override;
  // Not a "zu " infinitive, nor a separable verb (whose prefix stands apart).
  bool StartsFromEntryText(const CWordInfoHandle& reading) const override;
  // Vowel groups that a non-vowel follows, plus one for each of "BEE",
  // "EUE", "AUE" and "EA" the word holds. REQUIRES: the word folded to
  // plain letters and upper-cased.
  uint8_t CountSyllables(const CRefString& word) const override;

  // What record `number` (1-based) proposes for the word on its own, as
  // recognition tries each record: its match test, then its candidate
  // headword; false when it gives none.
  bool ProposeFromRecord(uint32_t number, const CLangString& word, CRefString& candidate);

  // The position of the word's last umlaut (one of "äëïöüÄÖÜ");
  // kNoPosition when it has none.
  static uint16_t LastUmlautPosition(const CRefString& word);
  // The position of the last umlaut of a word folded and upper-cased, where
  // ä stands as AE: the A, O or U of the last such pair whose vowel does
  // not close a diphthong (Feuer's UE is none); kNoPosition when none.
  static uint16_t LastFoldedUmlautPosition(const CRefString& word);
  // The umlaut a '"' recognition key stands for: the last one spelled as
  // an umlaut, else the last folded one.
  static uint16_t RecognitionUmlautPosition(const CRefString& word);
  // The letter without its umlaut; any other character unchanged.
  static char RemoveUmlaut(char character);
  // The word with an umlaut on the first of a, o, u, A, O, U in its last n
  // characters (the whole word for n 0); unchanged when that part has no
  // such vowel or n passes the word's length.
  static CRefString UmlautPart(const CRefString& word, uint32_t n);
  // Whether a form takes "ge": not when (the word ends in -ieren, or the
  // form begins with ver-, be-, ge-, ze- or e-) and the form has more than
  // two syllables. Both are compared folded and upper-cased.
  bool TakesGePrefix(const CRefString& word, const CRefString& form) const;
  // The separable prefix the word begins with; empty when none.
  static CLangString GetSeparablePrefix(const CRefString& word);
  // The feature vector of an adjective derived from a participle with that
  // ending; the zero vector for kNoAdjectiveEnding.
  const CFeatureVector& GetParticipleVector(uint8_t ending) const;
  // The adjective ending of a participle; the participle loses it in place.
  static uint8_t StripAdjectiveEnding(CRefString& participle);

 private:
  // What GenerateForm has made of a reading's cell before its ending
  // tokens are applied, and the outputs they go to.
  struct SGermanForm {
    CRefString& word;
    CRefString& prefix;
    bool& ok;
    const CWordInfoHandle& reading;
    const CAttributeSet& attributes;
    const CRefString& stem;  // the word without its separable prefix
    bool verb;
    uint8_t group;
  };
  // The ending tokens applied with the stem tokens, in a buffer; false,
  // with nothing changed, when the form would pass the buffer's room.
  bool ApplyTokensInBuffer(SGermanForm& made, const CRefStringArray& stemTokens,
                           const CRefStringArray& endingTokens);
  // The same with strings, for any length.
  void ApplyTokens(SGermanForm& made, const CRefStringArray& stemTokens,
                   const CRefStringArray& endingTokens);
  // "ge" in front of the form, in the case of its first letter.
  static bool PutGeInFront(CFormBuffer& form);
  // UmlautPart on a form in a buffer.
  static void SetUmlautInPart(CFormBuffer& form, uint32_t n);
  // One ending record against the surface word: the candidate headword in
  // `candidate` and true, or false when the record gives none.
  bool ProposeGermanCandidate(uint32_t number, const CLangString& word, CRefString& candidate);
  // A stem pattern of two parts, split at its comma once: the parts, and
  // each without its last character (the '$' that anchors it at the end).
  struct STwoPartStem {
    bool split = false;
    bool firstAnchored = false;
    CRefString first;
    CRefString second;
    CRefString firstUnmarked;
    CRefString secondUnmarked;
  };
  class CTwoPartStemArray : public CGrowableArray<STwoPartStem> {};
  // A two-part record undone on `x` as MatchAlternatives undoes it.
  bool UndoTwoPartEnding(const CEndingRecord& record, const STwoPartStem& stem,
                         const CRefString& x, CRefString& candidate);
  enum class EUndone : uint8_t { kCandidate, kNone, kTooLong };
  EUndone UndoTwoPartEndingInPlace(const CEndingRecord& record, const STwoPartStem& stem,
                                   const CRefString& x, CRefString& candidate);
  // Where the ending `t` stands in `x` by the stem's mark, as PlaceEnding
  // finds it, and the candidate with it undone; false when none.
  bool PlaceGermanEnding(const CEndingRecord& record, const CRefString& x, const CRefString& t,
                         bool removedGe, CRefString& candidate);
  // Where MatchEndingEntry found a two-part record's first part in a
  // text (the body it read, unchanged since), from which skip: the
  // candidate undoes the ending at the same place when the record reads
  // the word as it stands. Forgotten before each record.
  struct SFirstPart {
    const CEndingRecord* record = nullptr;
    const char* text = nullptr;
    uint8_t skip = 0;
    uint16_t place = kNoPosition;
  };
  SFirstPart firstPart_;
  // Where a two-part record's first part stands in the word being
  // recognised: the records of one word look for the same few first parts
  // (an umlaut, "IE", "RÄ"), each found once per word. By record, 1 + the
  // number of its first part among the distinct ones (0: a record that
  // looks for alternatives, found each time); by first part, its place and
  // the stamp of the word it was found in.
  struct SFoundPart {
    uint32_t stamp = 0;
    uint16_t place = kNoPosition;
  };
  class CFoundPartArray : public CGrowableArray<SFoundPart> {};
  CUIntArray firstPartIds_;
  CFoundPartArray foundParts_;
  uint32_t wordStamp_ = 0;
  // The text AnalyseInflectedWord tries records on while it does; null
  // otherwise, when nothing is kept.
  const CRefString* recognising_ = nullptr;
  // FindEnding of record `number`'s first part in the word, kept for the
  // word being recognised.
  uint16_t FirstPartInWord(int32_t number, const CLangString& word, const CEndingRecord& record);
  // Numbers the distinct first parts; false when memory runs out.
  bool NumberFirstParts();
  // FindKey of the record's first part in x, or the place MatchEndingEntry
  // found for it there.
  uint16_t FirstPartPlace(const CEndingRecord& record, const CRefString& x);
  // RecognitionUmlautPosition of the text, kept for the last text asked
  // about: every record of one word asks about the same few texts.
  uint16_t UmlautPositionIn(const CRefString& text);
  // A '"' key stands for the word's last umlaut; any other key is found as
  // the base finds it.
  uint16_t FindKey(const CEndingRecord& record, const CRefString& key,
                   const CRefString& word) override;
  // The participle readings of a recognised word become adjectives.
  void DeriveParticipleAdjectives(CLangString& word, CWordHandle& result);
  // An unrecognised word in -ens read as the infinitive without its "s".
  void RecogniseInfinitiveWithS(const CLangString& word, CWordHandle& result, bool& ok);

  // How recognition files an ending record: under keys (a word tries it
  // only when it ends in one), among the records a word with an umlaut
  // tries, or for every word.
  enum class EGermanFiling : uint8_t { kKeyed, kUmlaut, kEveryWord };
  // The filing of record `number`; kKeyed appends its keys.
  EGermanFiling GermanEndingKeysOf(uint32_t number, CRefStringArray& keys) const;
  // Whether MatchEndingEntry can let the record pass a word whose first
  // character has no lower case (a capital, as every folded word has):
  // only a record that allows capitals, or one whose ending is '*'.
  bool AdmitsCapitalInitial(const CEndingRecord& record) const;

  // The records one kind of word tries, filed by their keys.
  struct SRecordFiling {
    CEndingIndex index;
    // The keyed one-part records whose ending follows a "ge" mark, filed
    // by their keys, and the longest of those keys: taking the word's
    // first "ge" out changes its last letters when that "ge" stands among
    // them, and such a word also tries the records whose key ends it
    // without that "ge" (they place their ending there). A two-part
    // record's key ends the word as written, so the index finds it.
    CEndingIndex geIndex;
    uint32_t longestGeKey = 0;
    // The records that need an umlaut in the word, ascending.
    CUIntArray umlautRecords;
  };
  // The records a word whose first "ge" (at `geAt`) stands among its last
  // letters tries besides those its endings reach, merged with the umlaut
  // records when given; null when memory runs out. Valid until the next
  // call.
  const CUIntArray* GeRecordsFor(const SRecordFiling& filing, const CRefString& text,
                                 uint32_t geAt, const CUIntArray* umlautRecords);
  // Files the records `admits` lets in; false when memory runs out.
  template <typename Admits>
  bool FileRecords(SRecordFiling& filing, Admits admits) const;
  // Makes the stem caches and both filings; false when memory runs out.
  bool FileRecords();
  // The letters a word must hold for record `number` to propose anything
  // (see LetterBit): the text a record finds anywhere in the word, or the
  // first part of a two-part record, is searched for byte for byte in the
  // word or in the word with letters taken out. 0 where nothing is known.
  uint64_t RequiredLettersOf(uint32_t number) const;
  // The bit a byte sets in a letter mask; bytes that share a bit only make
  // the mask weaker, never wrong.
  static uint64_t LetterBit(char character) {
    return uint64_t{1} << (static_cast<uint8_t>(character) & 63u);
  }
  static uint64_t LettersOf(const CRefString& text, uint32_t from);

  // Records a word with a lower-case initial tries (every record that can
  // match a word at all), and those a word with any other initial tries:
  // MatchEndingEntry refuses it the others, so they are never visited.
  SRecordFiling lowerInitialFiling_;
  SRecordFiling capitalInitialFiling_;
  // The records a word tries besides those its endings reach (the "ge"
  // and umlaut records), ascending; made again for each word.
  CUIntArray geRecords_;
  CUIntArray extraRecords_;
  // The last text whose first "ge" ProposeGermanCandidate took out, where
  // it stood (-1: none) and the text without it: the records of one word
  // ask for the same few texts again and again.
  CRefString geText_;
  int32_t geAt_ = -1;
  CRefString geRemoved_;
  // The same for the adjective endings: the last text an 'A' record met,
  // whether it ends in -e, -er, -en, -em or -es, and the text without it.
  CRefString adjectiveText_;
  bool adjectiveEnding_ = false;
  CRefString adjectiveBase_;
  // Set while recognition tries verbs the dictionary does not mark
  // separable as separable ones.
  bool separableGuess_ = false;
  // The last text UmlautPositionIn was asked about, and its answer.
  CRefString umlautText_;
  uint16_t umlautAt_ = kNoPosition;
  bool umlautKnown_ = false;
  // By record, its recognition text without the first character; by stem
  // number, the folded stem without its final '!' or '$'.
  CRefStringArray textTails_;
  CRefStringArray unmarkedStems_;
  CTwoPartStemArray twoPartStems_;
  // By record, RequiredLettersOf: a word lacking one of them is not shown
  // the record at all.
  class CLetterMaskArray : public CGrowableArray<uint64_t> {};
  CLetterMaskArray requiredLetters_;
  CFeatureVector zeroVector_;
  CFeatureVector participleVectors_[5];  // A to E: endings -e, -er, -em, -en, -es
};
