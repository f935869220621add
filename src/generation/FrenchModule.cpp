#include "generation/FrenchModule.h"

#include <new>
#include <utility>
#include <vector>
#include <string_view>

#include "base/CharTables.h"
#include "model/grammar/FeatureSpec.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingHandles.h"
#include "model/tree/ParseNode.h"

namespace {

// Verb features: byte g is form group g, bit f-1 form f.
constexpr CModuleFeatureRow kFrenchFeatures[] = {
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
    {kPosVerb, 19, 8, 255}, {kPosVerb, 17, 9, 255},
};
static_assert(std::size(kFrenchFeatures) == 79);

constexpr CPronounForms kFrenchPronouns[] = {
    {0, 3, 0, 1, "I", "je", "me", "me", "me", "moi"},
    {0, 3, 0, 1, "me", "je", "me", "me", "me", "moi"},
    {1, 2, 0, 2, "you", "tu", "te", "te", "te", "toi"},
    {0, 3, 2, 3, "she", "elle", "la", "lui", "se", "elle"},
    {0, 3, 2, 3, "her", "elle", "la", "lui", "se", "elle"},
    {0, 3, 0, 3, "he", "il", "le", "lui", "se", "lui"},
    {0, 3, 0, 3, "him", "il", "le", "lui", "se", "lui"},
    {0, 3, 2, 3, "it", "elle", "la", "lui", "se", "elle"},
    {0, 3, 0, 3, "it", "il", "le", "lui", "se", "lui"},
    {0, 3, 0, 4, "we", "nous", "nous", "nous", "nous", "nous"},
    {0, 3, 0, 4, "us", "nous", "nous", "nous", "nous", "nous"},
    {2, 3, 0, 5, "you", "vous", "vous", "vous", "vous", "vous"},
    {0, 3, 2, 6, "they", "elles", "les", "leur", "se", "elles"},
    {0, 3, 0, 6, "they", "ils", "les", "leur", "se", "eux"},
    {0, 3, 2, 6, "them", "elles", "les", "leur", "se", "elles"},
    {0, 3, 0, 6, "them", "ils", "les", "leur", "se", "eux"},
    {1, 1, 0, 2, "you", "vous", "vous", "vous", "vous", "vous"},
    {0, 3, 0, 6, "them", "ils", "les", "leur", "se", "eux"},
};
static_assert(std::size(kFrenchPronouns) == 18);

constexpr SModalRow kFrenchModals[] = {
    {kValueModalBe, "\xEAtre", 6},       {kValueModalHave, "avoir", 5},
    {kValueModalShould, "devoir", 42},   {kValueModalMust, "devoir", 42},
    {kValueModalUsedTo, "devoir", 42},   {kValueModalMight, "pouvoir", 43},
    {kValueModalMay, "pouvoir", 43},     {kValueModalCan, "pouvoir", 43},
    {kValueModalCould, "pouvoir", 43},   {kValueModalDo, "faire", 62},
    {kValueModalWollen, "vouloir", 48},
};

// The clitic pairs that elide, in the order they are tried.
constexpr std::string_view kElisionPatterns[] = {
    "le a", "se a", "me a", "te a", "ne a", "la a", "la e", "me e", "se e", "te e",
    "le e", "ne e", "me i", "se i", "te i", "le i", "ne i", "e y",  "e o",
};

constexpr uint32_t kReflexiveVerbMask = 0x80;
constexpr uint32_t kVerbAspiratedH = 0x200;
constexpr uint32_t kVerbSecondAux = 0x400;
constexpr uint32_t kNounAspiratedH = 0x4000000;
constexpr uint32_t kAdjectiveAspiratedH = 0x100;

// Whether a word of the reading keeps its h from elision.
bool HasAspiratedH(const CWordInfoHandle& reading) {
  switch (reading.GetCategory()) {
    case kPosVerb: return reading.GetAttributes().HasAny(kVerbAspiratedH);
    case kPosNoun: return reading.GetAttributes().HasAny(kNounAspiratedH);
    case kPosAdjective: return reading.GetAttributes().HasAny(kAdjectiveAspiratedH);
    case kPosQuantifier:
      return reading.GetFeatureSpecs().FindValues(CRefString("AspiratedH")).GetCount() != 0;
    default: return false;
  }
}

// The backquote in front of a word that begins with a mute h.
void MarkMuteH(std::string& word, const CWordInfoHandle& reading) {
  if (!word.empty() && word[0] == 'h' && !HasAspiratedH(reading)) word.insert(0, 1, '`');
}

std::vector<int32_t> SelectedPartsOfSpeech(const CObjectRef& node) {
  const CTransInfoHandle source = node.GetInfoHandleAt(CObjectPath());
  const CTaggedValueArray& values = source.GetFeatureSpecs().FindValues(CRefString("SelectPofs"));
  std::vector<int32_t> parts;
  for (uint32_t i = 0; i < values.GetCount(); ++i) parts.push_back(values.GetAt(i).GetNumber());
  return parts;
}

bool IsFirstOrSecondPerson(const CObjectRef& node) {
  const int32_t person = TargetNumber(node, kAttrPerson);
  return person == kValueFirstPerson || person == kValueSecondPerson;
}

}  // namespace

std::string FrenchOrdinal(const std::string& number, bool feminine) {
  // Only the first takes "er"/"ère": 21, 31 and 101 are "21e", "31e".
  if (number == "1") return number + (feminine ? "\xE8re" : "er");
  return number + "e";
}

void ElideFrenchClitics(std::string& text) {
  std::string folded = text;
  if (folded.size() > 2) {
    for (size_t i = 1; i < folded.size(); ++i) {
      if (folded[i - 1] == ' ') {
        folded[i] = static_cast<char>(PrimaryKey(static_cast<uint8_t>(folded[i])));
      }
    }
  }
  for (const std::string_view pattern : kElisionPatterns) {
    const size_t at = folded.find(pattern);
    if (at == std::string::npos || (at != 0 && folded[at - 1] != ' ')) continue;
    const size_t blank = at + pattern.find(' ');
    text[blank] = '\'';
    folded[blank] = '\'';
    text.erase(blank - 1, 1);
    folded.erase(blank - 1, 1);
  }
}

CFrenchModule::CFrenchModule(CDictionaryTable* host, CLanguageTableProvider* provider,
                             int32_t language)
    : CRomanceModule(host, provider, language, kFrenchFeatures, kFrenchPronouns) {}

CRefString CFrenchModule::GetModalLemma(int32_t code) {
  return ::GetModalLemma(kFrenchModals, code);
}

uint8_t CFrenchModule::GetModalClass(int32_t code) {
  return ::GetModalClass(kFrenchModals, code);
}

bool CFrenchModule::StripReflexive(CRefString& text) {
  if (!text.StartsWith(CRefString("se "), 0)) return false;
  text.Delete(0, 3);
  return true;
}

std::string CFrenchModule::GetFrenchPronounForm(const CObjectRef& node) const {
  if (node.IsEmpty()) return std::string();
  const std::string written = TargetText(node, kAttrTargetWord);
  if (written.find('/') != std::string::npos) return written;
  return GetPronounForm(node);
}

// --- Words ---------------------------------------------------------------------------

void CFrenchModule::InflectOrdinal(const CObjectRef& node, const CObjectRef& context) {
  if (TargetNumber(node, kAttrSynthOrdinal) != 1) return;
  CObjectRef agreement = NodeByNumber(context, TargetNumber(node, kAttrAgreeWith));
  if (agreement.IsEmpty()) agreement = node;
  const bool feminine = TargetNumber(agreement, kAttrGender) == kValueGenFeminine;
  SetTargetText(node, kAttrTargetWord, FrenchOrdinal(TargetText(node, kAttrWord), feminine));
  SetTargetNumber(node, kAttrMorphologyDone, kValueTrue);
}

void CFrenchModule::InflectWord(const CObjectRef& node, const CObjectRef& context,
                                CWordAnalyserRef* analyser, CWordAnalyserRef* otherAnalyser) {
  if (node.GetNodeType() != kNodeKindWord) return;
  if (IsNumberNode(node)) {
    InflectOrdinal(node, context);
    return;
  }
  SWordResult result;
  {
    const std::vector<int32_t> selected = SelectedPartsOfSpeech(node);
    const CTransInfoHandle reading = node.GetInfoHandleAt(TargetSidePath());
    const CSlotTable slots = reading.GetSlotTable();
    std::string trailing = SlotText(slots, kAttrTrailingWords);
    const std::string preceding = SlotText(slots, kAttrPrecedingWords);
    result.clearTrailing = !SlotIsEmpty(slots, kAttrTrailingWords);
    result.clearPreceding = !SlotIsEmpty(slots, kAttrPrecedingWords);
    CObjectRef agreement = NodeByNumber(context, SlotNumber(slots, kAttrAgreeWith));
    if (agreement.IsEmpty()) agreement = node;

    const std::string entry = ToStd(reading.GetEntryText());
    const std::string written = ToStd(reading.GetText());
    std::string text = preceding + " ";
    if (SlotNumber(slots, kAttrModal2) != 0) {
      // The reading's own text already holds what the preceding words said.
      text = written;
    } else {
      text += entry;
      if (preceding.find('*') != std::string::npos || trailing.find('*') != std::string::npos) {
        text += '*';
      }
    }
    if (entry != written && !trailing.empty() && text.find(trailing) != std::string::npos) {
      trailing.clear();
    }
    text = TrimBlanks(text + " " + trailing);

    char separator = 0;
    if (text.find(' ') != std::string::npos) separator = ' ';
    if (text.find('-') != std::string::npos) separator = '-';
    if (separator != 0) {
      SHeadWordContext heads;
      heads.readingPartOfSpeech = reading.GetCategory();
      heads.selectedPartsOfSpeech = selected;
      heads.analyser = analyser;
      heads.otherAnalyser = otherAnalyser;
      result.text = InflectHeadWords(text, separator, heads, agreement);
    } else {
      if (!text.empty() && text.back() == '*') text.pop_back();
      result.text = SelectWordForm(text, reading, agreement);
      if (result.text.empty()) {
        result.text = text;
        result.unknown = true;
      }
    }
    result.text = TrimBlanks(ToStd(node.GetFirstLiveValue()) + result.text);
    MarkMuteH(result.text, reading);
  }
  WriteWordResult(node, result);
}

// --- Verb groups -----------------------------------------------------------------------

namespace {

// Everything one InflectVerb call works with.
struct SFrenchGroup {
  CTransInfoHandle reading;
  CObjectRef subject;
  CObjectRef direct;
  CObjectRef indirect;
  uint8_t inflectionClass = 0;
  SVerbForm form;
  int32_t modal = 0;
  bool perfect = false;
  bool negative = false;
};

bool IsModalVerb(int32_t modal) {
  return modal != 0 && modal != kValueModalBe && modal != kValueModalHave;
}

// The clitics hyphenated after an affirmative imperative (donne-le-moi);
// otherwise in front of the conjugated word, or of the infinitive after a
// modal verb: two third-person clitics direct first (le lui), others
// indirect first (me le).
void PlaceClitics(CVerbGroup& words, const std::string& indirect, const std::string& direct,
                  const std::string& special, bool affirmativeImperative, bool modalVerb) {
  if (affirmativeImperative) {
    for (const std::string* clitic : {&special, &direct, &indirect}) {
      if (!clitic->empty()) words.Last() += "-" + *clitic;
    }
    return;
  }
  std::string& word = words.At(modalVerb ? words.Count() : 1);
  const bool thirdPersons =
      !indirect.empty() && !direct.empty() && indirect[0] == 'l' && direct[0] == 'l';
  const std::string* order[] = {&indirect, &direct, &special};
  if (thirdPersons) std::swap(order[0], order[1]);
  std::string clitics;
  for (const std::string* clitic : order) {
    if (!clitic->empty()) clitics += *clitic + " ";
  }
  word = clitics + word;
}

}  // namespace

void CFrenchModule::InflectVerb(const CObjectRef& node, const CObjectRef& context,
                                CWordAnalyserRef*, CWordAnalyserRef* otherAnalyser) {
  if (node.GetNodeType() != kNodeKindWord) return;
  SFrenchGroup g;
  g.reading = node.GetInfoHandleAt(TargetSidePath());
  if (g.reading.IsNull() || g.reading.GetCategory() != kPosVerb) return;
  CSlotTable slots = g.reading.GetSlotTable();
  const bool otherIsGerman =
      otherAnalyser != nullptr && otherAnalyser->GetLanguage() == kLanguageGerman;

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
    case kValueModalWill:
    case kValueModalGoingTo: tense = kValueTnsFuture; g.modal = 0; break;
    case kValueModalWould: tense = kValueTnsConditional; g.modal = 0; break;
    case kValueModalDo: g.modal = 0; break;
    case kValueModalUsedTo: tense = kValueTnsImperfect; g.modal = 0; break;
    default: break;
  }

  const int32_t person = TargetNumber(g.subject, kAttrPerson);
  g.form.personNumber = person == kValueFirstPerson ? 1 : person == kValueSecondPerson ? 2 : 3;
  g.form.tense = RomanceTenseCode(tense, true);
  if (g.form.tense == kTensePastParticiple) {
    const CObjectRef agreeWith = NodeByNumber(context, SlotNumber(slots, kAttrAgreeWith));
    if (g.subject.IsSame(node) && !agreeWith.IsEmpty()) g.subject = agreeWith;
    g.form.agree = true;
  }
  if (TargetNumber(g.subject, kAttrNumber) == kValueNumPlural) g.form.personNumber += 3;
  const int32_t voice = SlotNumber(slots, kAttrVoice);
  if (voice == kValuePassiveVoice) g.form.personNumber = g.form.personNumber > 3 ? 6 : 3;

  const bool reflexiveVerb = g.reading.GetAttributes().HasAny(kReflexiveVerbMask);
  if (SlotNumber(slots, kAttrVerbReflexive) == kValueTrue || (reflexiveVerb && !otherIsGerman)) {
    g.indirect = g.subject;
    SetTargetNumber(g.indirect, kAttrCase, kValueCaseReflexive);
  }

  const auto agreeWithNode = [&g](const CObjectRef& with) {
    g.form.number = TargetNumber(with, kAttrNumber) == kValueNumPlural ? 2 : 1;
    g.form.gender = TargetNumber(with, kAttrGender) == kValueGenFeminine ? 2 : 1;
  };
  agreeWithNode(g.subject);
  if (!g.direct.IsEmpty() && TargetText(g.direct, kAttrTargetWord).find('/') != std::string::npos) {
    g.form.agree = true;
    agreeWithNode(g.direct);
  }
  g.perfect = SlotNumber(slots, kAttrPerfect) == kValueTrue;
  g.negative = SlotNumber(slots, kAttrNegative) == kValueTrue;
  g.form.mood = RomanceMoodCode(SlotNumber(slots, kAttrMood), g.negative);

  const auto participleReading = [&g]() { return WithClass(g.reading, g.inflectionClass, false); };
  // Position 2 := the participle of position 1, position 1 := the
  // auxiliary of `modal`.
  const auto auxiliary = [&](int32_t modal, bool agree) {
    std::string participle = BuildParticiple(words.At(1), participleReading(), kTensePastParticiple,
                                             agree, g.form.gender, g.form.number);
    if (!words.Insert()) return;
    words.At(2) = std::move(participle);
    words.At(1) = ToStd(GetModalLemma(modal));
    g.inflectionClass = GetModalClass(modal);
  };

  if (voice == kValueTruePassiveVoice) auxiliary(kValueModalBe, true);
  const int32_t modal = g.modal;
  if (IsModalVerb(modal) && g.form.tense != kTenseFuture &&
      words.PushFront(ToStd(GetModalLemma(modal)))) {
    g.inflectionClass = GetModalClass(modal);
    if (modal == kValueModalShould && g.perfect) g.form.tense = kTenseConditional;
  }
  if (g.perfect && g.form.mood != kMoodImperative) {
    const bool withEtre =
        g.reading.GetAttributes().HasAny(kVerbSecondAux) || reflexiveVerb ||
        SlotNumber(slots, kAttrVerbReflexive) == kValueTrue ||
        (otherIsGerman && node.GetSlotValueAt(CObjectPath(), kAttrVerbReflexive).GetNumber() == 1);
    g.modal = withEtre ? kValueModalBe : kValueModalHave;
    if (withEtre) g.form.agree = true;
    auxiliary(g.modal, g.form.agree);
  }

  words.At(1) = BuildVerbForm(words.At(1), WithClass(g.reading, g.inflectionClass, true), g.form);
  MarkMuteH(words.At(1), g.reading);

  std::string indirect = GetFrenchPronounForm(g.indirect);
  const bool affirmativeImperative = g.form.mood == kMoodImperative && !g.negative;
  if (affirmativeImperative && !g.indirect.IsEmpty() && IsFirstOrSecondPerson(g.indirect)) {
    SetTargetNumber(g.indirect, kAttrCase, kValueCaseObjOfPrep);
    indirect = GetFrenchPronounForm(g.indirect);
  }
  PlaceClitics(words, indirect, GetFrenchPronounForm(g.direct),
               SlotText(slots, kAttrSpecialPronoun), affirmativeImperative,
               IsModalVerb(g.modal));
  if (g.negative) {
    words.At(1) = TrimBlanks("ne " + words.At(1) + " " + SlotText(slots, kAttrNegationForm));
  }
  words.Last() = preceding + words.Last();

  std::string aux = words.AuxiliaryPart();
  std::string main = words.MainPart();
  ElideFrenchClitics(aux);
  ElideFrenchClitics(main);
  // Written once no copy shares the node's reading.
  g.reading = CTransInfoHandle();
  slots.Release();
  SetTargetText(node, kAttrTargetWord, main);
  SetTargetText(node, kAttrAux, aux);
  SetTargetNumber(node, kAttrMorphologyDone, kValueTrue);
}

CLanguageModule* MakeFrenchModule(CDictionaryTable* host, CLanguageTableProvider* provider,
                                  int32_t language) {
  if (ShouldFailAllocation(kLanguageModuleAllocations)) return nullptr;
  return new (std::nothrow) CFrenchModule(host, provider, language);
}
