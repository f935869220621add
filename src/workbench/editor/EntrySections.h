// Entry sections: the small tree the entry editor edits in place of the
// dictionary records, one section per editor row.
//
//   root (CEntrySection, kind 100)
//     headword sections (kind 101), one per dictionary entry of the word
//       word-class sections (kind 102), one per word class
//         translation sections (kind 103), one per translation line
//
// A section is a tree node (CTreeItem): the parent owns its children and
// deleting a section unlinks it and deletes its children. Every section
// keeps the editor's pair session (not owned).
//
// Validate (show) checks what a user may store: the headword's characters,
// uniqueness and word classes; a word class's morphology and translations;
// the syntax of a translation line (EntryValidation.h holds the rules). With
// show, every failed rule shows its message; without, the rules only
// answer. A check never changes the tree: it stores only the trimmed
// headword, the composed line text and an inflection pattern found as the
// engine's only one. The text rules are for what the user types: a
// headword or line read from a dictionary passes them while it stays as
// read (MarkAsRead).
//
// Several rules, and the text form of a line, change with the workbench's
// developer switch (IsDeveloperMode): then commas are allowed in
// headwords, and lines carry the flag byte in braces and the attributes in
// brackets.
//
// Sections own their data and links: copying is deleted (Assign copies the
// values the rows edit).
#pragma once

#include <cstdint>

#include "base/containers/ListItem.h"
#include "base/strings/RefString.h"
#include "model/grammar/FeatureSpec.h"
#include "model/reading/EntryRecord.h"

class CPairSession;
class CHeadwordSection;
class CWordClassSection;
class CTranslationSection;

// Section kinds; they are the characters 'd' to 'g'.
enum : int32_t {
  kSectionRoot = 100,
  kSectionHeadword = 101,
  kSectionWordClass = 102,
  kSectionTranslation = 103,
};

// Inflection-pattern values of a word-class section besides the engine's
// pattern numbers.
enum : uint8_t {
  kPatternNotChosen = 0,
  kPatternNone = 255,  // the stored record had none; also the engine's "no rule"
};

class CEntrySection : public CTreeItem {
 public:
  explicit CEntrySection(CPairSession* session) : session_(session) {}
  ~CEntrySection() override = default;

  virtual int32_t GetKind() const { return kSectionRoot; }
  // True when the section may be stored; shows each failed rule's message
  // when show is set. The root has nothing to check.
  [[nodiscard]] virtual bool Validate(bool show);
  // The sections above or below this one on its own branch: a headword
  // section is its own headword section, its word-class section is its
  // first child and so on. Null where there is none, and for the root,
  // which belongs to no branch.
  virtual CHeadwordSection* GetHeadwordSection() { return nullptr; }
  virtual CWordClassSection* GetWordClassSection() { return nullptr; }
  virtual CTranslationSection* GetTranslationSection() { return nullptr; }

  CPairSession* GetSession() const { return session_; }
  // Gives this section and every section below it the session.
  void SetSession(CPairSession* session);

  // Tree walking with the section type.
  CEntrySection* GetParentSection() const;
  CEntrySection* GetFirstChildSection() const;
  CEntrySection* GetNextSection() const;
  CEntrySection* GetPreviousSection() const;
  // Takes ownership of child and links it as the last child.
  // REQUIRES: child is alone (no parent, no siblings).
  void AppendChild(CEntrySection* child);
  int32_t GetChildCount() const;

 private:
  CPairSession* session_;
};

class CHeadwordSection : public CEntrySection {
 public:
  explicit CHeadwordSection(CPairSession* session) : CEntrySection(session) {}

  int32_t GetKind() const override { return kSectionHeadword; }
  // The headword check: forbidden characters (4330; the comma is allowed
  // with the developer switch), blanks (4332), an empty headword (4340), no
  // word class (4345); in add mode, the headword already in a dictionary
  // (4314 own, 4315 another: asked, 4317 all). The text rules pass a
  // headword as read (MarkAsRead). Stores the trimmed text.
  [[nodiscard]] bool Validate(bool show) override;
  CHeadwordSection* GetHeadwordSection() override { return this; }
  CWordClassSection* GetWordClassSection() override;
  CTranslationSection* GetTranslationSection() override;

  // The dictionary item of the entry (-1 when new): a position in the
  // session's dictionary list, not a chain member.
  int32_t GetDictionaryIndex() const { return dictionaryIndex_; }
  void SetDictionaryIndex(int32_t item) { dictionaryIndex_ = item; }
  const CRefString& GetText() const { return text_; }
  void SetText(const CRefString& text) { text_ = text; }
  // Set when the headword is being added (the editor's add mode when the
  // section was built).
  bool IsAddMode() const { return addMode_; }
  void SetAddMode(bool addMode) { addMode_ = addMode; }
  // The copy of the entry status the row made when it loaded the section.
  int32_t GetEntryStatus() const { return entryStatus_; }
  void SetEntryStatus(int32_t status) { entryStatus_ = status; }
  // The dictionary entry, kept without its readings.
  const CDictionaryEntry& GetEntry() const { return entry_; }
  void SetEntry(const CDictionaryEntry& entry);

  // Copies dictionary index, text and add mode.
  void Assign(const CHeadwordSection& other);
  // Same dictionary index and equal text.
  bool IsEqual(const CHeadwordSection& other) const;

  // The loader marks a headword it read from a dictionary. The rules of
  // what a user may type hold for a headword typed in; a dictionary's own
  // headword (an imported phrase with blanks, say) is kept as it stands.
  void MarkAsRead() { readText_ = text_; }

 private:
  int32_t dictionaryIndex_ = -1;
  CRefString text_;
  CRefString readText_;
  bool addMode_ = false;
  int32_t entryStatus_ = 0;
  CDictionaryEntry entry_;
};

class CWordClassSection : public CEntrySection {
 public:
  explicit CWordClassSection(CPairSession* session) : CEntrySection(session) {}

  int32_t GetKind() const override { return kSectionWordClass; }
  // The word-class check: with pattern 0, a headword and no word
  // combination first, the engine's patterns for headword, class and
  // gender: exactly one is taken (the class byte the ending rules propose),
  // several give 4333. No translation section gives 4346.
  [[nodiscard]] bool Validate(bool show) override;
  CHeadwordSection* GetHeadwordSection() override;
  CWordClassSection* GetWordClassSection() override { return this; }
  CTranslationSection* GetTranslationSection() override;

  // The engine's part-of-speech code (1 noun, 3 verb; 0 when new).
  uint8_t GetWordClass() const { return wordClass_; }
  void SetWordClass(uint8_t code) { wordClass_ = code; }
  // Gender code 0 to 4.
  int32_t GetGender() const { return gender_; }
  void SetGender(int32_t gender) { gender_ = gender; }
  // 0 not chosen yet, 255 none in the stored record, else a pattern number.
  uint8_t GetPattern() const { return pattern_; }
  void SetPattern(uint8_t pattern) { pattern_ = pattern; }
  // The morphology attributes (GerNounPl, ForceGE, SupressGE, Separable)
  // that the inflection-pattern dialog edits.
  const CFeatureSpecSet& GetMorphology() const { return morphology_; }
  CFeatureSpecSet& GetMorphology() { return morphology_; }
  void SetMorphology(const CFeatureSpecSet& set) { morphology_.Assign(set); }

  // Copies class, gender and pattern.
  void Assign(const CWordClassSection& other);
  // Same class, gender and pattern.
  bool IsEqual(const CWordClassSection& other) const;
  // No translation section, or exactly one and that one empty.
  bool IsEmpty() const;

 private:
  uint8_t wordClass_ = 0;
  int32_t gender_ = 0;
  uint8_t pattern_ = kPatternNotChosen;
  CFeatureSpecSet morphology_;
};

// The class of a translation's word in the target language, where the
// user chose it (F5 on the translation's row): the word's gender code (0
// to 4), its inflection pattern (the class byte, 255 none) and the
// pattern attributes. Not chosen, the target language's dictionaries or,
// for a word they do not know, the guess the import makes give it when
// the line is stored (TargetWords.h).
struct CTargetWordClass {
  bool chosen = false;
  int32_t gender = 0;
  uint8_t pattern = 0;
  CFeatureSpecSet morphology;

  bool IsEqual(const CTargetWordClass& other) const {
    return chosen == other.chosen && gender == other.gender && pattern == other.pattern &&
           morphology.Equals(other.morphology) && other.morphology.Equals(morphology);
  }
};

class CTranslationSection : public CEntrySection {
 public:
  static constexpr uint8_t kNewFlag = ' ';
  static constexpr uint8_t kStoredFlag = '*';

  // A new line: flag ' ', code string "GNK", time stamp 0.
  explicit CTranslationSection(CPairSession* session);

  int32_t GetKind() const override { return kSectionTranslation; }
  // The translation-line check on the line composed from the parts (see
  // CheckTranslationLine), passed by a line as read (MarkAsRead); stores
  // the composed line as the line text.
  [[nodiscard]] bool Validate(bool show) override;
  CHeadwordSection* GetHeadwordSection() override;
  CWordClassSection* GetWordClassSection() override;
  CTranslationSection* GetTranslationSection() override { return this; }

  // The line as the user sees it: "source : translation  (comment)"; with
  // the developer switch also " {flag}" and " [attributes]". A flag that is
  // one of "(){}[]" becomes '~' in the section first.
  CRefString ComposeLine();
  // Sets translation, comment, source phrase and (with the developer
  // switch) flag and attributes from a line the user typed.
  void ParseLine(const CRefString& text);

  const CRefString& GetLineText() const { return lineText_; }
  void SetLineText(const CRefString& text) { lineText_ = text; }
  // The line's attributes, without the morphology and gender ones.
  const CFeatureSpecSet& GetAttributes() const { return attributes_; }
  CFeatureSpecSet& GetAttributes() { return attributes_; }
  void SetAttributes(const CFeatureSpecSet& set) { attributes_.Assign(set); }
  const CRefString& GetTranslation() const { return translation_; }
  void SetTranslation(const CRefString& text) { translation_ = text; }
  const CRefString& GetComment() const { return comment_; }
  void SetComment(const CRefString& text) { comment_ = text; }
  // The source side of a word combination; empty for a plain translation.
  const CRefString& GetSourcePhrase() const { return sourcePhrase_; }
  void SetSourcePhrase(const CRefString& text) { sourcePhrase_ = text; }
  uint8_t GetFlag() const { return flag_; }
  void SetFlag(uint8_t flag) { flag_ = flag; }
  const CRefString& GetCodeString() const { return codeString_; }
  void SetCodeString(const CRefString& text) { codeString_ = text; }
  // Seconds since 1970; renewed whenever the row stores a changed line.
  int32_t GetTimeStamp() const { return timeStamp_; }
  void SetTimeStamp(int32_t seconds) { timeStamp_ = seconds; }

  const CTargetWordClass& GetTargetClass() const { return targetClass_; }
  void SetTargetClass(const CTargetWordClass& targetClass) { targetClass_ = targetClass; }

  // Copies every part above.
  void Assign(const CTranslationSection& other);
  // Equal attributes, the four texts, flag, time stamp and target class.
  bool IsEqual(const CTranslationSection& other) const;
  // Translation, comment and source phrase all empty.
  bool IsEmpty() const;

  // The loader marks a line it read from a dictionary, under its word
  // class. The line rules say what a user may type; a line the dictionary
  // holds (an imported "a/b", say) passes them as long as it and its word
  // class stay as read, so that storing a change elsewhere in the entry is
  // never refused for text the user did not write. Assign leaves the mark:
  // it stays with the section, not with the values a row copies in.
  void MarkAsRead();
  bool IsAsRead() const;

 private:
  // The parts of a line the rules look at, as the loader read them.
  struct SReadLine {
    bool held = false;
    uint8_t wordClass = 0;
    uint8_t flag = 0;
    CRefString translation;
    CRefString comment;
    CRefString sourcePhrase;
    CFeatureSpecSet attributes;
  };
  // The word class of the section above; 0 without one.
  uint8_t WordClassAbove() const;

  SReadLine read_;
  CRefString lineText_;
  CFeatureSpecSet attributes_;
  CRefString translation_;
  CRefString comment_;
  CRefString sourcePhrase_;
  uint8_t flag_ = kNewFlag;
  CRefString codeString_;
  int32_t timeStamp_ = 0;
  CTargetWordClass targetClass_;
};
