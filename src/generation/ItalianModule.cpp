/*
 * Supplies the Italian-specific parts of the Romance language module: the clitic and modal tables,
 * the joining of clitics to a verb, and the choice of noun forms. The pronoun table is handed to
 * the base class at construction, and pronoun lookups read it back through `Pronouns()`. The verb
 * group builder asks here for modal lemmas and classes, then for the clitic of each object node,
 * and passes those texts to the joining code when they belong behind the verb. An empty text
 * stands for "no clitic" along that whole path. Forms themselves come from the inflector, and a
 * noun keeps its text when there is none.
 */
#include "generation/ItalianModule.h"

#include <new>
#include <string_view>

#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/grammar/TaggedValue.h"
#include "model/reading/ReadingHandles.h"
#include "model/reading/ReadingOp.h"
#include "model/tree/ParseNode.h"

namespace {

// The clitic rows, first match wins. Second persons are polite ("La",
// "Le") unless the address is familiar. The third person plural "they"
// row is masculine, so that a feminine plural object reaches "le"; after a
// preposition the familiar plural is "voi" ("a voi"), and the subject of
// "them" is "loro".
constexpr CPronounForms kItalianPronouns[] = {
    {0, 3, 0, 1, "I", "io", "mi", "mi", "mi", "me"},
    {0, 3, 0, 1, "me", "io", "mi", "mi", "mi", "me"},
    {1, 2, 0, 2, "you", "tu", "ti", "ti", "ti", "te"},
    {1, 1, 0, 2, "you", "Lei", "La", "Le", "si", "Lei"},
    {2, 2, 0, 5, "you", "voi", "vi", "vi", "vi", "voi"},
    {2, 1, 0, 5, "you", "Loro", "Le", "Loro", "si", "Loro"},
    {0, 3, 2, 3, "her", "lei", "la", "le", "si", "lei"},
    {0, 3, 2, 3, "she", "lei", "la", "le", "si", "lei"},
    {0, 3, 0, 3, "he", "lui", "lo", "gli", "si", "lui"},
    {0, 3, 0, 3, "him", "lui", "lo", "gli", "si", "lui"},
    {0, 3, 2, 3, "it", "", "la", "le", "si", "lei"},
    {0, 3, 0, 3, "it", "", "lo", "gli", "si", "lui"},
    {0, 3, 0, 4, "we", "noi", "ci", "ci", "ci", "noi"},
    {0, 3, 0, 4, "us", "noi", "ci", "ci", "ci", "noi"},
    {0, 3, 1, 6, "they", "loro", "li", "loro", "si", "loro"},
    {0, 3, 2, 6, "they", "loro", "le", "loro", "si", "loro"},
    {0, 3, 2, 6, "them", "loro", "le", "loro", "si", "loro"},
    {0, 3, 0, 6, "them", "loro", "li", "loro", "si", "loro"},
};
// Adding or removing a row stops the build here until the count is changed too.
static_assert(std::size(kItalianPronouns) == 18);

// The number is the inflection class that goes with the lemma. The verb group puts the lemma in
// front and takes the class by the same code, so the two must change together. The Be and Have
// rows also supply the auxiliaries of compound tenses.
constexpr SModalRow kItalianModals[] = {
    {kValueModalBe, "essere", 70},     {kValueModalWill, "essere", 70},
    {kValueModalHave, "avere", 18},    {kValueModalShould, "dovere", 60},
    {kValueModalMust, "dovere", 60},   {kValueModalUsedTo, "dovere", 60},
    {kValueModalMight, "potere", 119}, {kValueModalMay, "potere", 119},
    {kValueModalCan, "potere", 119},   {kValueModalCould, "potere", 119},
    {kValueModalDo, "fare", 73},       {kValueModalWollen, "volere", 188},
};

// Whether the reading's feature specifications name the feature (with or
// without values).
bool NamesFeature(const CWordInfoHandle& reading, const char* name) {
  return reading.TestOp(CReadingOp(ReadingOpFeatureSpec, kPosNoun, CTaggedValue(CRefString(name))));
}

// The comparison is exact, case included: polite "Le" and plain "le" are different choices.
bool IsOneOf(std::string_view text, std::initializer_list<std::string_view> choices) {
  for (const std::string_view choice : choices) {
    if (text == choice) return true;
  }
  return false;
}

// The clitic cluster of an indirect and a direct object.
CRefString CliticCluster(const CRefString& indirect, const CRefString& direct) {
  const std::string_view a = TextView(indirect);
  // An empty direct object also ends here, so "mi" alone stays "mi" and two empty texts give an
  // empty cluster.
  if (!IsOneOf(TextView(direct), {"lo", "la", "li", "le", "ne", "La", "ci"})) {
    return CRefString::Concat(indirect, direct);
  }
  // The reflexive "si" goes like the others: lavarselo, as "se lo" in front.
  if (IsOneOf(a, {"mi", "ti", "ci", "vi", "si"})) {
    // Traced: "mi" and "lo" give "m", then "me", then "melo".
    CRefString cluster = indirect.Left(1);
    cluster += 'e';
    cluster += direct;
    return cluster;
  }
  if (a == "gli" || a == "le") return CRefString::TextConcat("glie", direct);
  if (a == "Le") return CRefString::TextConcat("Glie", direct);
  return CRefString::Concat(indirect, direct);
}

}  // namespace

CRefString AttachItalianClitics(const CRefString& verb, const CRefString& indirect,
                                const CRefString& direct, bool dropLast) {
  CRefString cluster = CliticCluster(indirect, direct);
  // Without clitics the verb keeps its ending, even when `dropLast` is set.
  if (cluster.IsEmpty()) return verb;
  CRefString word = verb;
  const uint32_t length = word.GetLength();
  // The length test comes first because `length - 1` would wrap round on an empty verb. With
  // `dropLast`, "vedere" loses one character ("veder") and "tradurre" two ("tradur").
  if (length != 0 && (dropLast || word.GetAt(length - 1) == '\'')) {
    // The contracted infinitives lose their whole "re": tradurlo, porlo.
    word.DropRight(dropLast && TextView(word).ends_with("rre") ? 2 : 1);
  }
  // The accented imperative of "dare" joins its clitics like "da'".
  if (TextView(word) == "d\xE0") word = "da";
  // Runs after the apostrophe is cut, since the list holds the bare forms: "da'" becomes "da",
  // "melo" becomes "mmelo", and the result is "dammelo".
  if (!TextView(cluster).starts_with("gl") &&
      IsOneOf(TextView(word), {"da", "va", "di", "sta", "fa"})) {
    cluster.InsertChar(0, cluster.GetAt(0));
  }
  return CRefString::Concat(word, cluster);
}

CItalianModule::CItalianModule(CDictionaryTable* host, CLanguageTableProvider* provider,
                               int32_t language)
    : CRomanceModule(host, provider, language, kFrenchItalianFeatures, kItalianPronouns) {}

CRefString CItalianModule::GetModalLemma(int32_t code) {
  // The leading `::` reaches the table lookup outside the class; without it the member's own name
  // would hide that function.
  return ::GetModalLemma(kItalianModals, code);
}

uint8_t CItalianModule::GetModalClass(int32_t code) {
  return ::GetModalClass(kItalianModals, code);
}

bool CItalianModule::StripReflexive(CRefString& text) {
  const std::string_view view = TextView(text);
  if (view.size() < 4 || !view.ends_with("rsi")) return false;
  // porsi and tradursi come from porre and tradurre: the r doubles.
  const bool contracted = view.ends_with("orsi") || view.ends_with("ursi");
  // `view` looks into `text`, so both ending tests are made before this first change. "lavarsi"
  // goes through "lavar" to "lavare", "porsi" through "por" and "porr" to "porre".
  text.DropRight(2);
  if (contracted) text += 'r';
  text += 'e';
  return true;
}

CRefString CItalianModule::GetItalianPronounForm(const CObjectRef& node) const {
  // The verb group passes its object nodes unchecked, so a missing object arrives here as an empty
  // node.
  if (node.IsEmpty()) return CRefString();
  const module_nodes::CNodeAttributes attributes(node);
  SPronounRequest request;
  request.person = attributes.Number(kSlotPerson);
  request.number = attributes.Number(kSlotNumber);
  request.gender = attributes.Number(kSlotGender);
  request.addressFamiliar = attributes.Number(kSlotAddressFamiliar);
  // For a reflexive verb, InflectVerb writes the reflexive case into the subject node before it
  // asks for the clitic; asked earlier, the node would still give its old case.
  request.caseCode = attributes.Number(kSlotCase);
  switch (request.caseCode) {
    case kValueCaseAccusative:
    case kValueCaseDative:
    case kValueCaseReflexive:
    case kValueCaseObjOfPrep: break;
    default: request.caseCode = kValueCaseNominative; break;
  }
  return FindPronounForm(Pronouns(), request, true);
}

CRefString CItalianModule::SelectSingleWordForm(const CRefString& text,
                                                 const CWordInfoHandle& reading,
                                                 const module_nodes::CNodeAttributes& agreement) {
  const int32_t gender = agreement.Number(kSlotGender);
  // Only a noun without a masculine or feminine agreement gender is handled below; the rest, and
  // the fifth form, take the general path.
  if (reading.GetCategory() != kPosNoun || gender == kValueGenFeminine ||
      gender == kValueGenMasculine || agreement.Number(kSlotCase) == kValueCaseFifthForm) {
    return SelectWordForm(text, reading, agreement);
  }
  if (GetInflector() == nullptr) return text;
  // A reading that names both genders, or neither, counts as masculine.
  const bool feminine = NamesFeature(reading, "Feminine") && !NamesFeature(reading, "Masculine");
  const bool plural = agreement.Number(kSlotNumber) == kValueNumPlural;
  // Gives 1 and 2 for masculine and feminine singular, 3 and 4 for the plural: a feminine plural
  // is 3 + 1 = 4.
  const uint8_t form = static_cast<uint8_t>((plural ? 3 : 1) + (feminine ? 1 : 0));
  CRefString prefix;
  // What Generate returns through `prefix` is put behind the form, despite its name.
  CRefString word = Generate(text, reading, 1, form, &prefix);
  word += prefix;
  return word;
}

bool CItalianModule::HasFemininePlural(const CWordInfoHandle& noun) {
  if (noun.IsNull() || noun.GetCategory() != kPosNoun || GetInflector() == nullptr) return false;
  const CRefString entry = noun.GetEntryText();
  if (entry.GetLength() < 2 || entry.GetText()[entry.GetLength() - 1] != 'o') return false;
  // Form 3 is the masculine plural, numbered as in SelectSingleWordForm. "libro" gives "libri" and
  // fails the test; "uovo" gives "uova" and passes.
  const CRefString plural = Generate(entry, noun, 1, 3);
  return plural.GetLength() >= 2 && plural.GetText()[plural.GetLength() - 1] == 'a';
}

// --- Words ---------------------------------------------------------------------------

void CItalianModule::InflectWord(const CObjectRef& node, const CObjectRef& context,
                                 CWordAnalyserRef* analyser, CWordAnalyserRef* otherAnalyser) {
  if (node.GetNodeType() != kNodeKindWord || IsNumberNode(node)) return;
  InflectRomanceWord(node, context, analyser, otherAnalyser);
}

CLanguageModule* MakeItalianModule(CDictionaryTable* host, CLanguageTableProvider* provider,
                                   int32_t language) {
  // Callers must expect null, from this test or from the non-throwing `new` below.
  if (ShouldFailAllocation(kLanguageModuleAllocations)) return nullptr;
  return new (std::nothrow) CItalianModule(host, provider, language);
}
