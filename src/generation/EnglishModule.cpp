/*
 * Inflects English words and verb groups and writes the finished text into the target slots of a
 * sentence's nodes. InflectWord gives ordinals their suffix itself and sends other words through
 * InflectPlacedWord, which joins the words placed around the headword and calls back into
 * InflectSingleWord for those to be inflected. InflectVerb builds a verb group from its innermost
 * word outwards, makes the forms with MakeParticiple and ConjugateVerb, and splits the result into
 * an auxiliary part and a main part. Values needed from a node are read first, its handles are
 * released, and then the slots are written, with the morphology-done mark last.
 */
#include "generation/EnglishModule.h"

#include <array>
#include <string_view>

#include "generation/GenerationModules.h"
#include "model/elements/TransWord.h"
#include "model/elements/WordAnalyserRef.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/grammar/TaggedValue.h"
#include "model/reading/ReadingOp.h"
#include "model/tree/ParseNode.h"
#include "morphology/Inflector.h"

using namespace module_nodes;

namespace {

// English inflection classes of the auxiliaries the verb group builds.
constexpr uint8_t kClassWant = 1;
// Each class goes with one auxiliary and is lent to the verb's own reading through WithClass, so
// that "be" or "have" inflects by its own paradigm and not by that of the verb it supports.
constexpr uint8_t kClassDo = 17;
constexpr uint8_t kClassBe = 32;
constexpr uint8_t kClassGo = 41;
constexpr uint8_t kClassHave = 43;

// One modal a rule can set: its code, the text that enters the verb group, and the inflection
// class GetModalClass answers for it.
struct SEnglishModal {
  int32_t code;
  const char* lemma;
  uint8_t inflectionClass;
};

// InflectVerb handles the going-to and want-to modals before it looks up a lemma, so those two
// rows do not supply its words. Of the others it conjugates only "do"; "would" or "might" enters
// the group exactly as written here.
constexpr SEnglishModal kModals[] = {
    {kValueModalBe, "be", kClassBe},         {kValueModalHave, "have", kClassHave},
    {kValueModalWill, "will", 255},          {kValueModalWould, "would", 255},
    {kValueModalShould, "should", 255},      {kValueModalMight, "might", 30},
    {kValueModalMay, "may", 255},            {kValueModalCan, "can", 255},
    {kValueModalCould, "could", 156},        {kValueModalDo, "do", kClassDo},
    {kValueModalMust, "must", 255},          {kValueModalUsedTo, "used to", 15},
    {kValueModalTo, "to", 255},              {kValueModalWollen, "want to", kClassWant},
    {kValueModalGoingTo, "going", 255},
};

// The object and reflexive forms of the personal pronouns, for a pronoun
// whose case a rule set and whose dictionary entry has no forms of its own
// (a translated Romance clitic arrives as its lemma, "he" for "lo").
struct SPronounCases {
  const char* subject;
  const char* object;
  const char* reflexive;
};
// Rows are found by the subject form alone, so "him" finds nothing. "you" has one row, and its
// reflexive is the singular "yourself".
constexpr SPronounCases kPronounCases[] = {
    {"I", "me", "myself"},     {"you", "you", "yourself"}, {"he", "him", "himself"},
    {"she", "her", "herself"}, {"it", "it", "itself"},     {"we", "us", "ourselves"},
    {"they", "them", "themselves"},
};

// The pronoun's form for a case a rule set gave it; empty when the word is
// no personal pronoun of the table or the case asks for the subject form.
CRefString PronounCaseForm(const CRefString& word, int32_t caseCode) {
  // Accusative, dative and prepositional object share one English form: "he" gives "him" for all
  // three.
  const bool object = caseCode == kValueCaseAccusative || caseCode == kValueCaseDative ||
                      caseCode == kValueCaseObjOfPrep;
  if (!object && caseCode != kValueCaseReflexive) return CRefString();
  // The comparison is exact, including upper and lower case: "I" is found, "i" and "He" are not.
  const std::string_view text(word.GetText(), word.GetLength());
  for (const SPronounCases& row : kPronounCases) {
    if (text != row.subject) continue;
    return CRefString(object ? row.object : row.reflexive);
  }
  return CRefString();
}

// Present forms of "be" by person-number.
constexpr const char* kBePresent[] = {"", "am", "are", "is", "are", "are", "are"};

struct SContraction {
  const char* full;
  const char* contracted;
};
// Matched against a whole auxiliary text by ContractNegation. A negation without a row, such as
// "has not", stays in full.
constexpr SContraction kContractions[] = {
    {"do not", "don't"}, {"will not", "won't"}, {"does not", "doesn't"}, {"did not", "didn't"}};

// Modal verbs: no -s, no "do" before their "not", and a past of their own
// (the same word when they have none).
struct SModalWord {
  const char* present;
  const char* past;
};
constexpr SModalWord kModalWords[] = {
    {"can", "could"},  {"could", "could"}, {"may", "might"},     {"might", "might"},
    {"must", "must"},  {"shall", "should"}, {"should", "should"}, {"will", "would"},
    {"would", "would"},
};

// Null means the word is no modal. Present and past forms are both listed as present, so "could"
// is recognised and keeps "could" as its past.
const SModalWord* ModalWordOf(const CRefString& word) {
  for (const SModalWord& modal : kModalWords) {
    if (word == modal.present) return &modal;
  }
  return nullptr;
}

// ConjugateVerb tests this index only for 3 and 4, the imperatives, which leave the verb
// uninflected. The negative flag matters for the imperative alone.
int32_t MoodIndex(int32_t mood, bool negative) {
  switch (mood) {
    case kValueMoodImperative: return negative ? 4 : 3;
    case kValueMoodIndicative: return 1;
    case kValueMoodSubjunctive: return 2;
    default: return 0;
  }
}

// The words of a verb group, slot 1 first. Push refuses a word at the
// capacity rather than write past it.
class CEnglishVerbGroup {
 public:
  // The group starts with the plain verb in slot 1, so the count is never below one and Last() has
  // a word to answer.
  explicit CEnglishVerbGroup(const CRefString& first) { slots_[0] = first; }

  int32_t Count() const { return count_; }
  // Slots are numbered from 1, the array from 0. The number is not checked, so callers must stay
  // within 1 and the capacity.
  CRefString& Slot(int32_t n) { return slots_[static_cast<size_t>(n - 1)]; }
  CRefString& Last() { return slots_[static_cast<size_t>(count_ - 1)]; }

  // Shifts slots 2 and later one place right and puts the word in slot 2.
  bool Push(const CRefString& word) {
    if (count_ >= kEnglishVerbGroupCapacity) return false;
    // Moves from the right end so that no word is overwritten before it is copied. Slot 1 is not
    // touched, which is why callers may push Slot(1) itself: [go] becomes [go, go], and slot 1 is
    // then replaced by the auxiliary.
    for (int32_t i = count_; i > 1; --i) {
      slots_[static_cast<size_t>(i)] = slots_[static_cast<size_t>(i - 1)];
    }
    slots_[1] = word;
    ++count_;
    return true;
  }

  // Slots first..last joined with single blanks.
  CRefString Join(int32_t first, int32_t last) const {
    CRefString text;
    // A last slot beyond the count is cut off, and a first slot beyond the last gives an empty
    // text. Empty slots add no blank.
    for (int32_t n = first; n <= last && n <= count_; ++n) {
      const CRefString& word = slots_[static_cast<size_t>(n - 1)];
      if (word.IsEmpty()) continue;
      if (!text.IsEmpty()) text.AppendChar(' ');
      text += word;
    }
    return text;
  }

 private:
  std::array<CRefString, kEnglishVerbGroupCapacity> slots_;
  int32_t count_ = 1;
};

// The words of a text, split at blanks (empty pieces dropped).
template <typename Visit>
void ForEachWord(const CRefString& text, Visit visit) {
  const uint32_t length = text.GetLength();
  uint32_t start = 0;
  while (start < length) {
    while (start < length && text.GetAt(start) == ' ') ++start;
    uint32_t end = start;
    while (end < length && text.GetAt(end) != ' ') ++end;
    // After trailing blanks start and end both equal the length, and this test keeps an empty
    // piece from being visited.
    if (end > start) visit(text.Mid(start, end - start));
    start = end;
  }
}

// A trailing star marks a word that is to be inflected. The empty test comes first because the
// length is unsigned and subtracting one from zero would wrap.
bool EndsWithStar(const CRefString& word) {
  return !word.IsEmpty() && word.GetAt(word.GetLength() - 1) == '*';
}

CRefString WithoutStar(const CRefString& word) {
  return EndsWithStar(word) ? word.Left(word.GetLength() - 1) : word;
}

// The head word's own headword: the word analysed, narrowed to the node's
// part of speech (or the first of Adj., Noun, Art. and Verb that fits) and
// chosen twice against the other language.
CRefString HeadwordOf(const CRefString& word, uint8_t partOfSpeech, CWordAnalyserRef* analyser,
                      CWordAnalyserRef* otherAnalyser) {
  // Without an analyser the word counts as its own headword, as it does at the end when the
  // analysis yields no entry text.
  if (analyser == nullptr || analyser->IsNull()) return word;
  CTransWord analysed = analyser->AnalyseWord(word);
  const CObjectPath whole;
  const CReadingOp ofNodeCategory(ReadingOpCategory, partOfSpeech, CTaggedValue());
  // The test comes before the narrowing, so that the fallback categories are tried only when no
  // reading has the node's part of speech.
  if (analysed.TestOpEx(whole, ofNodeCategory)) {
    analysed.ApplyCompoundOp(whole, ofNodeCategory);
  } else {
    for (const uint8_t category : {kPosAdjective, kPosNoun, kPosArticle, kPosVerb}) {
      analysed.ApplyCompoundOp(whole, CReadingOp(ReadingOpCategory, category, CTaggedValue()));
    }
  }
  // A named object, because the reference below may bind to it and is used in both choices.
  const CWordAnalyserRef none;
  const CWordAnalyserRef& other = otherAnalyser != nullptr ? *otherAnalyser : none;
  analysed.ChooseAlternative(whole, other);
  analysed.ChooseAlternative(whole, other);
  const CRefString headword = analysed.GetInfoHandle(whole).GetEntryText();
  return headword.IsEmpty() ? word : headword;
}

// The English single-word inflection as the placement wants it.
class CEnglishWordInflection final : public CSingleWordInflection {
 public:
  // Keeps a reference to the module, so it must not outlive it; InflectWord creates one on the
  // stack for a single placement.
  explicit CEnglishWordInflection(CEnglishModule& module) : module_(module) {}
  void Inflect(CRefString& word, const CTransInfoHandle& reading, const CNodeAttributes& node,
               const CNodeAttributes& agreement) override {
    module_.InflectSingleWord(word, reading, node, agreement);
  }

 private:
  CEnglishModule& module_;
};

}  // namespace

// --- Word placement (shared with German) -------------------------------------------------

void InflectPlacedWord(CSingleWordInflection& inflection, const CObjectRef& node,
                       const CObjectRef& context, CWordAnalyserRef* analyser,
                       CWordAnalyserRef* otherAnalyser) {
  CNodeAttributes attributes(node);
  const CRefString trailing = attributes.Words(kSlotTrailingWords);
  const CRefString leading = attributes.Words(kSlotPrecedingWords);
  const int32_t agreeWith = attributes.Number(kSlotAgreeWith);
  // A node that agrees with no other supplies its own number. Otherwise the attributes of the node
  // registered under that number in the context are used, so a word can take its plural from
  // another node.
  CNodeAttributes agreement =
      agreeWith == 0 ? attributes : CNodeAttributes(NodeNumbered(node, context, agreeWith));
  CTransInfoHandle reading = attributes.Reading();

  CRefString text = leading;
  text.AppendChar(' ');
  text += reading.GetEntryText();
  // The headword gets a star when a neighbouring word has one or a second modal is set. Leading
  // "old*" and entry "house" give "old* house*". In an entry of several words the star lands on
  // the last: "ice cream" becomes "ice cream*".
  if (leading.ContainsChar('*', 0, 0) || trailing.ContainsChar('*', 0, 0) ||
      attributes.Number(kSlotModal2) != 0) {
    text.AppendChar('*');
  }
  text.AppendChar(' ');
  text += trailing;
  text = TrimBlanks(text);

  CRefString result;
  bool unknownWord = false;
  if (text.ContainsChar(' ', 0, 0)) {
    // In a text of several words only the starred ones are inflected; the rest are copied
    // unchanged. Each starred word is first reduced to its headword, then inflected with the
    // node's reading and attributes, not with a reading of its own.
    ForEachWord(text, [&](const CRefString& word) {
      CRefString placed = word;
      if (EndsWithStar(word)) {
        const CRefString headword = HeadwordOf(WithoutStar(word), reading.GetCategory(),
                                               analyser, otherAnalyser);
        placed = headword;
        inflection.Inflect(placed, reading, attributes, agreement);
        // An empty form falls back to the headword here without marking the node as unknown; only
        // the single-word branch sets that mark.
        if (placed.IsEmpty()) placed = headword;
      }
      if (!result.IsEmpty()) result.AppendChar(' ');
      result += placed;
    });
  } else {
    // A single word is inflected with or without a star, and is not analysed again for its
    // headword.
    const CRefString word = WithoutStar(text);
    CRefString inflected = word;
    inflection.Inflect(inflected, reading, attributes, agreement);
    if (inflected.IsEmpty()) {
      result = word;
      unknownWord = true;
    } else {
      result = inflected;
    }
  }
  // The words used up are cleared (words that were never there need no
  // clearing), and the form written.
  const CRefString prefix = node.GetFirstLiveValue();
  const bool unknown = unknownWord;
  // The handles are let go before the node is written. The leading and trailing words, the prefix
  // and the result were copied out above, so nothing below reads through them.
  attributes.Release();
  agreement.Release();
  reading = CTransInfoHandle();
  if (!trailing.IsEmpty()) WriteText(node, kSlotTrailingWords, CRefString());
  if (!leading.IsEmpty()) WriteText(node, kSlotPrecedingWords, CRefString());
  if (unknown) WriteNumber(node, kSlotUnknownWord, kValueTrue);
  // The prefix is joined without a blank, so any space between it and the word must come from the
  // prefix itself.
  WriteText(node, kSlotTargetWord, TrimBlanks(prefix + result));
  WriteNumber(node, kSlotMorphologyDone, kValueTrue);
}

// --- CEnglishModule ----------------------------------------------------------------------

CEnglishModule::CEnglishModule(CDictionaryTable* host, CLanguageTableProvider* provider)
    : CLanguageModule(host, provider, kLanguageEnglish) {}

// Empty for a code outside the table; InflectVerb relies on this to drop a value that names no
// modal.
CRefString CEnglishModule::GetModalLemma(int32_t code) {
  for (const SEnglishModal& modal : kModals) {
    if (modal.code == code) return CRefString(modal.lemma);
  }
  return CRefString();
}

uint8_t CEnglishModule::GetModalClass(int32_t code) {
  for (const SEnglishModal& modal : kModals) {
    if (modal.code == code) return modal.inflectionClass;
  }
  // The same 255 also stands in the table for modals such as "will", so this answer does not tell
  // whether the code is known.
  return 255;
}

// Only a complete match is contracted: "do not" becomes "don't", but "do not go" is returned
// unchanged. InflectVerb therefore passes the auxiliary part alone.
CRefString CEnglishModule::ContractNegation(const CRefString& text) {
  for (const SContraction& contraction : kContractions) {
    if (text == contraction.full) return CRefString(contraction.contracted);
  }
  return text;
}

const char* CEnglishModule::OrdinalSuffix(const CRefString& digits) {
  const uint32_t length = digits.GetLength();
  if (length == 0) return "";
  // Eleven, twelve and thirteen (and 111, 212 ...) read "-th", whatever
  // their last digit.
  if (length >= 2 && digits.GetAt(length - 2) == '1') return "th";
  switch (digits.GetAt(length - 1)) {
    case '1': return "st";
    case '2': return "nd";
    case '3': return "rd";
    default: return "th";
  }
}

// Removes the first " oneself" and tells whether there was one: "wash oneself" becomes "wash". The
// blank belongs to the mark, so a text that is just "oneself" stays.
bool CEnglishModule::StripReflexive(CRefString& text) {
  static const CRefString kOneself(" oneself");
  const uint32_t length = text.GetLength();
  const uint32_t markLength = kOneself.GetLength();
  // Adding on the left avoids an unsigned subtraction that would wrap for a text shorter than the
  // mark.
  for (uint32_t i = 0; i + markLength <= length; ++i) {
    if (text.GetAt(i) == ' ' && text.Mid(i, markLength) == kOneself) {
      text.Delete(i, markLength);
      return true;
    }
  }
  return false;
}

// Makes the finite form of one word. Imperatives return before the reading is looked at, so they
// need none; for other moods a null reading gives an empty text. Tense indexes without a case
// below return the word unchanged.
CRefString CEnglishModule::ConjugateVerb(const CRefString& word, const CTransInfoHandle& reading,
                                         int32_t tenseIndex, int32_t moodIndex,
                                         int32_t personNumber) {
  if (moodIndex == 3 || moodIndex == 4) return word;
  if (reading.IsNull()) return CRefString();
  // Modals are settled before the tense switch, so they get neither an -s nor a participle: "can"
  // gives "could" for indexes 2 to 4 and "can" for all others.
  if (const SModalWord* modal = ModalWordOf(word)) {
    const bool past = tenseIndex == 2 || tenseIndex == 3 || tenseIndex == 4;
    return CRefString(past ? modal->past : modal->present);
  }
  // A person-number outside 1 to 6 counts as 3, the third person singular. This also keeps the
  // index into the "be" table in range and off its empty first entry.
  const int32_t p = personNumber >= 1 && personNumber <= 6 ? personNumber : 3;
  const bool be = word == "be";
  int32_t form = 0;
  switch (tenseIndex) {
    case 1:
      if (be) return CRefString(kBePresent[p]);
      // Only the third person singular has a present form of its own; for "go", person 1 returns
      // "go" and person 3 asks the inflector for form 2, "goes".
      if (p != 3) return word;
      form = 2;
      break;
    case 2:
    case 3:
    case 4:
      if (be) return CRefString(p == 1 || p == 3 ? "was" : "were");
      form = 3;
      break;
    // The participle forms must agree with MakeParticiple: index 29 is form 5 ("going"), index 30
    // form 4 ("gone").
    case 29: form = 5; break;
    case 30: form = 4; break;
    default: return word;
  }
  CRefString result = word;
  CRefString prefix;
  (void)GenerateWordForm(GetInflector(), result, reading, 1, form, prefix);
  return result;
}

// Unlike ConjugateVerb it looks at neither mood, person nor modals. InflectVerb uses it for the
// word that gives up slot 1 to a new auxiliary.
CRefString CEnglishModule::MakeParticiple(const CRefString& word, const CTransInfoHandle& reading,
                                          int32_t tenseIndex) {
  if (tenseIndex != 29 && tenseIndex != 30) return word;
  CRefString result = word;
  CRefString prefix;
  (void)GenerateWordForm(GetInflector(), result, reading, 1, tenseIndex == 30 ? 4 : 5, prefix);
  return result;
}

namespace {

// "'s", or a bare apostrophe after the s of a plural.
void AppendGenitive(CRefString& word, bool plural) {
  // Needs at least one character in the word. A singular ending in s still takes the full ending:
  // "boss" gives "boss's", the plural "bosses" gives "bosses'".
  const char last = word.GetAt(word.GetLength() - 1);
  const bool endsInS = last == 's' || last == 'S';
  word.AppendText(plural && endsInS ? "'" : "'s");
}

}  // namespace

// Changes the word in place. Parts of speech without a case below, verbs among them, are left as
// they are, and so is every word when there is no inflector.
void CEnglishModule::InflectSingleWord(CRefString& word, const CTransInfoHandle& reading,
                                       const CNodeAttributes& node,
                                       const CNodeAttributes& agreement) {
  int32_t form = 1;
  switch (reading.GetCategory()) {
    case kPosNoun:
      // Number comes from the agreement node, possession from the node itself. Adding 2 for the
      // possessive gives four forms: 1 singular, 2 plural, 3 singular possessive, 4 plural
      // possessive.
      if (agreement.Number(kSlotNumber) == kValueNumPlural) form = 2;
      if (node.IsTrue(kSlotIsPossessive)) form += 2;
      break;
    case kPosAdjective:
    case kPosAdverb: {
      const int32_t comparison = node.Number(kSlotComparison);
      if (comparison == kValueSxComparative) form = 2;
      if (comparison == kValueSxSuperlative) form = 3;
      break;
    }
    case kPosPersonalPronoun: {
      const int32_t caseCode = node.Number(kSlotCase);
      // The table is asked before the inflector, and a hit ends the method. "he" with the dative
      // becomes "him" here; the nominative finds nothing and goes on to the paradigm.
      const CRefString cased = PronounCaseForm(word, caseCode);
      if (!cased.IsEmpty()) {
        word = cased;
        return;
      }
      // Any case value other than nominative and reflexive asks for the object form.
      form = caseCode == kValueCaseNominative ? 1 : caseCode == kValueCaseReflexive ? 4 : 2;
      break;
    }
    default: return;
  }
  CInflector* const inflector = GetInflector();
  if (inflector == nullptr) return;
  CRefString prefix;
  bool ok = false;
  inflector->GenerateForm(word, reading, 1, static_cast<uint8_t>(form), ok, prefix);
  if (ok) {
    word = prefix + word;
  } else if (reading.GetCategory() == kPosNoun && node.IsTrue(kSlotIsPossessive)) {
    // A name or other word without a paradigm still takes the genitive's
    // ending, which English writes the same on every noun.
    AppendGenitive(word, form == 4);
  }
}

void CEnglishModule::InflectWord(const CObjectRef& node, const CObjectRef& context,
                                 CWordAnalyserRef* analyser, CWordAnalyserRef* otherAnalyser) {
  if (!IsWordNode(node)) return;
  if (IsNumberNode(node)) {
    // A cardinal number is left alone: no text is written and the node is not marked as done.
    if (ReadNumber(node, kSlotSynthOrdinal) != 1) return;
    CRefString text = node.GetSlotValueAt(TargetReadingPath(), kSlotWord).GetText();
    // An ordinal without digits has nothing to put a suffix on.
    if (text.IsEmpty()) return;
    text.AppendText(OrdinalSuffix(text));
    WriteText(node, kSlotTargetWord, text);
    WriteNumber(node, kSlotMorphologyDone, kValueTrue);
    return;
  }
  CEnglishWordInflection inflection(*this);
  InflectPlacedWord(inflection, node, context, analyser, otherAnalyser);
}

// Each step puts a new auxiliary in slot 1 and moves the old word, in the form the auxiliary
// demands, to slot 2. The order passive, progressive, perfect, modal therefore gives the English
// word order. For "see" with passive, perfect and "would": [see], [be, seen], [have, been, seen],
// [would, have, been, seen]. Nodes whose reading is null or no verb are left untouched.
void CEnglishModule::InflectVerb(const CObjectRef& node, const CObjectRef& context,
                                 CWordAnalyserRef*, CWordAnalyserRef*) {
  CNodeAttributes attributes(node);
  CTransInfoHandle reading = attributes.Reading();
  if (reading.IsNull() || reading.GetCategory() != kPosVerb) return;

  CRefString before = VerbGroupLead(node, attributes);
  const int32_t personNumber = SubjectPersonNumber(node, context, attributes);

  CEnglishVerbGroup group(reading.GetEntryText());
  uint8_t inflectionClass = reading.GetMark();
  bool inflectFirst = true;
  // Forms the participle of whatever stands in slot 1, so it must be called before that word is
  // replaced. The inflection class has to belong to the same word, which is why the helper below
  // sets both together.
  const auto participle = [&](int32_t tenseIndex) {
    return MakeParticiple(group.Slot(1), WithClass(reading, inflectionClass), tenseIndex);
  };
  const auto becomes = [&](const char* word, uint8_t wordClass) {
    group.Slot(1) = CRefString(word);
    inflectionClass = wordClass;
  };

  const int32_t voice = attributes.Number(kSlotVoice);
  int32_t modal = attributes.Number(kSlotModal);
  bool progressive = attributes.IsTrue(kSlotProgressive);
  const bool negative = attributes.IsTrue(kSlotNegative);
  const bool perfect = attributes.IsTrue(kSlotPerfect);

  if (voice == kValuePassiveVoice || voice == kValueTruePassiveVoice) {
    group.Push(participle(30));
    becomes("be", kClassBe);
  }
  // Comes before the progressive step because it switches that on: "leave" becomes [go, to,
  // leave], then [be, going, to, leave]. The modal is cleared since its words are now in the
  // group.
  if (modal == kValueModalGoingTo) {
    group.Push(group.Slot(1));
    group.Push(CRefString("to"));
    becomes("go", kClassGo);
    modal = 0;
    progressive = true;
  }
  if (progressive) {
    group.Push(participle(29));
    becomes("be", kClassBe);
  }
  if (modal == kValueModalWollen) {
    group.Push(group.Slot(1));
    group.Push(CRefString("to"));
    becomes("want", kClassWant);
    // "want" is a full verb and needs "do" for its negation: "doesn't want to go". In the perfect
    // "have" carries the "not", so no "do" is added.
    modal = negative && !perfect ? kValueModalDo : 0;
  }
  if (perfect) {
    group.Push(participle(30));
    becomes("have", kClassHave);
  }
  const int32_t tenseIndex = VerbTenseIndex(attributes.Number(kSlotTense));
  // A negated verb standing alone gets "do", as in "does not go". A group that already has an
  // auxiliary, "be" and the modal words take "not" directly.
  if (negative && tenseIndex != 29 && tenseIndex != 30 && tenseIndex != 7 && modal == 0 &&
      group.Count() == 1 && !(group.Slot(1) == "be") && ModalWordOf(group.Slot(1)) == nullptr) {
    modal = kValueModalDo;
  }
  // A value that names no modal is no modal: it would push an empty word.
  if (modal != 0 && GetModalLemma(modal).IsEmpty()) modal = 0;
  // "must" has no past of its own, so tense index 4 uses "had to". It fills one slot as a finished
  // form and is not conjugated.
  if (modal == kValueModalMust && tenseIndex == 4) {
    group.Push(group.Slot(1));
    group.Slot(1) = CRefString("had to");
    inflectFirst = false;
  } else if (modal != 0) {
    group.Push(group.Slot(1));
    group.Slot(1) = GetModalLemma(modal);
    inflectFirst = modal == kValueModalDo;
    if (inflectFirst) inflectionClass = kClassDo;
  }
  if (negative && tenseIndex != 29) {
    // The infinitive puts "not" in front: [to, go] becomes [to, to, go] and then [not, to, go].
    if (group.Slot(1) == "to" && modal != 0) {
      group.Push(CRefString("to"));
      group.Slot(1) = CRefString("not");
    } else {
      group.Push(CRefString("not"));
    }
  }
  const int32_t moodIndex = MoodIndex(attributes.Number(kSlotMood), negative);
  // Only the first word is finite. The position of "not" does not matter here, as it stands in
  // slot 2 or, before an infinitive, in front of a group that is not conjugated.
  if (inflectFirst) {
    group.Slot(1) = ConjugateVerb(group.Slot(1), WithClass(reading, inflectionClass), tenseIndex,
                                  moodIndex, personNumber);
  }
  // Held back until slot 1 has its participle form, because "not" takes that slot: "going" becomes
  // "not going".
  if (negative && tenseIndex == 29) {
    group.Push(group.Slot(1));
    group.Slot(1) = CRefString("not");
  }
  // The lead text is attached to the last word once the group is complete, so that it stays next
  // to the main verb and not before the auxiliary.
  group.Last() = before + group.Last();

  CRefString aux;
  CRefString main;
  const int32_t count = group.Count();
  if (count == 1) {
    if (reading.GetEntryText() == "be") {
      aux = group.Slot(1);
    } else {
      main = group.Slot(1);
    }
  } else if (count == 2 && negative) {
    main = group.Join(1, 2);
  } else {
    // The auxiliary part takes the first word, or the first two when negated, and the main part
    // the rest: [has, not, been, seen] splits into "has not" and "been seen".
    const int32_t auxWords = negative ? 2 : 1;
    aux = group.Join(1, auxWords);
    main = group.Join(auxWords + 1, count);
  }
  attributes.Release();
  reading = CTransInfoHandle();
  WriteText(node, kSlotTargetWord, TrimBlanks(main));
  WriteText(node, kSlotAux, ContractNegation(TrimBlanks(aux)));
  WriteNumber(node, kSlotMorphologyDone, kValueTrue);
}
