/*
 * Carries paradigm sources from text to the files an engine reads, and supplies the dictionary and
 * reading helpers that tests check results with. Install passes a source through BuildTables and
 * writes the two resulting byte tables, so it has to run before an engine is made over them.
 * CFakeDictionary keeps its entries under folded keys, and IndexFormsOf needs both those entries
 * and a working inflector. Text crosses between UTF-8 in the tests and Windows-1252 in the engine
 * through Cp and Utf8.
 */
#include "MorphologyFixtures.h"

#include <utility>

#include "model/grammar/LanguageTable.h"
#include "model/reading/ReadingHandles.h"
#include "morphology/MorphologyFileFormat.h"
#include "morphology/MorphologyText.h"
#include "platform/Text.h"

// English: regular, sibilant and y-plurals; regular, e-dropping, doubling
// and irregular verbs with the "be" placeholders. The row "v-be-surface"
// belongs to no class: it only tells recognition that "is" ... "were" lead
// to "be".
const char* const kEnglishSource = R"(# English test paradigms
language English
row n-s          $    .  s     's    s'    .     .
row n-es         $    .  es    's    es'   .     .
row n-ies        y$   .  ies   y's   ies'  .     .
row n-inv        .    .  .     .     .     .     .
row v-reg        $    .  s     ed    ed    ing   .
row v-e          e$   .  es    ed    ed    ing   .
row v-stop       $    .  s     &ed   &ed   &ing  .
row v-go         go!  .  goes  went  gone  going .
row v-be         be!  .  @be   @was  been  being .
row v-be-surface be!  is am    are   was   were  .
row a-er         $    .  er    est   .     .     .
pos Unk.
class 1 none
pos Noun
class 1 regular     1=n-s
class 2 sibilant    1=n-es
class 3 y-ies       1=n-ies
class 4 invariable  1=n-inv
class 5 no-forms    1=none
pos Verb
class 1 regular     1=v-reg
class 2 e-drop      1=v-e
class 3 doubling    1=v-stop
class 4 go          1=v-go
class 5 be          1=v-be
pos Adj.
class 1 regular     1=a-er
rule Noun -@cy 2 3
rule Noun -s   1 2
rule Verb >1   0 3
rule Verb -e   1 2
mod Noun 1 -s .
mod Noun 3 -ies y
)";

// Spanish: a noun, "hablar" and the stem-changing "entender" (present "ie"
// with a two-part ending), and a gerund with a clitic whose grave accent
// asks for the written accent.
const char* const kSpanishSource = R"(language Spanish
row s-n      $      .       s       .       .       .       .
row v-ar-1   ar$    ando    ado     ada     ados    adas    .
row v-ar-2   ar$    o       as      a       amos    áis     an
row v-ie-1   er$    iendo   ido     ida     idos    idas    .
row v-ie-2   e,er$  ie,o    ie,es   ie,e    e,emos  e,éis   ie,en
row v-clitic ar$,$  ando,`lo .      .       .       .       .
pos Unk.
class 1 none
pos Noun
class 1 regular   1=s-n 2=s-n
pos Verb
class 1 hablar    1=v-ar-1 2=v-ar-2
class 2 entender  1=v-ie-1 2=v-ie-2
class 3 clitic    1=v-clitic
)";

// French: "aimer" with the participles in group 1 (present participle, then
// the four past participles) and the present in group 2.
const char* const kFrenchSource = R"(language French
row f-er-1  er$  ant  é   ée  és   ées .
row f-er-2  er$  e    es  e   ons  ez  ent
row a-reg   $    .    e   s   es   .   .
pos Unk.
class 1 none
pos Verb
class 1 aimer    1=f-er-1 2=f-er-2
pos Adj.
class 1 regular  1=a-reg
)";

// German: plain nouns; two whose plural changes the whole word, so that
// the folded spellings ("AEPFEL", "FUESSE") carry the recognition; umlaut
// plurals (Baum, Mutter); weak verbs with their participles (group 1 forms
// 2 and 3) and participle adjectives (groups 7 and 8); a verb whose past
// participle is its infinitive; and a recognition-only row that takes an
// adjective ending off a participle. Every row carries flag 16: recognised
// words come upper-cased.
const char* const kGermanSource = R"(language German
row g-plain    .       .     .     .     .     .     .
row g-apfel    Apfel!  .     .     .     Äpfel .     .     flags 16
row g-fuss     Fuß!    .     .     .     Füße  .     .     flags 16
row g-baum-sg  $       .     es    .     .     .     .     flags 16
row g-baum-pl  %,$     ",e   ",e   ",en  ",e   .     .     flags 16
row g-mutter   %,$     "     "     ",n   "     .     .     flags 16
row v-1        en$     .     Gt    end   .     .     .     flags 16
row v-2        en$     e     st    t     en    t     en    flags 16
row v-7        en$     Gte   Gter  Gten  Gtem  Gtes  .     flags 16
row v-8        en$     ende  ender enden endem endes .     flags 16
row v-same-1   en$     .     .     end   .     .     .     flags 16
row r-adj      en$     AGt   .     .     .     .     .     flags 16
pos Unk.
class 1 none
pos Noun
class 1 plain   1=g-plain
class 2 apfel   1=g-apfel
class 3 fuss    1=g-fuss
class 4 baum    1=g-baum-sg 2=g-baum-pl
class 5 mutter  1=g-plain 2=g-mutter
pos Verb
class 1 weak    1=v-1 2=v-2 7=v-7 8=v-8
class 2 same    1=v-same-1 2=v-2
)";

// A refused source is reported through status, badLine and message rather than asserted here, so a
// test can also examine a refusal.
SBuiltTables BuildTables(const std::string& source) {
  SMorphologyTables tables = BuildMorphologyTables(source);
  SBuiltTables built;
  built.status = tables.status;
  built.badLine = tables.badLine;
  built.message = Utf8(tables.message);
  built.ver = std::move(tables.ver);
  built.mod = std::move(tables.mod);
  return built;
}

// The length is taken after conversion, because the two encodings differ in size: "Fuß" has 4
// bytes in UTF-8 but 3 in Windows-1252.
CRefString Cp(const char* utf8) {
  const std::string text = Utf8ToWin1252(utf8);
  return CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size()));
}

std::string Utf8(const CRefString& text) {
  return Win1252ToUtf8(Text(text));
}

// The language both selects the folding and tags the result, so the same word can give different
// surfaces: "Häuser" becomes HAEUSER in German but HAUSER in French.
CLangString Surface(const char* utf8, int32_t language) {
  return CLangString(FoldUpper(Cp(utf8), language), language);
}

// --- CFakeDictionary -------------------------------------------------------------

void CFakeDictionary::AddEntry(const char* headword, uint8_t partOfSpeech, uint8_t inflectionClass,
                               uint32_t attributes) {
  const CRefString text = Cp(headword);
  // Headwords that fold alike share one key and keep the order in which they were added, while
  // each reading retains its own spelling. German "Fuß" is stored under "FUSS".
  entries_[Text(FoldUpper(text, GetFirstLanguage()))].push_back(
      {text, partOfSpeech, inflectionClass, attributes});
}

// The key is stored as given, so the caller must pass it already folded and upper-cased. Adding an
// item does not switch the index on; that takes SetHasIndex or IndexFormsOf.
void CFakeDictionary::AddIndexItem(const std::string& surfaceKey, const char* headword,
                                   uint8_t group, uint8_t form) {
  index_[surfaceKey].push_back(CCodedText{0, group, form, Cp(headword)});
}

// Covers only the entries added so far, and a second call appends the same items again because the
// index is not cleared first.
void CFakeDictionary::IndexFormsOf(const CInflectorRef& inflector) {
  for (const auto& [key, readings] : entries_) {
    for (const SEntry& entry : readings) {
      CCodedTextArray forms;
      inflector.CollectForms(entry.headword, entry.partOfSpeech, entry.inflectionClass,
                             CFeatureSpecSet(), forms);
      for (uint32_t i = 0; i < forms.GetCount(); ++i) {
        const CCodedText& form = forms.GetAt(i);
        // The direction is reversed here: the key is the folded form, but the item carries the
        // headword. For "go" in the English source, the form "went" is filed under "WENT" and
        // leads back to "go".
        index_[Text(FoldUpper(form.text, GetFirstLanguage()))].push_back(
            CCodedText{0, form.formGroup, form.formNumber, entry.headword});
      }
    }
  }
  hasIndex_ = true;
}

// Records the key before searching, so misses count too and keys stay in the order asked. The base
// class cannot see entries_; whatever it finds has to come through overrides such as FindNearest.
bool CFakeDictionary::FindEntry(const CRefString& key, CWordHandle& entry) {
  ++lookups;
  lookedUpKeys.push_back(Text(key));
  return CDictionaryTable::FindEntry(key, entry);
}

// Answers the first key not below the one asked for, in byte order, so true does not mean an exact
// match. With only "AB" and "AD" stored, "AC" yields the readings of "AD" and "AE" yields false.
bool CFakeDictionary::FindNearest(const CRefString& key, CWordHandle& entry) {
  // Clearing first keeps a reused handle from collecting readings of an earlier search, and leaves
  // it without readings on a miss.
  entry.ClearReadings();
  const auto found = entries_.lower_bound(Text(key));
  if (found == entries_.end()) return false;
  // Readings are appended in the order of AddEntry, so a test can address one by its position.
  for (const SEntry& reading : found->second) {
    entry.AppendReading(MakeEntryInfoHandle(
        reading.headword, reading.partOfSpeech, reading.inflectionClass, GetZeroFeatureVector(),
        CAttributeSet(reading.attributes), CRefString(), CRefString(), CRefString()));
  }
  return true;
}

// Needs the exact folded key. Items are appended to what forms already holds, and a miss leaves it
// untouched. The switch hasIndex_ is not consulted here, so items are found even while
// HasSecondaryIndex answers false.
bool CFakeDictionary::LookUpSecondaryIndex(const CRefString& word, CCodedTextArray& forms) {
  const auto found = index_.find(Text(word));
  if (found == index_.end()) return false;
  for (const CCodedText& item : found->second) forms.Append(item);
  return true;
}

// --- CMorphologyTest ---------------------------------------------------------------

void CMorphologyTest::TearDown() {
  // The setting belongs to no fixture object and would outlast the test, so it goes back to 0
  // before the base class tears down. This also covers a test that stopped early at a failed
  // assertion.
  CAllocationFailures::Arm(kInflectorAllocations, 0);
  CFileLayerTest::TearDown();
}

// A failed assertion leaves only this method, not the calling test; a caller that must stop has to
// check HasFatalFailure.
void CMorphologyTest::Install(const std::string& source, int32_t language) {
  const SBuiltTables built = BuildTables(source);
  // Checked before either file is written, so a refused source installs nothing.
  ASSERT_EQ(built.status, kMorphBuildOk) << "line " << built.badLine << ": " << built.message;
  InstallBytes(language, "VER", built.ver);
  InstallBytes(language, "MOD", built.mod);
}

// Writes the bytes without checking them, so a test can also install content that BuildTables did
// not produce.
void CMorphologyTest::InstallBytes(int32_t language, const char* extension,
                                   const std::vector<uint8_t>& bytes) {
  const std::string name = Text(GetMorphologyFileName(language, extension));
  // Building the string from the iterator range keeps zero bytes, which a conversion from a C
  // string would cut off.
  ASSERT_TRUE(scratch_.WriteFile(name, std::string(bytes.begin(), bytes.end())));
}

// --- Reading helpers ---------------------------------------------------------------

std::vector<std::string> LiveReadings(const CWordHandle& word) {
  // Positions in this list are not reading indexes once a reading is excluded: with readings 0, 1
  // and 2 and reading 1 excluded, element 1 describes reading 2.
  std::vector<std::string> readings;
  for (uint8_t i = 0; i < word.GetReadingCount(); ++i) {
    if (word.GetReadingState(i) != 0) continue;
    readings.push_back(Utf8(word.GetReadingEntryText(i)) + "/" +
                       std::to_string(word.GetReadingCategory(i, false)));
  }
  return readings;
}

// The reading's state is not looked at, so an excluded reading's forms are listed too; the index
// must be below the reading count. Group 1, form 3 with the text "went" reads "1.3:went".
std::vector<std::string> FormsOf(const CWordHandle& word, uint8_t reading) {
  const CCodedTextArray& forms = word.GetReading(reading).GetFormCodes();
  std::vector<std::string> texts;
  for (uint32_t i = 0; i < forms.GetCount(); ++i) {
    const CCodedText& form = forms.GetAt(i);
    texts.push_back(std::to_string(form.formGroup) + "." + std::to_string(form.formNumber) + ":" +
                    Utf8(form.text));
  }
  return texts;
}

uint8_t FirstLive(const CWordHandle& word) {
  for (uint8_t i = 0; i < word.GetReadingCount(); ++i) {
    if (word.GetReadingState(i) == 0) return i;
  }
  // The count is a uint8_t, so the highest possible index is 254 and 255 cannot be mistaken for a
  // reading.
  return 255;
}
