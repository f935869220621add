/*
 * Tests the table and cursor base classes through small in-memory fakes that keep their entries in
 * a sorted map. The fakes supply only the primitive reads, so what FindEntry, the member slots,
 * the editing slots and the user steps answer here comes from the base. A table lookup first asks
 * ContainsKey, then FindNearest, and then compares the folded key of the entry read with the key
 * wanted, because a nearest read may land on a neighbour. Failures travel apart from the return
 * value, in a status code that stays until TakeStatus collects it. Read counters and a one-shot
 * injected failure show which step produced an answer.
 */
#include "storage/dictionaries/DictionaryTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <map>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingHandles.h"
#include "model/words/WordBody.h"
#include "support/RefStringText.h"

namespace dictionary_table_test {

// "Straße" in Windows-1252; its German key is "STRASSE".
const char* const kStrasse = "Stra\xDF" "e";

// The text is the headword as written, not its key. Headwords with different spelling can
// therefore stand under one key, as the two under STRASSE do.
struct SHeadword {
  std::string text;
  uint8_t category;
};

// The headwords of one stored entry, by key.
using EntryMap = std::map<std::string, std::vector<SHeadword>>;

// Replaces what the word held, so one word can serve several reads in a row. Readings keep the
// order of the vector, which the tests' expected lists depend on.
void FillEntry(CWordHandle& entry, const std::vector<SHeadword>& headwords) {
  entry.ClearReadings();
  for (const SHeadword& headword : headwords) {
    const CRefString text = CRefString::FromText(headword.text.c_str());
    entry.AppendReading(MakeEntryInfoHandle(text, headword.category, 0, GetZeroFeatureVector(),
                                            CAttributeSet(), CRefString(), CRefString(),
                                            CRefString()));
  }
}

// A German-English table over a sorted map, implementing only the slots
// every table must. It counts the reads so that tests can see which slots
// the base operations call.
class CFakeTable : public CDictionaryTable {
 public:
  // GermanWord uses the same language pair. The first language matters most here, since headwords
  // are folded to keys by German rules.
  CFakeTable() : CDictionaryTable(kLanguageGerman, kLanguageEnglish) {}

  // The key is stored as given and not folded, so the caller must pass the folded form of the
  // headword. A repeated key adds a further headword at the end of the same entry.
  void Add(const std::string& key, const std::string& headword, uint8_t category) {
    entries_[key].push_back({headword, category});
  }
  // A key the index claims although no entry is stored under it, as an
  // index out of step with its records would.
  void AddIndexOnlyKey(const std::string& key) { indexOnlyKeys_.insert(key); }
  // The next read fails with this code.
  void FailNextRead(int32_t code) { failCode_ = code; }

  // Answers some entry whenever the map has one, even if its key differs from the one asked for,
  // so the caller must compare keys. The counter goes up before anything can fail, so failed reads
  // are counted too.
  bool FindNearest(const CRefString& key, CWordHandle& entry) override {
    ++nearestReads;
    entry.ClearReadings();
    // The injected failure is tested first, so it is used up even on an empty table. In both cases
    // the caller gets an entry without readings.
    if (TakeInjectedFailure() || entries_.empty()) return false;
    // At the key, else the entry before it, else the first one.
    auto at = entries_.upper_bound(Text(key));
    // With HAUS, STRASSE and TUER stored, HAUSTUER gives STRASSE as the upper bound and steps back
    // to HAUS. GARTEN sorts before HAUS, so the bound is already the first entry and stays there.
    if (at != entries_.begin()) --at;
    FillEntry(entry, at->second);
    return true;
  }
  // Not reached by these tests.
  bool FindLongestPrefix(const CRefString&, uint8_t& length, CWordHandle&) override {
    length = 0;
    return false;
  }
  // A failed read and a missing key both answer false; only the status tells them apart.
  bool ContainsKey(const CRefString& key) override {
    ++containsReads;
    if (TakeInjectedFailure()) return false;
    return entries_.count(Text(key)) != 0 || indexOnlyKeys_.count(Text(key)) != 0;
  }
  bool StepEntry(int32_t, uint8_t, CWordHandle&) override { return false; }

  const EntryMap& Entries() const { return entries_; }

  int nearestReads = 0;
  int containsReads = 0;

 private:
  // Clearing the code makes the failure hit one read only. Both kinds of read draw on the same
  // code, so whichever comes first takes it; in FindEntry that is ContainsKey. Zero means that no
  // failure is waiting.
  bool TakeInjectedFailure() {
    if (failCode_ == 0) return false;
    SetStatus(failCode_);
    failCode_ = 0;
    return true;
  }

  EntryMap entries_;
  // Consulted by ContainsKey alone. FindNearest never sees these keys and answers a neighbour
  // instead, or nothing when the map is empty.
  std::set<std::string> indexOnlyKeys_;
  int32_t failCode_ = 0;
};

// A table with abbreviations of its own, a read-only flag and a cursor.
class CFakeTableWithOwnSet : public CFakeTable {
 public:
  explicit CFakeTableWithOwnSet(bool writable) { SetWritable(writable); }
  void AddAbbreviation(const char* word) { AbbreviationsRef().Add(word); }
  // Without this override callers would get the empty set the base shares between tables, and
  // words added through AddAbbreviation would not show.
  const CWordSet& GetAbbreviations() const override { return AbbreviationsRef(); }
};

// Only the resolved word keeps both a language pair and an analysis text.
CResolvedWordHandle GermanWord() {
  // The local class exists to give a word a body with a language pair from inside a derived
  // constructor. The resolved word then takes the pair over through AssignFromWord.
  class CPlainGermanWord : public CAnalysisWordHandle {
   public:
    CPlainGermanWord() { AdoptBody(new (std::nothrow) CWordBody(kLanguageGerman, kLanguageEnglish)); }
  };
  const CPlainGermanWord plain;
  CResolvedWordHandle word;
  word.AssignFromWord(plain);
  return word;
}

// Lists the headwords in reading order, so comparing the result checks their number and their
// order at once.
std::vector<std::string> EntryTexts(const CWordHandle& entry) {
  std::vector<std::string> texts;
  for (uint8_t i = 0; i < entry.GetReadingCount(); ++i) texts.push_back(Text(entry.GetReadingEntryText(i)));
  return texts;
}

// A cursor over a fake table's map.
class CFakeCursor : public CDictionaryCursor {
 public:
  // The end position stands for "no current entry": reads and steps answer false until a seek has
  // succeeded. The map is held by reference and must outlive the cursor.
  explicit CFakeCursor(const EntryMap& entries) : entries_(entries), at_(entries.end()) {}

  // Follows the same nearest rule as the table's FindNearest. On an empty map it returns before
  // touching the caller's entry or the position; otherwise the position always ends on a real
  // entry.
  bool SeekEntry(CWordHandle& entry, const CRefString& key) override {
    if (entries_.empty()) return false;
    at_ = entries_.upper_bound(Text(key));
    if (at_ != entries_.begin()) --at_;
    return ReadCurrentEntry(entry);
  }
  bool NextEntry(CWordHandle& entry) override {
    // Looks ahead before moving, so a refused step leaves the cursor on the last entry and a step
    // back from there still works.
    if (at_ == entries_.end() || std::next(at_) == entries_.end()) return false;
    ++at_;
    return ReadCurrentEntry(entry);
  }
  bool PreviousEntry(CWordHandle& entry) override {
    // Stepping back from the first entry would be undefined for a map iterator, so the position is
    // tested before it moves.
    if (at_ == entries_.end() || at_ == entries_.begin()) return false;
    --at_;
    return ReadCurrentEntry(entry);
  }
  bool ReadCurrentEntry(CWordHandle& entry) override {
    if (at_ == entries_.end()) return false;
    FillEntry(entry, at_->second);
    return true;
  }

 private:
  const EntryMap& entries_;
  EntryMap::const_iterator at_;
};

class DictionaryTableTest : public ::testing::Test {
 protected:
  // Gives three entries from four headwords, since the two under STRASSE share one. In key order
  // they are HAUS, STRASSE, TUER.
  void SetUp() override {
    table_.Add("HAUS", "Haus", kPosNoun);
    table_.Add("STRASSE", kStrasse, kPosNoun);
    table_.Add("STRASSE", "strasse", kPosVerb);
    table_.Add("TUER", "T\xFCr", kPosNoun);
  }

  CFakeTable table_;
};

// --- Construction and the status protocol ---

TEST_F(DictionaryTableTest, ANewTableIsWritableActiveUnsharedAndEmptyWithoutError) {
  EXPECT_EQ(table_.GetStatus(), 0);
  EXPECT_FALSE(table_.HasFailed());
  EXPECT_TRUE(table_.IsWritable());
  EXPECT_TRUE(table_.IsActive());
  EXPECT_FALSE(table_.IsShared());
  // The count is a number set from outside and not derived from the stored entries, so it is still
  // 0 although SetUp has added three.
  EXPECT_EQ(table_.GetEntryCount(), 0);
  EXPECT_EQ(table_.GetFirstLanguage(), kLanguageGerman);
  EXPECT_EQ(table_.GetSecondLanguage(), kLanguageEnglish);
}

TEST_F(DictionaryTableTest, FlagsAndEntryCountReadBackAsSet) {
  table_.SetShared(true);
  table_.SetActive(false);
  table_.SetEntryCount(1234);
  EXPECT_TRUE(table_.IsShared());
  EXPECT_FALSE(table_.IsActive());
  EXPECT_EQ(table_.GetEntryCount(), 1234);

  const CFakeTableWithOwnSet readOnly(false);
  EXPECT_FALSE(readOnly.IsWritable());
  // The chain's question about its user member; a single table says yes.
  EXPECT_TRUE(readOnly.IsUserTableWritable());
}

TEST_F(DictionaryTableTest, TakeStatusAnswersTheCodeOnceThenZero) {
  table_.SetStatus(TBL_CANT_LOCK);
  EXPECT_TRUE(table_.HasFailed());
  EXPECT_EQ(table_.GetStatus(), TBL_CANT_LOCK);
  // Reading twice shows that GetStatus leaves the code in place; only TakeStatus clears it.
  EXPECT_EQ(table_.GetStatus(), TBL_CANT_LOCK);
  EXPECT_EQ(table_.TakeStatus(), TBL_CANT_LOCK);
  EXPECT_EQ(table_.TakeStatus(), 0);
  EXPECT_FALSE(table_.HasFailed());
}

TEST_F(DictionaryTableTest, RequestPatternHandsTheFailedReadsCodeToTheCaller) {
  CDictionaryOrder order;
  // SetMemberOrder opens each request below. A single table ignores the order's content, so one
  // pair is enough.
  ASSERT_TRUE(order.Append(0, 1));
  CResolvedWordHandle entry = GermanWord();

  // A lookup that finds nothing is no failure.
  EXPECT_TRUE(table_.SetMemberOrder(order));
  EXPECT_FALSE(table_.FindEntry("ZAUN", entry));
  EXPECT_EQ(table_.TakeStatus(), 0);

  // A read that fails leaves its code for the caller, once.
  EXPECT_TRUE(table_.SetMemberOrder(order));
  table_.FailNextRead(TBL_READ_ERROR);
  // ContainsKey takes the injected failure, so HAUS looks as absent as ZAUN did above. The status
  // is what lets the caller tell a failed read from a key that is not there.
  EXPECT_FALSE(table_.FindEntry("HAUS", entry));
  EXPECT_EQ(table_.TakeStatus(), TBL_READ_ERROR);

  // The next request starts clean and succeeds.
  EXPECT_TRUE(table_.SetMemberOrder(order));
  EXPECT_TRUE(table_.FindEntry("HAUS", entry));
  EXPECT_EQ(table_.TakeStatus(), 0);
}

// --- FindEntry in the base ---

TEST_F(DictionaryTableTest, FindEntryOfAStoredKeyGivesEveryHeadwordOfThatKey) {
  CResolvedWordHandle entry = GermanWord();
  ASSERT_TRUE(table_.FindEntry("STRASSE", entry));
  EXPECT_EQ(EntryTexts(entry), (std::vector<std::string>{kStrasse, "strasse"}));
  // Reading 1 is the verb because SetUp added it after the noun.
  EXPECT_EQ(entry.GetReadingCategory(1, true), kPosVerb);
  EXPECT_EQ(table_.GetStatus(), 0);
}

TEST_F(DictionaryTableTest, FindEntryEmptiesTheCallersEntryFirst) {
  CResolvedWordHandle entry = GermanWord();
  ASSERT_TRUE(table_.FindEntry("STRASSE", entry));
  // The word still holds the two readings of STRASSE here. If the lookup did not empty it, they
  // would show up beside "Haus".
  ASSERT_TRUE(table_.FindEntry("HAUS", entry));
  EXPECT_EQ(EntryTexts(entry), (std::vector<std::string>{"Haus"}));

  EXPECT_FALSE(table_.FindEntry("ZAUN", entry));
  EXPECT_EQ(entry.GetReadingCount(), 0);
}

TEST_F(DictionaryTableTest, FindEntryOfAMissingKeyReadsNoNeighbour) {
  CResolvedWordHandle entry = GermanWord();
  EXPECT_FALSE(table_.FindEntry("GARTEN", entry));
  // The word remembers what was looked up.
  EXPECT_EQ(Text(entry.GetAnalysisText()), "GARTEN");
  // The counters start from zero in each test, as GoogleTest builds a new fixture, and with it a
  // new table, every time.
  EXPECT_EQ(table_.containsReads, 1);
  EXPECT_EQ(table_.nearestReads, 0);
  EXPECT_EQ(table_.GetStatus(), 0);
}

TEST_F(DictionaryTableTest, FindEntryIsFalseWhenTheNearestEntryHasAnotherKey) {
  // The index claims the key, but the entry read is its neighbour "HAUS".
  table_.AddIndexOnlyKey("HAUSTUER");
  CResolvedWordHandle entry = GermanWord();
  EXPECT_FALSE(table_.FindEntry("HAUSTUER", entry));
  // The one nearest read proves that ContainsKey said yes and that the false answer came from
  // comparing HAUS with HAUSTUER.
  EXPECT_EQ(table_.nearestReads, 1);
  EXPECT_EQ(table_.GetStatus(), 0);
}

TEST_F(DictionaryTableTest, FindEntryComparesTheFoldedKeyOfTheEntryRead) {
  // "Tür" folds to TUER in German: the stored entry matches its key only
  // when the base folds the headword before comparing.
  CResolvedWordHandle entry = GermanWord();
  ASSERT_TRUE(table_.FindEntry("TUER", entry));
  EXPECT_EQ(EntryTexts(entry), (std::vector<std::string>{"T\xFCr"}));
  // Keys compare exactly: case counts.
  table_.AddIndexOnlyKey("Tuer");
  // Lower-case letters sort after capitals, so the nearest entry to "Tuer" is TUER. Its folded key
  // differs from "Tuer" in case only, and that is enough to refuse it.
  EXPECT_FALSE(table_.FindEntry("Tuer", entry));
}

TEST_F(DictionaryTableTest, FindEntryIsFalseWhenNoNearestEntryIsRead) {
  CFakeTable empty;
  empty.AddIndexOnlyKey("HAUS");
  CResolvedWordHandle entry = GermanWord();
  // ContainsKey says yes through the index-only key, but the map is empty, so FindNearest has
  // nothing to answer.
  EXPECT_FALSE(empty.FindEntry("HAUS", entry));
  EXPECT_EQ(empty.nearestReads, 1);
  EXPECT_EQ(entry.GetReadingCount(), 0);
}

// --- The slots the base answers ---

TEST_F(DictionaryTableTest, MemberAndIndexSlotsAnswerThatThereAreNone) {
  EXPECT_FALSE(table_.HasSecondaryIndex());
  EXPECT_EQ(table_.GetMemberCount(), 0);
  EXPECT_EQ(table_.FindMember("Haus"), -1);
  EXPECT_EQ(Text(table_.GetMemberName(0)), "");
  EXPECT_EQ(table_.GetMainTable(), nullptr);
  EXPECT_EQ(table_.GetUserTable(), nullptr);
  // A table without a cursor of its own answers null, so callers must test the result before using
  // it.
  EXPECT_EQ(table_.CreateCursor(), nullptr);
  EXPECT_EQ(table_.GetCurrentOrdinal(), 0);
  EXPECT_EQ(Text(table_.GetKeyAtPosition(50)), "");

  CCodedTextArray forms;
  // The list starts with one form so that the check below catches both an added form and a cleared
  // list.
  ASSERT_TRUE(forms.Append(CCodedText{7, 1, 2, "Hauses"}));
  EXPECT_FALSE(table_.LookUpSecondaryIndex("Hauses", forms));
  EXPECT_EQ(forms.GetCount(), 1u);
}

TEST_F(DictionaryTableTest, SettingAnOrderOnASingleTableChangesNothing) {
  CDictionaryOrder order;
  // The pair marks a member as inactive. A table that heeded the order could end up inactive, so
  // IsActive staying true shows that it was ignored.
  ASSERT_TRUE(order.Append(5, 0));
  table_.SetActive(true);
  EXPECT_TRUE(table_.SetMemberOrder(order));
  EXPECT_TRUE(table_.IsActive());
  EXPECT_EQ(table_.GetStatus(), 0);
}

TEST_F(DictionaryTableTest, ReservedSlotsHaveNoEffect) {
  table_.Reserved17();
  table_.Reserved18();
  table_.Reserved20();
  EXPECT_FALSE(table_.Reserved19());
  EXPECT_FALSE(table_.Reserved23());
  EXPECT_TRUE(table_.Reserved24());
  EXPECT_EQ(table_.Reserved25(), 0);
  EXPECT_EQ(table_.GetStatus(), 0);
  EXPECT_EQ(table_.Entries().size(), 3u);
}

TEST_F(DictionaryTableTest, WholeEntryWritesAreRefusedWithoutAnError) {
  CResolvedWordHandle entry = GermanWord();
  ASSERT_TRUE(table_.FindEntry("HAUS", entry));
  // The false answer is the only sign of the refusal. The status stays 0, so a caller that looks
  // at the status alone would not notice it.
  EXPECT_FALSE(table_.WriteEntry(entry));
  EXPECT_FALSE(table_.DeleteEntry("HAUS"));
  EXPECT_TRUE(table_.ContainsKey("HAUS"));
  EXPECT_EQ(table_.GetStatus(), 0);
}

TEST_F(DictionaryTableTest, EditingSlotsAnswerZeroAndStoreNothing) {
  CDictionaryEntry edited(7, 9);
  CEntryRecord record;
  record.SetText("Zaun");
  record.SetCategory(kPosNoun);
  // The entry carries a real reading and the list a real form, so the zeros below cannot be put
  // down to empty input.
  ASSERT_TRUE(edited.GetReadings().Append(record));
  CCodedTextArray forms;
  ASSERT_TRUE(forms.Append(CCodedText{0, 1, 1, "Zaunes"}));

  // Zero from these slots does not mean that something was stored, which is why the map is checked
  // afterwards.
  EXPECT_EQ(table_.AddReadings(0, "Zaun", edited, forms), 0);
  EXPECT_EQ(table_.ReplaceReadings(0, "Zaun", edited, forms, forms), 0);
  EXPECT_EQ(table_.ReplaceReadingsAndRelease(0, "Zaun", edited, forms, forms), 0);
  EXPECT_EQ(table_.DeleteHeadword(0, "Haus", forms), 0);
  EXPECT_EQ(table_.ReleaseEntry(0, "Haus"), 0);

  EXPECT_FALSE(table_.ContainsKey("ZAUN"));
  EXPECT_TRUE(table_.ContainsKey("HAUS"));
  EXPECT_EQ(table_.Entries().size(), 3u);
  EXPECT_FALSE(table_.HasHeadword(0, "Zaun"));
  // Haus is stored, yet the answer is false: the base does not look into the table for headwords,
  // while ContainsKey does find HAUS.
  EXPECT_FALSE(table_.HasHeadword(0, "Haus"));
  EXPECT_EQ(table_.GetStatus(), 0);
}

TEST_F(DictionaryTableTest, EntryRequestsAnswerAnEmptyEntry) {
  CEntryRecord record;
  record.SetText("Haus");
  for (const bool forEdit : {false, true}) {
    SCOPED_TRACE(forEdit ? "for edit" : "plain");
    CDictionaryEntry entry(7, 9);
    // A status and a record are set beforehand, so the checks below see them being cleared and not
    // merely absent. Each round needs a fresh entry for the same reason.
    entry.SetEntryStatus(kEntryOriginMainOnly);
    ASSERT_TRUE(entry.GetReadings().Append(record));
    if (forEdit) {
      table_.GetEntryForEdit(entry, 0, "Haus");
    } else {
      table_.GetEntry(entry, 0, "Haus");
    }
    EXPECT_EQ(entry.GetReadings().GetCount(), 0u);
    EXPECT_EQ(entry.GetEntryStatus(), kEntryOriginNone);
    EXPECT_EQ(entry.GetStatus(), 0);
  }
}

TEST_F(DictionaryTableTest, HeadwordAndKeySearchesFindNothing) {
  EXPECT_EQ(Text(table_.FindNextHeadword(0, "Haus")), "");
  EXPECT_EQ(Text(table_.FindPreviousHeadword(0, "Haus")), "");
  EXPECT_EQ(Text(table_.GetNextHeadword("Haus")), "");
  EXPECT_EQ(Text(table_.GetPreviousHeadword("Haus")), "");

  // The in-main flag is only set by a table that found something.
  uint8_t inMain = 7;
  // The flag starts at 7, which is neither 0 nor 1, so a write of either value would show in the
  // check at the end.
  EXPECT_FALSE(table_.ContainsWord("Haus", inMain));
  EXPECT_EQ(Text(table_.FindNearestKey("Haus", inMain)), "");
  EXPECT_EQ(Text(table_.FindNextKey("Haus", inMain)), "");
  EXPECT_EQ(Text(table_.FindPreviousKey("Haus", inMain)), "");
  EXPECT_EQ(inMain, 7);
  EXPECT_EQ(table_.GetStatus(), 0);
}

TEST_F(DictionaryTableTest, InfoIsEmptyAndNothingIsCollected) {
  // Every field starts non-empty or non-zero, so each one is seen to be reset by GetInfo.
  CDictionaryInfo info("GEallgemein", "Allgemein", 7, 9, 1, 1, 1, 1);
  table_.GetInfo(info);
  EXPECT_EQ(Text(info.GetName()), "");
  EXPECT_EQ(Text(info.GetDescription()), "");
  EXPECT_EQ(info.GetFirstLanguageId(), 0);
  EXPECT_EQ(info.GetSecondLanguageId(), 0);
  EXPECT_EQ(info.IsWritable(), 0);
  EXPECT_EQ(info.IsJournalOn(), 0);
  EXPECT_EQ(info.IsShared(), 0);
  EXPECT_EQ(info.IsActive(), 0);

  CDictionaryInfoArray list;
  // The record already in the list must survive: a table with nothing to report leaves the
  // caller's list as it was.
  ASSERT_TRUE(list.Append(CDictionaryInfo("first", "", 7, 9, 1, 0, 0, 1)));
  EXPECT_FALSE(table_.CollectInfo(list));
  ASSERT_EQ(list.GetCount(), 1u);
  EXPECT_EQ(Text(list.GetAt(0).GetName()), "first");
}

TEST_F(DictionaryTableTest, InfoRecordsKeepEachConstructorArgumentInItsPlace) {
  // The constructor's order differs from the fields' order; distinct
  // values show any mix-up.
  const CDictionaryInfo info("GEallgemein", "Allgemein", 7, 9, 1, 0, 0, 1);
  EXPECT_EQ(Text(info.GetName()), "GEallgemein");
  EXPECT_EQ(Text(info.GetDescription()), "Allgemein");
  EXPECT_EQ(info.GetFirstLanguageId(), 7);
  EXPECT_EQ(info.GetSecondLanguageId(), 9);
  EXPECT_EQ(info.IsWritable(), 1);
  EXPECT_EQ(info.IsJournalOn(), 0);
  EXPECT_EQ(info.IsShared(), 0);
  EXPECT_EQ(info.IsActive(), 1);
  // This record inverts all four flags of the first, so a flag that always answered the same value
  // would fail in one of the two.
  const CDictionaryInfo flags("", "", 0, 0, 0, 1, 1, 0);
  EXPECT_EQ(flags.IsWritable(), 0);
  EXPECT_EQ(flags.IsJournalOn(), 1);
  EXPECT_EQ(flags.IsShared(), 1);
  EXPECT_EQ(flags.IsActive(), 0);
}

TEST_F(DictionaryTableTest, AnOrderReadsAnInactiveMemberZeroPastItsEnd) {
  CDictionaryOrder order;
  ASSERT_TRUE(order.Append(2, 1));
  ASSERT_TRUE(order.Append(0, 0));
  CDictionaryOrder copy;
  copy.Assign(order);
  ASSERT_EQ(copy.GetCount(), 2u);
  EXPECT_EQ(copy.GetAt(0), (CDictionaryOrderPair{2, 1}));
  EXPECT_EQ(copy.GetAt(1), (CDictionaryOrderPair{0, 0}));
  // Index 2 is one past the last pair. The answer equals the pair stored at index 1, so only
  // GetCount tells a stored {0, 0} from the end.
  EXPECT_EQ(copy.GetAt(2), (CDictionaryOrderPair{0, 0}));
  EXPECT_EQ(CDictionaryOrder().GetAt(0), (CDictionaryOrderPair{0, 0}));
}

// --- Abbreviations ---

TEST_F(DictionaryTableTest, TablesWithoutTheirOwnSetShareOneEmptySet) {
  const CFakeTable other;
  // Comparing addresses shows that it is one object. A word added to it would appear in each table
  // that relies on it.
  EXPECT_EQ(&table_.GetAbbreviations(), &other.GetAbbreviations());
  EXPECT_FALSE(table_.GetAbbreviations().Contains("Dr."));
  EXPECT_EQ(Text(table_.GetAbbreviations().ToString()), "");
}

TEST_F(DictionaryTableTest, ATableWithItsOwnSetLeavesTheSharedSetEmpty) {
  CFakeTableWithOwnSet owner(true);
  owner.AddAbbreviation("Dr.");
  owner.AddAbbreviation("z.B.");
  EXPECT_TRUE(owner.GetAbbreviations().Contains("Dr."));
  EXPECT_TRUE(owner.GetAbbreviations().Contains("z.B."));
  // Built for the table's first language.
  EXPECT_EQ(owner.GetAbbreviations().GetCode(), kLanguageGerman);
  EXPECT_NE(&owner.GetAbbreviations(), &table_.GetAbbreviations());
  EXPECT_FALSE(table_.GetAbbreviations().Contains("Dr."));
}

// --- The cursor ---

class DictionaryCursorTest : public DictionaryTableTest {
 protected:
  // Built before SetUp runs, while the map is still empty. That works because the cursor refers to
  // the table's own map, and a map's end iterator stays valid when entries are inserted.
  CFakeCursor cursor_{table_.Entries()};
};

TEST_F(DictionaryCursorTest, FindEntryOfAStoredKeyReadsThatEntry) {
  CResolvedWordHandle entry = GermanWord();
  ASSERT_TRUE(cursor_.FindEntry(entry, "STRASSE"));
  EXPECT_EQ(EntryTexts(entry), (std::vector<std::string>{kStrasse, "strasse"}));
  EXPECT_EQ(cursor_.GetStatus(), 0);
}

TEST_F(DictionaryCursorTest, FindEntryLeavesTheEntryEmptyWhenTheSeekReachedAnotherKey) {
  CResolvedWordHandle entry = GermanWord();
  // The seek lands on "HAUS", the entry before the key.
  EXPECT_FALSE(cursor_.FindEntry(entry, "HAUSTUER"));
  // The seek had filled the word with "Haus". FindEntry must leave it empty, or a caller could
  // take the neighbour for a match.
  EXPECT_EQ(entry.GetReadingCount(), 0);
  // The cursor stands there all the same.
  ASSERT_TRUE(cursor_.ReadCurrentEntry(entry));
  EXPECT_EQ(EntryTexts(entry), (std::vector<std::string>{"Haus"}));
}

TEST_F(DictionaryCursorTest, FindEntryIsFalseWhenTheSeekFails) {
  const EntryMap none;
  CFakeCursor onEmpty(none);
  CResolvedWordHandle entry = GermanWord();
  // The word holds HAUS already, so the false answer below has to come from the failed seek and
  // not from a blank word.
  ASSERT_TRUE(cursor_.FindEntry(entry, "HAUS"));
  EXPECT_FALSE(onEmpty.FindEntry(entry, "HAUS"));
}

TEST_F(DictionaryCursorTest, UserStepsMoveLikePlainStepsInASingleTable) {
  CResolvedWordHandle entry = GermanWord();
  ASSERT_TRUE(cursor_.SeekEntry(entry, "HAUS"));
  ASSERT_TRUE(cursor_.NextUserEntry(entry));
  EXPECT_EQ(Text(entry.GetEntryKey()), "STRASSE");
  ASSERT_TRUE(cursor_.NextUserEntry(entry));
  EXPECT_EQ(Text(entry.GetEntryKey()), "TUER");
  // The refused step leaves the cursor on TUER, which is why the next step back reaches STRASSE
  // and not TUER again.
  EXPECT_FALSE(cursor_.NextUserEntry(entry));
  ASSERT_TRUE(cursor_.PreviousUserEntry(entry));
  EXPECT_EQ(Text(entry.GetEntryKey()), "STRASSE");
  ASSERT_TRUE(cursor_.PreviousUserEntry(entry));
  EXPECT_EQ(Text(entry.GetEntryKey()), "HAUS");
  EXPECT_FALSE(cursor_.PreviousUserEntry(entry));
}

TEST_F(DictionaryCursorTest, TheBaseHasNothingToLockAndCountsEveryEntryAsMain) {
  CResolvedWordHandle entry = GermanWord();
  ASSERT_TRUE(cursor_.SeekEntry(entry, "TUER"));
  // Answers true although nothing is locked, so callers can run the same lock and unlock sequence
  // on any cursor. The word keeps its readings throughout.
  EXPECT_TRUE(cursor_.LockCurrent(entry));
  cursor_.UnlockCurrent();
  EXPECT_EQ(cursor_.GetKind(), 0);
  EXPECT_EQ(cursor_.GetStatus(), 0);
  EXPECT_EQ(EntryTexts(entry), (std::vector<std::string>{"T\xFCr"}));
}

}  // namespace dictionary_table_test
