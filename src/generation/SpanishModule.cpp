#include "generation/SpanishModule.h"

#include <new>

#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingHandles.h"
#include "model/tree/ParseNode.h"

namespace {

// Verb features: byte g is form group g, bit f-1 form f.
constexpr CModuleFeatureRow kSpanishFeatures[] = {
    {kPosNoun, 1, 1, 3},   {kPosNoun, 1, 2, 3},   {kPosNoun, 2, 1, 12},  {kPosNoun, 2, 2, 12},
    {kPosAdjective, 3, 1, 12}, {kPosAdjective, 3, 2, 12},
    {kPosDemonstrative, 7, 1, 12}, {kPosDemonstrative, 6, 1, 3},
    {kPosQuantifier, 1, 1, 3}, {kPosQuantifier, 2, 1, 12},
    {kPosArticle, 6, 1, 19}, {kPosArticle, 6, 2, 19}, {kPosArticle, 7, 1, 12},
    {kPosArticle, 7, 2, 12}, {kPosArticle, 8, 1, 21}, {kPosArticle, 8, 2, 21},
    {kPosArticle, 9, 1, 10}, {kPosArticle, 9, 2, 10},
    {kPosPersonalPronoun, 1, 1, 1}, {kPosPersonalPronoun, 8, 1, 1},
    {kPosPersonalPronoun, 3, 1, 18}, {kPosPersonalPronoun, 3, 2, 18},
    {kPosPersonalPronoun, 4, 1, 4}, {kPosPersonalPronoun, 4, 2, 4},
    {kPosPersonalPronoun, 2, 1, 22}, {kPosPersonalPronoun, 2, 2, 22},
    {kPosPersonalPronoun, 6, 1, 32}, {kPosPersonalPronoun, 7, 1, 8},
    {kPosVerb, 7, 1, 30}, {kPosVerb, 7, 1, 30}, {kPosVerb, 9, 1, 1}, {kPosVerb, 10, 1, 1},
    {kPosVerb, 11, 1, 32}, {kPosVerb, 8, 2, 255},
    {kPosVerb, 2, 2, 2}, {kPosVerb, 2, 3, 2}, {kPosVerb, 2, 4, 2}, {kPosVerb, 2, 5, 2},
    {kPosVerb, 2, 6, 2}, {kPosVerb, 2, 7, 2}, {kPosVerb, 2, 8, 2}, {kPosVerb, 2, 9, 2},
    {kPosVerb, 4, 2, 8}, {kPosVerb, 4, 3, 8}, {kPosVerb, 4, 4, 8}, {kPosVerb, 4, 5, 8},
    {kPosVerb, 4, 6, 8}, {kPosVerb, 4, 7, 8}, {kPosVerb, 4, 8, 8}, {kPosVerb, 4, 9, 8},
    {kPosVerb, 6, 2, 32}, {kPosVerb, 6, 3, 32}, {kPosVerb, 6, 4, 32}, {kPosVerb, 6, 5, 32},
    {kPosVerb, 6, 6, 32}, {kPosVerb, 6, 7, 32}, {kPosVerb, 6, 8, 32},
    {kPosVerb, 3, 2, 4}, {kPosVerb, 3, 3, 4}, {kPosVerb, 3, 4, 4}, {kPosVerb, 3, 5, 4},
    {kPosVerb, 3, 6, 4}, {kPosVerb, 3, 7, 4}, {kPosVerb, 3, 8, 4},
    {kPosVerb, 21, 2, 255}, {kPosVerb, 21, 3, 255}, {kPosVerb, 21, 4, 255},
    {kPosVerb, 21, 5, 255}, {kPosVerb, 21, 6, 255}, {kPosVerb, 21, 7, 255},
    {kPosVerb, 21, 8, 255},
    {kPosVerb, 16, 2, 255}, {kPosVerb, 15, 3, 255}, {kPosVerb, 14, 4, 255},
    {kPosVerb, 12, 5, 255}, {kPosVerb, 13, 6, 255}, {kPosVerb, 18, 7, 255},
    {kPosVerb, 19, 8, 255}, {kPosVerb, 19, 10, 255}, {kPosVerb, 17, 9, 255},
};
static_assert(std::size(kSpanishFeatures) == 80);

// The clitic rows, first match wins. Rows 7 and 8 ("it") and the object
// forms of vosotros are written as Spanish writes them: "os", never "vos",
// and the reflexive of "it" is "se".
constexpr CPronounForms kSpanishPronouns[] = {
    {0, 3, 0, 1, "me", "yo", "me", "me", "me", "m\xED"},
    {1, 2, 0, 2, "you", "t\xFA", "te", "te", "te", "ti"},
    {2, 1, 0, 2, "you", "Uds.", "les", "les", "se", "les"},
    {1, 1, 0, 2, "you", "usted", "le", "le", "se", "usted"},
    {0, 3, 2, 3, "her", "ella", "la", "le", "se", "ella"},
    {0, 3, 0, 3, "him", "\xE9l", "lo", "le", "se", "\xE9l"},
    {0, 3, 2, 3, "it", "", "la", "le", "se", "ella"},
    {0, 3, 0, 3, "it", "", "lo", "le", "se", "\xE9l"},
    {0, 3, 0, 4, "us", "nosotros", "nos", "nos", "nos", "nosotros"},
    {0, 2, 0, 5, "you", "vosotros", "os", "os", "os", "vosotros"},
    {2, 3, 0, 5, "you", "Uds.", "les", "les", "se", "les"},
    {0, 3, 2, 6, "they", "ellas", "las", "les", "se", "ellas"},
    {0, 3, 0, 6, "they", "ellos", "los", "les", "se", "ellos"},
    {0, 3, 2, 6, "them", "ellas", "las", "les", "se", "ellas"},
    {0, 3, 0, 6, "them", "ellos", "los", "les", "se", "ellos"},
    {0, 3, 0, 3, "he", "\xE9l", "\xE9l", "\xE9l", "\xE9l", "\xE9l"},
    {0, 3, 0, 3, "she", "ella", "ella", "ella", "ella", "ella"},
    {0, 3, 0, 4, "we", "nosotros", "nos", "nos", "nos", "nosotros"},
};
static_assert(std::size(kSpanishPronouns) == 18);

// "querer" stands for Modal_Wollen, so that "want to" keeps its verb.
constexpr SModalRow kSpanishModals[] = {
    {kValueModalBe, "ser", 62},        {kValueModalHave, "haber", 53},
    {kValueModalWill, "estar", 49},    {kValueModalShould, "deber", 2},
    {kValueModalMust, "deber", 2},     {kValueModalUsedTo, "deber", 2},
    {kValueModalMight, "poder", 57},   {kValueModalMay, "poder", 57},
    {kValueModalCan, "poder", 57},     {kValueModalCould, "poder", 57},
    {kValueModalDo, "hacer", 55},      {kValueModalWollen, "querer", 36},
};

constexpr uint8_t kEstarClass = 49;
constexpr uint8_t kSerClass = 62;
constexpr uint8_t kHaberClass = 53;
constexpr uint8_t kIrClass = 64;
constexpr uint32_t kReflexiveVerbMask = 0x80;

bool EndsWith(const std::string& text, const char* ending) {
  const std::string_view tail(ending);
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool IsDirectClitic(const std::string& text) {
  return text == "lo" || text == "la" || text == "los" || text == "las";
}

// The gerund takes the accent its attached clitics need.
std::string AccentGerund(std::string word) {
  if (EndsWith(word, "ando")) {
    word[word.size() - 4] = '\xE1';
  } else if (EndsWith(word, "endo")) {
    word[word.size() - 4] = '\xE9';
  }
  return word;
}

// Everything one InflectVerb call works with.
struct SSpanishGroup {
  CTransInfoHandle reading;
  CObjectRef subject;
  CObjectRef direct;
  CObjectRef indirect;
  uint8_t inflectionClass = 0;
  SVerbForm form;
  int32_t modal = 0;
  bool perfect = false;
  bool negative = false;
  bool progressive = false;
};

}  // namespace

std::string AccentSpanishImperative(const std::string& word, bool twoClitics) {
  static constexpr std::string_view kPlain = "aeiou";
  static constexpr std::string_view kAccented = "\xE1\xE9\xED\xF3\xFA";
  std::string accented = word;
  int vowels = 0;
  for (size_t i = accented.size(); i-- > 0;) {
    const char c = accented[i];
    if (c == ' ') return accented;
    const size_t vowel = kPlain.find(c);
    if (vowel == std::string_view::npos) continue;
    if (++vowels == 2) {
      accented[i] = kAccented[vowel];
      return accented;
    }
  }
  if (twoClitics && !accented.empty()) {
    const size_t vowel = kPlain.find(accented.back());
    if (vowel != std::string_view::npos) accented.back() = kAccented[vowel];
  }
  return accented;
}

CSpanishModule::CSpanishModule(CDictionaryTable* host, CLanguageTableProvider* provider,
                               int32_t language)
    : CRomanceModule(host, provider, language, kSpanishFeatures, kSpanishPronouns) {}

CRefString CSpanishModule::GetModalLemma(int32_t code) {
  return ::GetModalLemma(kSpanishModals, code);
}

uint8_t CSpanishModule::GetModalClass(int32_t code) {
  return ::GetModalClass(kSpanishModals, code);
}

bool CSpanishModule::StripReflexive(CRefString& text) {
  const uint32_t length = text.GetLength();
  if (length < 4) return false;
  const char vowel = text.GetAt(length - 4);
  if (vowel != 'a' && vowel != 'e' && vowel != 'i') return false;
  if (!text.EndsWith(CRefString("rse"), 0)) return false;
  text.DropRight(2);
  return true;
}

// --- Words ---------------------------------------------------------------------------

void CSpanishModule::InflectWord(const CObjectRef& node, const CObjectRef& context,
                                 CWordAnalyserRef* analyser, CWordAnalyserRef* otherAnalyser) {
  if (node.GetNodeType() != kNodeKindWord || IsNumberNode(node)) return;
  SWordResult result;
  {
    const CTransInfoHandle reading = node.GetInfoHandleAt(TargetSidePath());
    const CSlotTable slots = reading.GetSlotTable();
    const std::string trailing = SlotText(slots, kAttrTrailingWords);
    const std::string preceding = SlotText(slots, kAttrPrecedingWords);
    result.clearTrailing = !SlotIsEmpty(slots, kAttrTrailingWords);
    result.clearPreceding = !SlotIsEmpty(slots, kAttrPrecedingWords);
    CObjectRef agreement = NodeByNumber(context, SlotNumber(slots, kAttrAgreeWith));
    if (agreement.IsEmpty()) agreement = node;

    std::string text = preceding + " " + ToStd(reading.GetEntryText());
    if (preceding.find('*') != std::string::npos || trailing.find('*') != std::string::npos ||
        SlotNumber(slots, kAttrModal2) != 0) {
      text += '*';
    }
    text = TrimBlanks(text + " " + trailing);

    if (text.find(' ') != std::string::npos) {
      SHeadWordContext heads;
      heads.readingPartOfSpeech = reading.GetCategory();
      heads.analyser = analyser;
      heads.otherAnalyser = otherAnalyser;
      result.text = InflectHeadWords(text, ' ', heads, agreement);
    } else {
      if (!text.empty() && text.back() == '*') text.pop_back();
      result.text = SelectWordForm(text, reading, agreement);
      if (result.text.empty()) {
        result.text = text;
        result.unknown = true;
      }
    }
    result.text = TrimBlanks(ToStd(node.GetFirstLiveValue()) + result.text);
  }
  WriteWordResult(node, result);
}

// --- Verb groups -----------------------------------------------------------------------

namespace {

// The verb group's steps, in their order; each reads and writes the group
// and the working values.
class CSpanishGroupBuilder {
 public:
  CSpanishGroupBuilder(CSpanishModule& module, SSpanishGroup& group, CVerbGroup& words)
      : module_(module), g_(group), words_(words) {}

  CWordInfoHandle Reading(uint8_t inflectionClass) const {
    CWordInfoHandle copy(g_.reading);
    if (!copy.IsNull() && copy.GetMark() != inflectionClass) copy.MarkRef() = inflectionClass;
    return copy;
  }

  std::string Participle(int32_t tense, bool agree) {
    return module_.BuildParticiple(words_.At(1), Reading(g_.inflectionClass), tense, agree,
                                   g_.form.gender, g_.form.number);
  }

  // Puts the participle of position 1 at position 2 and the auxiliary at
  // position 1.
  void Auxiliary(int32_t tense, bool agree, const char* auxiliary, uint8_t inflectionClass) {
    std::string participle = Participle(tense, agree);
    if (!words_.Insert()) return;
    words_.At(2) = std::move(participle);
    words_.At(1) = auxiliary;
    g_.inflectionClass = inflectionClass;
  }

  void Modals() {
    if (g_.modal == kValueModalGoingTo) {
      g_.modal = 0;
      if (!words_.PushFront("ir")) return;
      g_.inflectionClass = kIrClass;
      if (words_.Insert()) words_.At(2) = "a";
      return;
    }
    if (g_.modal == 0 || g_.modal == kValueModalBe || g_.modal == kValueModalHave) return;
    if (!words_.PushFront(ToStd(CSpanishModule::GetModalLemma(g_.modal)))) return;
    g_.inflectionClass = CSpanishModule::GetModalClass(g_.modal);
    if (g_.modal == kValueModalShould && g_.perfect) g_.form.tense = kTenseConditional;
    if (g_.modal == kValueModalMust && g_.perfect && words_.Insert()) words_.At(2) = "de";
  }

  void Clitics(const std::string& indirectIn, const std::string& direct) {
    std::string indirect = indirectIn;
    if (IsDirectClitic(direct) && (indirect == "le" || indirect == "les")) indirect = "se";
    if (indirect.empty() && direct.empty()) return;
    const int32_t tense = g_.form.tense;
    if (g_.form.mood == kMoodImperative && !g_.negative) {
      words_.Last() = AccentSpanishImperative(words_.Last(), !indirect.empty() && !direct.empty()) +
                      indirect + direct;
      return;
    }
    if ((g_.modal != 0 && !g_.perfect) || (tense == kTenseInfinitive && !g_.perfect)) {
      words_.Last() += indirect + direct;
    } else if ((tense == kTenseGerund && !g_.perfect) || g_.progressive) {
      words_.Last() = AccentGerund(words_.Last()) + indirect + direct;
    } else {
      (void)words_.PushFront(TrimBlanks(indirect + " " + direct));
    }
  }

 private:
  CSpanishModule& module_;
  SSpanishGroup& g_;
  CVerbGroup& words_;
};

}  // namespace

void CSpanishModule::InflectVerb(const CObjectRef& node, const CObjectRef& context,
                                 CWordAnalyserRef*, CWordAnalyserRef*) {
  if (node.GetNodeType() != kNodeKindWord) return;
  SSpanishGroup g;
  g.reading = node.GetInfoHandleAt(TargetSidePath());
  if (g.reading.IsNull() || g.reading.GetCategory() != kPosVerb) return;
  CSlotTable slots = g.reading.GetSlotTable();

  std::string preceding = SlotText(slots, kAttrPrecedingWords);
  if (!preceding.empty()) preceding += ' ';
  preceding += ToStd(node.GetFirstLiveValue());

  // A subject number that names no node leaves the verb its own subject.
  g.subject = NodeByNumber(context, SlotNumber(slots, kAttrVerbSubject));
  if (g.subject.IsEmpty()) g.subject = node;
  g.direct = NodeByNumber(context, SlotNumber(slots, kAttrDirectObject));
  g.indirect = NodeByNumber(context, SlotNumber(slots, kAttrIndirectObject));

  CVerbGroup words(ToStd(g.reading.GetEntryText()));
  g.inflectionClass = g.reading.GetMark();

  int32_t tense = SlotNumber(slots, kAttrTense);
  g.modal = SlotNumber(slots, kAttrModal);
  switch (g.modal) {
    case kValueModalWill: tense = kValueTnsFuture; g.modal = 0; break;
    case kValueModalWould: tense = kValueTnsConditional; g.modal = 0; break;
    case kValueModalDo: g.modal = 0; break;
    case kValueModalUsedTo: tense = kValueTnsImperfect; g.modal = 0; break;
    default: break;
  }

  const int32_t person = TargetNumber(g.subject, kAttrPerson);
  g.form.personNumber = person == kValueFirstPerson ? 1 : person == kValueSecondPerson ? 2 : 3;
  g.form.tense = RomanceTenseCode(tense, false);
  if (g.form.tense == kTensePastParticiple) {
    const CObjectRef agreeWith = NodeByNumber(context, SlotNumber(slots, kAttrAgreeWith));
    if (g.subject.IsSame(node) && !agreeWith.IsEmpty()) g.subject = agreeWith;
    g.form.agree = true;
  }
  g.form.number = 1;
  if (TargetNumber(g.subject, kAttrNumber) == kValueNumPlural) {
    g.form.personNumber += 3;
    g.form.number = 2;
  }
  const int32_t voice = SlotNumber(slots, kAttrVoice);
  if (voice == kValuePassiveVoice) g.form.personNumber = g.form.personNumber > 3 ? 6 : 3;

  if (g.reading.GetAttributes().HasAny(kReflexiveVerbMask) ||
      SlotNumber(slots, kAttrVerbReflexive) == kValueTrue) {
    g.indirect = g.subject;
    SetTargetNumber(g.indirect, kAttrCase, kValueCaseReflexive);
  }
  const int32_t gender = TargetNumber(g.subject, kAttrGender);
  g.form.gender = gender == kValueGenFeminine ? 2 : gender == kValueGenNeuter ? 3 : 1;

  CSpanishGroupBuilder steps(*this, g, words);
  g.progressive = SlotNumber(slots, kAttrProgressive) == kValueTrue;
  if (g.progressive) steps.Auxiliary(kTenseGerund, false, "estar", kEstarClass);
  g.perfect = SlotNumber(slots, kAttrPerfect) == kValueTrue;
  if (voice == kValueTruePassiveVoice) steps.Auxiliary(kTensePastParticiple, true, "ser", kSerClass);
  if (g.perfect) steps.Auxiliary(kTensePastParticiple, g.form.agree, "haber", kHaberClass);
  steps.Modals();

  g.negative = SlotNumber(slots, kAttrNegative) == kValueTrue;
  g.form.mood = RomanceMoodCode(SlotNumber(slots, kAttrMood), g.negative);
  words.At(1) = BuildVerbForm(words.At(1), steps.Reading(g.inflectionClass), g.form);

  steps.Clitics(GetPronounForm(g.indirect), GetPronounForm(g.direct));
  if (voice == kValuePassiveVoice) (void)words.PushFront("se");
  if (g.negative) (void)words.PushFront("no");
  words.Last() = preceding + words.Last();

  const std::string aux = words.AuxiliaryPart();
  const std::string main = words.MainPart();
  // Written once no copy shares the node's reading.
  g.reading = CTransInfoHandle();
  slots.Release();
  SetTargetText(node, kAttrTargetWord, main);
  SetTargetText(node, kAttrAux, aux);
  SetTargetNumber(node, kAttrMorphologyDone, kValueTrue);
}

CLanguageModule* MakeSpanishModule(CDictionaryTable* host, CLanguageTableProvider* provider,
                                   int32_t language) {
  if (ShouldFailAllocation(kLanguageModuleAllocations)) return nullptr;
  return new (std::nothrow) CSpanishModule(host, provider, language);
}
