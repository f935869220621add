/*
 * These tests drive CSecondaryIndexStore, which maps a key such as "WENT" to the forms it may be,
 * each a headword with a code, a group and a number. A test writes forms through AddForms or
 * RemoveForms, often closes the store, and reads them back through Look, which folds a failed
 * lookup and its status into one comparable value. The first fixture works on keyed files, either
 * a companion's own pair or members of a dictionary's superfile, and closing stores before
 * reopening them matters there. The second fixture builds a flat file with a writer first and then
 * opens it for reading only.
 */
#include "storage/dictionaries/SecondaryIndexStore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/grammar/LanguageTable.h"
#include "platform/Path.h"
#include "storage/TableStatus.h"
#include "storage/flat/FlatDictionaryWriter.h"
#include "storage/keyed/CtreeKeyedFile.h"
#include "support/FileLayerTest.h"
#include "support/RefStringText.h"
#include "support/ScratchDir.h"
#include "support/TextRecordCodec.h"

namespace secondary_index_store_test {

constexpr int kPoolSize = 1000;

// Headwords of three languages, Windows-1252, and the keys of forms.
const char* const kEte = "\xE9t\xE9";            // French été
// The literal is split because a hex escape takes in every hex digit that follows: unsplit, the d
// and c of "dchen" would become part of \xE4.
const char* const kMaedchen = "M\xE4" "dchen";   // German Mädchen
const char* const kIrmao = "irm\xE3" "o";        // Portuguese irmão

struct SForm {
  int32_t code;
  uint8_t group;
  uint8_t form;
  std::string text;

  // All four members are compared, the code included, so an expected list must give the code the
  // store reads back, which may differ from the one added.
  bool operator==(const SForm&) const = default;
};

// GoogleTest finds this by argument lookup and uses it in failure messages. Group and form are
// cast to int because a uint8_t would be streamed as a character.
void PrintTo(const SForm& form, std::ostream* out) {
  *out << "{" << form.code << ", " << int(form.group) << ", " << int(form.form) << ", \""
       << form.text << "\"}";
}

// Keeps the order of the forms, which matters because the tests compare whole lists in order.
CCodedTextArray ListOf(const std::vector<SForm>& forms) {
  CCodedTextArray list;
  for (const SForm& form : forms) {
    list.Append(MakeFormEntry(form.code, form.group, form.form, form.text.c_str()));
  }
  return list;
}

std::vector<SForm> FormsOf(const CCodedTextArray& list) {
  std::vector<SForm> forms;
  for (const CFormEntry& item : list) {
    forms.push_back({item.code, item.formGroup, item.formNumber, Text(item.text)});
  }
  return forms;
}

// The forms under the word, or "<status>" as the only text.
std::vector<SForm> Look(CSecondaryIndexStore& store, const char* word) {
  // The lookup needs a variable of its own, since LookUp may rewrite the word to the key it found,
  // as "DOGS'" becomes "DOGS".
  CRefString text(word);
  CCodedTextArray list;
  // A lookup that fails with status 0 gives the single form {0, 0, 0, "<0>"}, which equals
  // kNotThere; another status shows its number in the text, so an error cannot pass for an absent
  // word.
  if (!store.LookUp(text, list)) return {{0, 0, 0, "<" + std::to_string(store.TakeStatus()) + ">"}};
  return FormsOf(list);
}

class SecondaryIndexStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test works without a
    // directory or a data manager.
    ASSERT_TRUE(scratch_.IsValid());
    ASSERT_EQ(dm_.Initialise(30, kPoolSize, 4), kDmOk);
    root_ = FromNativePath(scratch_.PathText());
  }

  // The leaf is appended as it is, so root_ has to end in a separator.
  CRefString Name(const std::string& leaf) const { return CRefString((root_ + leaf).c_str()); }

  // The dictionary's set dict.CDS with its two members, left open so that
  // a companion can be made a member too.
  std::unique_ptr<CCtreeKeyedFile> MakeDictionarySet() {
    auto set = std::make_unique<CCtreeKeyedFile>(dm_, Name("dict.CDS"), Name("dict.CDD"),
                                                 Name("dict.CDI"), &dictionaryCodec_);
    // The constructor ran before the files existed; the status it left is taken here and ignored,
    // so that only Create is judged.
    set->TakeStatus();
    EXPECT_TRUE(set->Create(Name("dict.CDS"), Name("dict.CDD"), Name("dict.CDI"), false));
    return set;
  }

  // A companion of its own files, base.CID and base.CII, made anew.
  std::unique_ptr<CSecondaryIndexStore> MakeStore(int32_t language = kLanguageEnglish) {
    // The -1 stands where other tests pass a superfile number; with it the store keeps files of
    // its own, here forms.CID and forms.CII. The true is the create flag.
    auto store = std::make_unique<CSecondaryIndexStore>(-1, Name("forms"), language, true, dm_);
    EXPECT_EQ(store->GetStatus(), 0);
    EXPECT_TRUE(store->IsOpen());
    return store;
  }

  // Asks for a run as long as the whole pool; the answer 0 is read as every file number being
  // free. It holds only after all sets and stores on dm_ are gone.
  bool NothingOpen() { return dm_.FreeFileNumber(kPoolSize) == 0; }

  // Members are destroyed in reverse order, so the data manager goes before the scratch directory
  // that holds its files.
  CScratchDir scratch_;
  CDataManager dm_;
  std::string root_;
  CTextRecordCodec dictionaryCodec_;
};

const std::vector<SForm> kNotThere{{0, 0, 0, "<0>"}};

// --- Opening ---

TEST_F(SecondaryIndexStoreTest, AMissingSetIsNoFailureAndHoldsNoForms) {
  CSecondaryIndexStore store(Name("none"), kLanguageEnglish, dm_);
  EXPECT_EQ(store.GetStatus(), 0);
  EXPECT_FALSE(store.IsOpen());
  EXPECT_EQ(Look(store, "GONE"), kNotThere);
  CRefString next;
  EXPECT_FALSE(store.LookUpNext("A", next));
  EXPECT_EQ(store.GetStatus(), 0);
}

TEST_F(SecondaryIndexStoreTest, ACompanionInTheDictionarysSuperfileIsCreatedAndFoundAgain) {
  {
    // Declared before the stores of this block, so the superfile outlives the companions opened
    // through its number.
    auto set = MakeDictionarySet();
    // The part before the "!" names the superfile and the part after it the base name of the
    // member.
    const CRefString member = Name("dict.CDS!dict");
    {
      CSecondaryIndexStore missing(set->GetSuperfileNumber(), member, kLanguageEnglish, false, dm_);
      EXPECT_FALSE(missing.IsOpen());
      EXPECT_NE(missing.GetStatus(), 0) << "a missing member without the create flag is reported";
    }
    ASSERT_TRUE(set->IsOpen()) << "a store that did not open leaves the superfile alone";
    CSecondaryIndexStore store(set->GetSuperfileNumber(), member, kLanguageEnglish, true, dm_);
    ASSERT_EQ(store.GetStatus(), 0);
    ASSERT_TRUE(store.IsOpen());
    EXPECT_TRUE(store.AddForms("WENT", ListOf({{0, 3, 2, "go"}})));
  }
  // Checked after the block has closed the set and the store, so the reopening below reads what
  // reached the file.
  EXPECT_TRUE(NothingOpen());
  // Neither spelling of the name may appear on disk: the companion lives inside dict.CDS.
  EXPECT_FALSE(scratch_.Exists("dict.CDS!dict.CID"));
  EXPECT_FALSE(scratch_.Exists("dict.CID"));
  CCtreeKeyedFile set(dm_, Name("dict.CDS"), Name("dict.CDD"), Name("dict.CDI"), &dictionaryCodec_);
  ASSERT_TRUE(set.IsOpen());
  CSecondaryIndexStore store(set.GetSuperfileNumber(), Name("dict.CDS!dict"), kLanguageEnglish,
                             false, dm_);
  ASSERT_TRUE(store.IsOpen());
  EXPECT_EQ(Look(store, "WENT"), (std::vector<SForm>{{0, 3, 2, "go"}}));
}

TEST_F(SecondaryIndexStoreTest, ACompanionOfItsOwnFilesIsMadeWhereTheBaseNameSays) {
  { ASSERT_TRUE(MakeStore()->AddForms("WENT", ListOf({{0, 3, 2, "go"}}))); }
  EXPECT_TRUE(scratch_.Exists("forms.CID"));
  EXPECT_TRUE(scratch_.Exists("forms.CII"));
  CSecondaryIndexStore store(Name("forms"), kLanguageEnglish, dm_);
  EXPECT_EQ(store.GetStatus(), 0);
  EXPECT_EQ(Look(store, "WENT"), (std::vector<SForm>{{0, 3, 2, "go"}}));
}

// --- Adding and removing forms ---

TEST_F(SecondaryIndexStoreTest, AddingToAWordWithoutARecordStoresExactlyTheGivenForms) {
  auto store = MakeStore();
  const std::vector<SForm> forms{{3, 1, 3, "house"}, {3, 1, 4, "house"}, {0, 2, 1, "housing"}};
  ASSERT_TRUE(store->AddForms("HOUSES", ListOf(forms)));
  EXPECT_EQ(Look(*store, "HOUSES"), forms);
  // Three forms under one key make one record, not three.
  EXPECT_EQ(store->GetKeyedFile()->GetRecordCount(), 1);
}

TEST_F(SecondaryIndexStoreTest, NewFormsGoBehindTheirHeadwordElseBeforeTheFirstHigherCode) {
  auto store = MakeStore();
  ASSERT_TRUE(store->AddForms("LEFT", ListOf({{1, 1, 1, "leave"}, {5, 1, 2, "left"}})));
  // Same headword: behind its forms.
  ASSERT_TRUE(store->AddForms("LEFT", ListOf({{1, 2, 2, "leave"}})));
  // New headwords: before the first form whose code is above the new
  // forms' smallest.
  ASSERT_TRUE(store->AddForms("LEFT", ListOf({{3, 3, 1, "lefty"}, {3, 3, 2, "lefty"}})));
  // Code 0 is below every stored code, so this form goes to the very front.
  ASSERT_TRUE(store->AddForms("LEFT", ListOf({{0, 4, 1, "aft"}})));
  EXPECT_EQ(Look(*store, "LEFT"),
            (std::vector<SForm>{{0, 4, 1, "aft"},
                                {1, 1, 1, "leave"},
                                {1, 2, 2, "leave"},
                                {3, 3, 1, "lefty"},
                                {3, 3, 2, "lefty"},
                                {5, 1, 2, "left"}}));
}

TEST_F(SecondaryIndexStoreTest, FormsOfOneHeadwordStoredTogetherReadBackWithTheFirstCode) {
  auto store = MakeStore();
  ASSERT_TRUE(store->AddForms("LEFT", ListOf({{1, 1, 1, "leave"}})));
  // The headword "leave" already stands with code 1, so the 9 given here does not come back; the
  // lookup answers 1 for both forms.
  ASSERT_TRUE(store->AddForms("LEFT", ListOf({{9, 2, 2, "leave"}})));
  EXPECT_EQ(Look(*store, "LEFT"), (std::vector<SForm>{{1, 1, 1, "leave"}, {1, 2, 2, "leave"}}));
}

TEST_F(SecondaryIndexStoreTest, RemovingMatchesTextGroupAndNumberButNotTheCode) {
  auto store = MakeStore();
  ASSERT_TRUE(store->AddForms(
      "LEFT", ListOf({{1, 1, 1, "leave"}, {1, 1, 2, "leave"}, {5, 1, 2, "left"}})));
  // The first entry removes {1, 1, 2, "leave"} although its code is 77. The second matches
  // nothing, as "left" is stored with number 2 and not 3, and the call still succeeds.
  ASSERT_TRUE(store->RemoveForms("LEFT", ListOf({{77, 1, 2, "leave"}, {0, 1, 3, "left"}})));
  EXPECT_EQ(Look(*store, "LEFT"), (std::vector<SForm>{{1, 1, 1, "leave"}, {5, 1, 2, "left"}}));
}

TEST_F(SecondaryIndexStoreTest, RemovingTheLastFormDeletesTheRecord) {
  auto store = MakeStore();
  ASSERT_TRUE(store->AddForms("WENT", ListOf({{0, 3, 2, "go"}})));
  ASSERT_TRUE(store->AddForms("GONE", ListOf({{0, 3, 3, "go"}})));
  ASSERT_TRUE(store->RemoveForms("WENT", ListOf({{0, 3, 2, "go"}})));
  EXPECT_EQ(Look(*store, "WENT"), kNotThere);
  EXPECT_EQ(store->GetKeyedFile()->GetRecordCount(), 1);
  // Nothing to remove is no failure.
  EXPECT_TRUE(store->RemoveForms("WENT", ListOf({{0, 3, 2, "go"}})));
  // Text and number match the stored form, but group 9 is not 3, so the record stays.
  EXPECT_TRUE(store->RemoveForms("GONE", ListOf({{0, 9, 2, "go"}})));
  EXPECT_EQ(Look(*store, "GONE"), (std::vector<SForm>{{0, 3, 3, "go"}}));
}

// --- Lookups ---

TEST_F(SecondaryIndexStoreTest, AccentedHeadwordsComeBackAsTheyWereStored) {
  struct SCase {
    const char* language;
    int32_t code;
    const char* key;
    const char* headword;
  };
  const SCase cases[] = {
      {"French", kLanguageFrench, "ETES", kEte},
      {"German", kLanguageGerman, "MAEDCHENS", kMaedchen},
      {"Portuguese", kLanguagePortuguese, "IRMAOS", kIrmao},
  };
  for (const SCase& c : cases) {
    auto store = MakeStore(c.code);
    const std::vector<SForm> forms{{0, 1, 2, c.headword}, {0, 1, 3, c.headword}};
    ASSERT_TRUE(store->AddForms(c.key, ListOf(forms))) << c.language << " " << store->GetStatus();
    // Closes the files, so the forms are read back through a newly opened store and not from the
    // one that wrote them.
    store.reset();
    CSecondaryIndexStore reopened(Name("forms"), c.code, dm_);
    EXPECT_EQ(Look(reopened, c.key), forms) << c.language;
    // Every round uses the same base name, so the forms are taken out again before the next
    // language.
    ASSERT_TRUE(reopened.RemoveForms(c.key, ListOf(forms)));
  }
}

TEST_F(SecondaryIndexStoreTest, AnEnglishFormEndingInAnApostropheFindsTheFormWithoutIt) {
  auto store = MakeStore(kLanguageEnglish);
  ASSERT_TRUE(store->AddForms("DOGS", ListOf({{0, 1, 2, "dog"}})));
  CRefString word("DOGS'");
  CCodedTextArray list;
  ASSERT_TRUE(store->LookUp(word, list));
  EXPECT_EQ(Text(word), "DOGS") << "the word becomes the key found";
  EXPECT_EQ(FormsOf(list), (std::vector<SForm>{{0, 1, 2, "dog"}}));
  // The same files are opened again under another language, so the different answer comes from the
  // language alone.
  store.reset();
  CSecondaryIndexStore french(Name("forms"), kLanguageFrench, dm_);
  EXPECT_EQ(Look(french, "DOGS'"), kNotThere) << "only English drops the apostrophe";
}

TEST_F(SecondaryIndexStoreTest, LookUpNextAnswersTheFollowingKeyAndNothingAtTheEnd) {
  auto store = MakeStore();
  // The keys are added out of order to show that LookUpNext follows key order and not the order of
  // adding.
  for (const char* key : {"BETA", "ALPHA", "GAMMA"}) {
    ASSERT_TRUE(store->AddForms(key, ListOf({{0, 1, 1, "x"}})));
  }
  // The answer is the first key strictly above the word, which need not be a key itself: "B" gives
  // "BETA", while "BETA" gives "GAMMA". An empty word gives the first key.
  const struct {
    const char* word;
    bool found;
    const char* next;
  } cases[] = {{"ALPHA", true, "BETA"}, {"B", true, "BETA"}, {"BETA", true, "GAMMA"},
               {"", true, "ALPHA"},     {"GAMMA", false, ""}, {"ZZZ", false, ""}};
  for (const auto& c : cases) {
    // Made afresh each round, so that a search past the last key is seen to leave it empty.
    CRefString next;
    EXPECT_EQ(store->LookUpNext(c.word, next), c.found) << c.word;
    EXPECT_EQ(Text(next), c.next) << c.word;
    EXPECT_EQ(store->TakeStatus(), 0) << c.word;
  }
}

TEST_F(SecondaryIndexStoreTest, ALockHeldByAnotherProcessRefusesChangesButNoLookUp) {
  auto store = MakeStore();
  ASSERT_TRUE(store->AddForms("WENT", ListOf({{0, 3, 2, "go"}})));
  // A second data manager in this same process plays the other process, with its own view of the
  // files and its own locks.
  CDataManager other;
  ASSERT_EQ(other.Initialise(30, kPoolSize, 4), kDmOk);
  CSecondaryIndexStore holder(Name("forms"), kLanguageEnglish, other);
  ASSERT_TRUE(holder.GetKeyedFile()->LockFile());
  // A change of the other process's own, not committed yet.
  ASSERT_TRUE(holder.AddForms("WENT", ListOf({{0, 3, 2, "wend"}})));

  // The reader sees the last committed state, without the holder's "wend", and is not held up by
  // the lock.
  EXPECT_EQ(Look(*store, "WENT"), (std::vector<SForm>{{0, 3, 2, "go"}}));
  CRefString next;
  EXPECT_TRUE(store->LookUpNext("A", next));
  EXPECT_EQ(Text(next), "WENT");
  EXPECT_EQ(store->TakeStatus(), 0);
  EXPECT_FALSE(store->AddForms("GONE", ListOf({{0, 3, 3, "go"}})));
  EXPECT_EQ(store->TakeStatus(), TBL_DATA_ALREADY_LOCKED);
  EXPECT_FALSE(store->RemoveForms("WENT", ListOf({{0, 3, 2, "go"}})));
  EXPECT_EQ(store->TakeStatus(), TBL_DATA_ALREADY_LOCKED);

  // Releasing the lock commits the holder's change, which the next lookup then sees. "wend" has
  // the same code 0 as "go", and with no higher code to go before it lands at the end.
  holder.GetKeyedFile()->UnlockFile();
  EXPECT_EQ(Look(*store, "WENT"), (std::vector<SForm>{{0, 3, 2, "go"}, {0, 3, 2, "wend"}}));
  EXPECT_EQ(Look(*store, "GONE"), kNotThere) << "the refused addition changed nothing";
}

TEST_F(SecondaryIndexStoreTest, AFormNoRecordHoldsIsRefusedAndNothingIsWritten) {
  auto store = MakeStore();
  ASSERT_TRUE(store->AddForms("WENT", ListOf({{0, 3, 2, "go"}})));
  // The group 255 is refused as a bad parameter, and the record already under the key keeps its
  // old forms.
  EXPECT_FALSE(store->AddForms("WENT", ListOf({{0, 255, 2, "go"}})));
  EXPECT_EQ(store->TakeStatus(), TBL_BAD_WRITE_PARAMETERS);
  EXPECT_EQ(Look(*store, "WENT"), (std::vector<SForm>{{0, 3, 2, "go"}}));
}

// --- The flat form ---

class FlatSecondaryIndexStoreTest : public CFileLayerTest {
 protected:
  // The companion file made by the flat writer from records the codec
  // encodes; the words in key order.
  void WriteFlatIndex(const std::string& leaf,
                      const std::vector<std::pair<const char*, std::vector<SForm>>>& records) {
    CFlatDictionaryWriter writer(kFlatCompanionRecords);
    CSecondaryIndexCodec codec;
    for (const auto& [word, forms] : records) {
      // One codec serves all records: each is set, encoded and handed to the writer before the
      // next replaces it.
      codec.SetRecord(word, ListOf(forms));
      ASSERT_TRUE(codec.Encode()) << word;
      ASSERT_TRUE(writer.Add(word, codec.GetBuffer(), codec.GetRecordLength()))
          << Text(writer.GetMessage());
    }
    // The file is written once, after all records have been added.
    ASSERT_TRUE(writer.Write(kRoleProgram, Name(leaf))) << Text(writer.GetMessage());
  }
};

TEST_F(FlatSecondaryIndexStoreTest, AFlatCompanionAnswersTheFormsItsWriterStoredAccentsIncluded) {
  const std::vector<std::pair<const char*, std::vector<SForm>>> records = {
      {"ETES", {{0, 1, 2, kEte}, {0, 1, 3, kEte}}},
      {"IRMAOS", {{0, 1, 2, kIrmao}}},
      {"MAEDCHENS", {{0, 1, 2, kMaedchen}, {0, 0, 0, kMaedchen}}},
      {"WENT", {{0, 3, 2, "go"}}},
  };
  WriteFlatIndex("ENGEN.IID", records);
  // The flat form is chosen by the tag and takes the file's full name, with no data manager.
  CSecondaryIndexStore store(CSecondaryIndexStore::kFlatForm, Name("ENGEN.IID"), kLanguageEnglish);
  EXPECT_EQ(store.GetStatus(), 0);
  EXPECT_TRUE(store.IsFlat());
  EXPECT_TRUE(store.IsOpen());
  for (const auto& [word, forms] : records) EXPECT_EQ(Look(store, word), forms) << word;
  // The English rule for a closing apostrophe holds for the flat form too.
  EXPECT_EQ(Look(store, "WENT'"), (std::vector<SForm>{{0, 3, 2, "go"}}));
  // The absent words lie before the first key, are a shortened key, a lengthened key, and lie
  // after the last key.
  for (const char* absent : {"A", "ETE", "WENTS", "ZZZ"}) EXPECT_EQ(Look(store, absent), kNotThere);
}

TEST_F(FlatSecondaryIndexStoreTest, AMissingFlatFileIsAnEmptyIndexWithoutError) {
  CSecondaryIndexStore store(CSecondaryIndexStore::kFlatForm, Name("NONE.IID"), kLanguageEnglish);
  EXPECT_EQ(store.GetStatus(), 0);
  EXPECT_FALSE(store.IsOpen());
  EXPECT_EQ(Look(store, "WENT"), kNotThere);
}

TEST_F(FlatSecondaryIndexStoreTest, AFlatCompanionRefusesChanges) {
  WriteFlatIndex("ENGEN.IID", {{"WENT", {{0, 3, 2, "go"}}}});
  CSecondaryIndexStore store(CSecondaryIndexStore::kFlatForm, Name("ENGEN.IID"), kLanguageEnglish);
  // Adding and removing are refused with different statuses, so a caller can tell which change was
  // turned down.
  EXPECT_FALSE(store.AddForms("GONE", ListOf({{0, 3, 3, "go"}})));
  EXPECT_EQ(store.TakeStatus(), TBL_CANT_ADD);
  EXPECT_FALSE(store.RemoveForms("WENT", ListOf({{0, 3, 2, "go"}})));
  EXPECT_EQ(store.TakeStatus(), TBL_CANT_DELETE);
  CRefString next;
  // "WENT" does follow "A" here, yet the flat form answers no next key.
  EXPECT_FALSE(store.LookUpNext("A", next));
  EXPECT_EQ(Look(store, "WENT"), (std::vector<SForm>{{0, 3, 2, "go"}}));
}

}  // namespace secondary_index_store_test
