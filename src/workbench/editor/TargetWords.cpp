/*
 * Finds or guesses the inflection class of a translation's word and stores the word through a
 * session whose direction is exchanged. StoreTargetWords walks the section tree, picks the lines
 * worth storing and hands each to StoreTargetWord, which edits a single entry. The class travels
 * as a CTargetWordClass, whose chosen flag decides whether it may overwrite a reading that is
 * already there. Look-ups and stores share the reverse session's status, so it is taken after an
 * entry is read, stored or released.
 */
#include "workbench/editor/TargetWords.h"

#include <vector>

#include "base/strings/ExactText.h"
#include "engine/TranslationEngine.h"
#include "workbench/common/PairSession.h"
#include "workbench/common/TableErrorReporter.h"
#include "workbench/dialogs/InflectionPatternDialog.h"
#include "workbench/editor/EditorRows.h"
#include "workbench/editor/EntryValidation.h"
#include "workbench/editor/NameLists.h"

namespace target_words {

// Needs the reversed session, because the flag is read for the session's source language. Without
// an engine the answer is false, and gender is then neither read nor written.
bool TargetMarksGender(const CPairSession& reverse) {
  return reverse.GetEngine() != nullptr &&
         reverse.GetEngine()->GetLanguageFlag(reverse.GetSourceLanguage()) != 0;
}

// The reading's class as the editor keeps one: its gender where the
// language marks one, its pattern and pattern attributes.
CTargetWordClass ClassOfRecord(const CPairSession& reverse, const CEntryRecord& record) {
  CTargetWordClass found;
  CFeatureSpecSet attributes = record.GetAttributes();
  MovePatternAttributes(attributes, found.morphology);
  if (record.GetCategory() == kWordClassNoun && TargetMarksGender(reverse)) {
    found.gender = GetGenderFromAttributes(attributes);
  }
  found.pattern = record.GetMark();
  return found;
}

// The attributes a reading of the class carries: its gender (nouns of a
// language that marks one) and its pattern attributes, over the others.
CFeatureSpecSet AttributesOf(const CPairSession& reverse, uint8_t category,
                             const CTargetWordClass& wordClass, CFeatureSpecSet attributes) {
  // The old pattern attributes are moved into a set that is thrown away, so those of the class
  // replace them and do not pile up beside them. For a noun, SetGenderAttributes likewise removes
  // the former gender first; gender 0 leaves the noun with none.
  CFeatureSpecSet old;
  MovePatternAttributes(attributes, old);
  if (category == kWordClassNoun && TargetMarksGender(reverse)) {
    static_cast<void>(SetGenderAttributes(wordClass.gender, attributes));
  }
  CopyPatternAttributes(attributes, wordClass.morphology);
  return attributes;
}

// Answers an item number, not a chain member: map it with GetDictionaryMember before reading or
// storing an entry. -1 means that no item takes stores.
int32_t FirstWritableItem(const CPairSession& reverse) {
  const int32_t count = reverse.GetDictionaryCount();
  for (int32_t item = 0; item < count; ++item) {
    if (reverse.IsDictionaryWritable(item)) return item;
  }
  return -1;
}

}  // namespace target_words

// Blanks are tested after trimming, so " Haus " passes and "altes Haus" does not.
bool TakesTargetClass(const CTranslationSection& line) {
  const CRefString word = Trimmed(line.GetTranslation());
  return !word.IsEmpty() && line.GetSourcePhrase().IsEmpty() && !word.ContainsChar(' ', 0, 0) &&
         !word.ContainsChar('*', 0, 0);
}

// Dictionaries are asked in item order and the first matching reading ends the search. On false,
// found is left as the caller passed it.
bool FindTargetWordClass(const CPairSession& reverse, const CRefString& word, uint8_t category,
                         CTargetWordClass& found) {
  const CWideString wide = word.ToWide();
  const int32_t count = reverse.GetDictionaryCount();
  // An overlay lists its main and its user table as two items of one
  // member; the member is asked once.
  std::vector<int32_t> asked;
  for (int32_t item = 0; item < count; ++item) {
    const int32_t member = reverse.GetDictionaryMember(item);
    // An item without a member counts as seen and is skipped. Items with the members 0, 0 and 1
    // lead to two look-ups, one for 0 and one for 1.
    bool seen = member < 0;
    for (const int32_t done : asked) seen = seen || done == member;
    if (seen) continue;
    asked.push_back(member);
    if (!reverse.HasHeadword(member, wide)) continue;
    CDictionaryEntry entry = reverse.GetEntry(member, wide);
    // Taken and dropped so that a failed look-up does not pass for an error of a later store; the
    // search goes on with the readings that came back.
    static_cast<void>(reverse.TakeStatus());
    const CEntryRecordArray& readings = entry.GetReadings();
    for (uint32_t r = 0; r < readings.GetCount(); ++r) {
      const CEntryRecord& record = readings.GetAt(r);
      if (record.GetCategory() != category || !SameText(record.GetText(), word)) continue;
      found = target_words::ClassOfRecord(reverse, record);
      return true;
    }
  }
  return false;
}

CTargetWordClass TargetWordClass(const CPairSession& reverse, const CRefString& word,
                                 uint8_t category) {
  CTargetWordClass wordClass;
  if (FindTargetWordClass(reverse, word, category, wordClass)) return wordClass;
  // Set before the guess, so that a guess that fills in nothing still reads as "no pattern", which
  // StoreTargetWords tests for.
  wordClass.pattern = kNoPatternCode;
  static_cast<void>(reverse.GuessWordClass(word.ToWide(), category, wordClass.gender, wordClass.pattern));
  if (!target_words::TargetMarksGender(reverse)) wordClass.gender = 0;
  return wordClass;
}

// Reads the entry for editing, changes or adds a reading, stores it only when something changed,
// and then releases it. A positive answer is an engine status, whereas -1 only says that there is
// no writable dictionary.
int32_t StoreTargetWord(const CPairSession& reverse, const CRefString& word, uint8_t category,
                        const CTargetWordClass& wordClass, const CRefString& translation) {
  const int32_t item = target_words::FirstWritableItem(reverse);
  if (item < 0) return -1;
  const int32_t member = reverse.GetDictionaryMember(item);
  const CWideString wide = word.ToWide();
  CDictionaryEntry entry = reverse.GetEntryForEdit(member, wide);
  int32_t status = reverse.TakeStatus();
  if (status != 0) return status;
  // An entry without readings is replaced by a fresh one that carries the reverse session's
  // language pair.
  if (entry.GetReadings().GetCount() == 0) {
    entry = CDictionaryEntry(reverse.GetSourceLanguage(), reverse.GetTargetLanguage());
  }
  CEntryRecordArray& readings = entry.GetReadings();
  bool held = false;
  bool changed = false;
  for (uint32_t r = 0; r < readings.GetCount(); ++r) {
    CEntryRecord& record = readings.ItemAt(r);
    if (record.GetCategory() != category || !SameText(record.GetText(), word)) continue;
    // Marks the reading as present even when it stays untouched, so an unchosen class neither
    // alters it nor adds a second one. The loop runs on, so a chosen class reaches each reading of
    // this text and category.
    held = true;
    if (!wordClass.chosen) continue;
    record.SetMark(wordClass.pattern);
    record.SetAttributes(target_words::AttributesOf(reverse, category, wordClass, record.GetAttributes()));
    changed = true;
  }
  if (!held) {
    CEntryRecord record;
    record.SetText(word);
    record.SetCategory(category);
    record.SetMark(wordClass.pattern);
    record.SetAttributes(target_words::AttributesOf(reverse, category, wordClass, CFeatureSpecSet()));
    record.SetString1(translation);
    record.SetFlag(CTranslationSection::kNewFlag);
    record.SetString4(CRefString("GNK"));
    record.SetNumber(static_cast<int32_t>(CurrentTimeStamp()));
    changed = readings.Append(record);
  }
  if (changed) {
    status = reverse.StoreEntry(member, wide, entry);
    if (status == 0) status = reverse.TakeStatus();
  }
  // Released also when nothing was stored, to match GetEntryForEdit above.
  static_cast<void>(reverse.ReleaseEntry(member, wide));
  const int32_t released = reverse.TakeStatus();
  // An error of the store takes precedence over one of the release.
  return status != 0 ? status : released;
}

void StoreTargetWords(const CPairSession& session, CEntrySection& root) {
  CPairSession reverse;
  bool reversed = false;
  for (CTreeItem* node = root.GetNextInTree(); node != nullptr; node = node->GetNextInTree()) {
    auto* section = static_cast<CEntrySection*>(node);
    if (section->GetKind() != kSectionTranslation) continue;
    auto* line = static_cast<CTranslationSection*>(section);
    const CTargetWordClass& chosen = line->GetTargetClass();
    // A class chosen by the user is stored even for a line that is still as it was read; without a
    // choice only new or edited lines go on.
    if (!TakesTargetClass(*line) || (!chosen.chosen && line->IsAsRead())) continue;
    const CWordClassSection* wordClass = line->GetWordClassSection();
    const CHeadwordSection* headword = line->GetHeadwordSection();
    if (wordClass == nullptr || headword == nullptr) continue;
    // The session is copied and reversed at the first line that needs it, so a save without such
    // lines costs nothing. If the direction cannot be reversed, no word is stored.
    if (!reversed) {
      reverse = session;
      reversed = true;
      if (!reverse.ReverseDirection()) return;
    }
    const uint8_t category = wordClass->GetWordClass();
    const CRefString word = Trimmed(line->GetTranslation());
    CTargetWordClass known;
    if (!chosen.chosen && FindTargetWordClass(reverse, word, category, known)) continue;
    const CTargetWordClass stored = chosen.chosen ? chosen : TargetWordClass(reverse, word, category);
    // A word the guess gives no class inflects no better for an entry:
    // the reverse dictionary is left alone.
    if (!stored.chosen && (stored.pattern == 0 || stored.pattern == kNoPatternCode)) continue;
    // The headword becomes the translation of the stored word. An error is reported for this word
    // and the walk continues; -1 passes silently, since only positive values are reported.
    const int32_t status =
        StoreTargetWord(reverse, word, category, stored, Trimmed(headword->GetText()));
    if (status > 0) ReportTableError(kTableKindDictionary, status);
  }
}
