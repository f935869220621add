#include "model/elements/TransElement.h"

#include <string_view>

#include "base/core/MessageHook.h"
#include "base/core/Status.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/grammar/WordFormRules.h"
#include "model/elements/PairRef.h"
#include "model/elements/WordAnalyserRef.h"
#include "model/reading/EntryContainers.h"
#include "model/reading/ReadingOp.h"
#include "model/elements/ParseArchive.h"
#include "model/words/DerivedWordBodies.h"
#include "model/words/WordHandle.h"

namespace {

// GetReadingCategory answers phrases as part of speech 11.
constexpr bool kPhrasesAs11 = true;

void Trim(CRefString& text) {
  text.TrimLeft(' ');
  text.TrimRight(' ');
}

CRefString Trimmed(CRefString text) {
  Trim(text);
  return text;
}

bool EndsWithStar(const CRefString& text) {
  const uint32_t length = text.GetLength();
  return length != 0 && text.GetAt(length - 1) == '*';
}

// The position of the first blank at or after `start`; false without one.
bool FindBlank(const CRefString& text, uint32_t start, uint32_t& position) {
  for (uint32_t i = start; i < text.GetLength(); ++i) {
    if (text.GetAt(i) == ' ') {
      position = i;
      return true;
    }
  }
  return false;
}

bool ContainsStar(const CRefString& text) {
  for (uint32_t i = 0; i < text.GetLength(); ++i) {
    if (text.GetAt(i) == '*') return true;
  }
  return false;
}

CRefString WithoutLastChar(const CRefString& text) {
  return text.Left(text.GetLength() == 0 ? 0 : text.GetLength() - 1);
}

// The resolved word a pairing looks its target up into, with the languages
// of the two readings.
class CLookupWord : public CResolvedWordHandle {
 public:
  CLookupWord(int32_t language, int32_t otherLanguage) {
    CWordBodyBase* body = NewWordObject<CResolvedWordBody>(language, otherLanguage);
    if (body == nullptr) SetStatus(kStatusOutOfMemory);
    AdoptBody(body);
  }
};

// The steps of CPair::ResolveTarget that split the target text and look the
// head word up.
class CTargetResolver {
 public:
  CTargetResolver(const CTransInfoHandle& source, CTransInfoHandle& target,
                  const CWordAnalyserRef& analyser)
      : source_(source),
        target_(target),
        analyser_(analyser),
        language_(analyser.GetLanguage()),
        word_(target.GetLanguage(), source.GetLanguage()),
        nonHeadword_(source.GetFeatureSpecs().Contains(CRefString("NonHeadwordInTrans")) ? 1
                                                                                          : 0) {}

  void Run();

 private:
  // Looks the text up into the local word; false without an analyser.
  bool LookUp(CRefString& text, uint8_t nonHeadword) {
    CWordAnalyser* analyser = analyser_.GetAnalyser();
    return analyser != nullptr && analyser->SplitCompound(text, word_, nonHeadword);
  }
  bool WordHasCategory(uint8_t category) const;
  // A pronominal infinitive written as one word ("levantarse", "alzarsi",
  // "levantar-se") whose plain verb the target knows is that verb with its
  // reflexive pronoun, even where the lexicon knows the form as written
  // too: read as written it would be a verb of its own (or the infinitive
  // with an enclitic) that no conjugation inflects. True, with the head and
  // the local word the plain verb's, when it is one; else the word is the
  // head's again.
  // REQUIRES: the head was just looked up and found.
  bool PreferPronominalVerb();
  // Splits `work` into before, head and after when it has a blank at or
  // after `blank`.
  void SplitAtBlanks(const CRefString& work, uint32_t blank);
  // The scan for the word marked with "*"; true when one was found.
  bool FindMarkedHead(const CRefString& work);
  uint8_t TargetCategory() const;
  void AssignFound(bool reflexive);
  // The whole text a target was resolved from before, or the empty text.
  CRefString EarlierText() const;

  const CTransInfoHandle& source_;
  CTransInfoHandle& target_;
  const CWordAnalyserRef& analyser_;
  int32_t language_;
  CLookupWord word_;
  uint8_t nonHeadword_;
  CRefString full_;
  CRefString head_;
  CRefString before_;
  CRefString after_;
  bool marked_ = false;
};

bool CTargetResolver::WordHasCategory(uint8_t category) const {
  const uint8_t count = word_.GetReadingCount();
  for (uint8_t i = 0; i < count; ++i) {
    if (word_.GetReadingCategory(i, kPhrasesAs11) == category) return true;
  }
  return false;
}

bool CTargetResolver::PreferPronominalVerb() {
  // A reflexive pronoun written apart ("se lever", "sich setzen") is read
  // with its verb as one headword whose readings are the verb's own.
  uint32_t blank = 0;
  if (FindBlank(head_, 0, blank)) return false;
  CRefString plain = head_;
  if (!StripReflexiveForm(language_, plain)) return false;
  if (LookUp(plain, 0) && WordHasCategory(kPosVerb)) {
    head_ = plain;
    return true;
  }
  CRefString written = head_;
  (void)LookUp(written, nonHeadword_);
  return false;
}

bool CTargetResolver::FindMarkedHead(const CRefString& work) {
  CRefString rest = work;
  CRefString head;
  CRefString before;
  while (!rest.IsEmpty()) {
    uint32_t blank = 0;
    const bool hasBlank = FindBlank(rest, 0, blank);
    before += head;
    if (!hasBlank) {
      Trim(before);
      head = Trimmed(rest);
      rest = CRefString();
      break;
    }
    before += ' ';
    head = rest.Left(blank);
    rest = rest.Mid(blank + 1, UINT32_MAX);
    Trim(head);
    if (!EndsWithStar(head)) continue;
    if (!ContainsStar(rest)) break;
    // A later word is marked too: this one is the head only when the
    // target lexicon knows it with the source's part of speech.
    CRefString candidate = WithoutLastChar(head);
    if (LookUp(candidate, nonHeadword_) && WordHasCategory(source_.GetCategory())) break;
  }
  if (!EndsWithStar(head)) return false;
  Trim(before);
  before_ = before;
  head_ = head;
  after_ = rest;
  return true;
}

void CTargetResolver::SplitAtBlanks(const CRefString& work, uint32_t blank) {
  head_ = CRefString();
  before_ = CRefString();
  after_ = work;
  if (ContainsStar(work) && FindMarkedHead(work)) return;
  before_ = CRefString();
  head_ = work.Left(blank);
  after_ = work.Mid(blank + 1, UINT32_MAX);
}

// A resolved target holds its head's entry in place of the text it was
// given, that text as its own text, and the words before and after the
// head in its slots (a new text clears them). A rule's new target text is
// resolved at once and again when its word's reading is chosen: the second
// time starts from the whole text, or the words around the head were lost
// ("in punto" said "in").
CRefString CTargetResolver::EarlierText() const {
  const CSlotTable slots = target_.GetSlotTable();
  const CRefString before = slots.GetSlot(kSlotPrecedingWords).GetText();
  const CRefString after = slots.GetSlot(kSlotTrailingWords).GetText();
  if (before.IsEmpty() && after.IsEmpty()) return CRefString();
  const CRefString whole = target_.GetText();
  const CRefString trimmed = Trimmed(whole);
  const std::string_view text(trimmed.GetText(), trimmed.GetLength());
  const std::string_view head(before.GetText(), before.GetLength());
  const std::string_view tail(after.GetText(), after.GetLength());
  // Only the text the split came from: it starts with the words before the
  // head and ends with those after it, the head between them.
  if (text.size() <= head.size() + tail.size() || text.substr(0, head.size()) != head ||
      text.substr(text.size() - tail.size()) != tail) {
    return CRefString();
  }
  return whole;
}

void CTargetResolver::Run() {
  full_ = target_.GetEntryText();
  if (const CRefString earlier = EarlierText(); !earlier.IsEmpty()) full_ = earlier;
  CRefString work = Trimmed(full_);
  uint32_t start = 0;
  if (source_.GetCategory() == kPosVerb) {
    const CRefString unrewritten = work;
    start = static_cast<uint32_t>(GetReflexivePrefixLength(language_, work));
    if (!(work == unrewritten)) full_ = work;
  }
  uint32_t blank = 0;
  if (FindBlank(work, start, blank)) {
    SplitAtBlanks(work, blank);
  } else {
    after_ = CRefString();
    head_ = work;
    head_.ReplaceAll(CRefString::SReplace{CRefString("*-"), CRefString("-"), 0, 0});
  }
  if (EndsWithStar(head_)) {
    head_ = WithoutLastChar(head_);
    marked_ = true;
  }
  bool found = LookUp(head_, nonHeadword_);
  bool reflexive = found && source_.GetCategory() == kPosVerb && PreferPronominalVerb();
  if (!found && source_.GetCategory() == kPosVerb && StripReflexiveForm(language_, head_)) {
    found = LookUp(head_, 0);
    reflexive = true;
  }
  if (!found) {
    target_.MarkRef() = analyser_.MatchEndingRules(head_, target_.GetCategory(), 0);
    return;
  }
  AssignFound(reflexive);
}

// The part of speech the target should have: the source's, unless the
// source names another through its "TPofS" feature.
uint8_t CTargetResolver::TargetCategory() const {
  const uint8_t category = source_.GetCategory();
  const CRefString feature("TPofS");
  if (!source_.TestOp(CReadingOp(ReadingOpFeatureSpec, category, CTaggedValue(feature)))) {
    return category;
  }
  const CRefString name = source_.GetFeatureSpecs().GetFirstValue(feature).GetText();
  if (const uint8_t byName = FindPartOfSpeechByName(name); byName != 0) return byName;
  CRefString abbreviation = name;
  if (const uint8_t byAbbreviation = FindPartOfSpeechByAbbreviation(abbreviation);
      byAbbreviation != 0) {
    return byAbbreviation;
  }
  return category;
}

void CTargetResolver::AssignFound(bool reflexive) {
  const uint8_t category = TargetCategory();
  bool assigned = false;
  if (word_.SelectReadingByTextAndCategory(source_.GetEntryText(), category)) {
    target_.AssignFrom(word_.GetAnalysisText(), word_.GetSelectedReading(), 1, language_);
    assigned = true;
  } else {
    if (reflexive && category == kPosVerb) {
      word_.KeepReadingsWithAttributes(kPosVerb, CAttributeSet(128));
    }
    const uint8_t count = word_.GetReadingCount();
    for (uint8_t i = 0; i < count; ++i) {
      if (word_.GetReadingCategory(i, kPhrasesAs11) == category) {
        target_.AssignFrom(word_.GetAnalysisText(), word_.GetReading(i), 1, language_);
        assigned = true;
        break;
      }
    }
  }
  if (assigned) {
    CSlotTable& slots = target_.SlotTableRef();
    slots.SetSlot(kSlotTrailingWords, CTaggedValue(after_));
    slots.SetSlot(kSlotPrecedingWords, CTaggedValue(before_));
    // A marked head is told by `Modal2`.
    if (marked_) slots.SetSlot(kSlotModal2, CTaggedValue(1));
  }
  if (category == kPosVerb) {
    target_.SlotTableRef().SetSlot(kSlotVerbReflexive,
                                   CTaggedValue(reflexive ? kValueTrue : kValueFalse));
  }
  target_.TextRef() = full_;
}

}  // namespace

// --- The abstract element ---

CTransElement::~CTransElement() = default;

bool CTransElement::Read(CParseArchive& archive) { return ReadTransElementBase(archive, *this); }

bool CTransElement::Write(CParseArchive& archive) const {
  return WriteTransElementBase(archive, *this);
}

CRefString CTransElement::GetCompoundPrefix() const { return CRefString(); }

void CTransElement::AppendCompound(const CTransWord&) {
  CallMessageHook("AppendCompound called on base class!");
}

void CTransElement::AddEntryTextTo(const CObjectPath&, CStringList&) const {}

void CTransElement::SetFixedTargetWord(const CRefString&) {}

bool CTransElement::Matches(const CPairRef&, int32_t, int32_t) const { return false; }

int32_t CTransElement::GetAlternativeCount(const CObjectPath&) const { return 1; }

// --- The pair ---

CPair::~CPair() = default;

CTransElement* CPair::Clone() const {
  CPair* copy = NewElement<CPair>(source_, target_);
  if (copy != nullptr) copy->SetStatus(GetStatus());
  return copy;
}

bool CPair::Read(CParseArchive& archive) { return ReadPairElement(archive, *this); }

bool CPair::Write(CParseArchive& archive) const { return WritePairElement(archive, *this); }

bool CPair::TestOp(const CObjectPath& path, const CReadingOp& op) const {
  return Side(path).TestOp(op);
}

bool CPair::TestOpEx(const CObjectPath& path, const CReadingOp& op) const {
  return Side(path).TestOp(op);
}

bool CPair::ApplyOp(const CObjectPath& path, const CReadingOp& op) {
  return Side(path).ApplyOp(op);
}

CRefString CPair::Format() const {
  CRefString text("(");
  text += source_.GetDisplayText();
  text.AppendText(", ");
  text += target_.GetDisplayText();
  text += ')';
  return text;
}

CTaggedValue CPair::GetSlotValue(const CObjectPath& path, int32_t slot) const {
  return Side(path).GetSlotTable().GetSlot(slot);
}

void CPair::SetSlotValue(const CObjectPath& path, int32_t slot, const CTaggedValue& value) {
  Side(path).SlotTableRef().SetSlot(slot, value);
}

CTaggedValue CPair::GetFeatureValue(const CObjectPath& path, int32_t,
                                    const CRefString& name) const {
  return Side(path).GetFeatureSpecs().GetFirstValue(name);
}

void CPair::ResolveTarget(const CWordAnalyserRef& analyser) {
  CTargetResolver(source_, target_, analyser).Run();
}

void CPair::SetLiteral(const CRefString& sourceText, uint8_t category, int32_t flag,
                       const CRefString& targetText, int32_t sourceLanguage,
                       int32_t targetLanguage) {
  source_.SetLiteral(sourceText, category, flag, sourceLanguage);
  target_.SetLiteral(targetText.IsEmpty() ? sourceText : targetText, category, flag,
                     targetLanguage);
}

uint8_t CPair::GetCategory(const CObjectPath& path) const { return Side(path).GetCategory(); }

CFeatureVector CPair::GetAgreementFeatures(const CObjectPath& path) const {
  return Side(path).GetAgreementFeatures();
}

CFeatureVector CPair::GetPersonFeatures(const CObjectPath& path) const {
  return Side(path).GetPersonFeatures();
}

void CPair::SwapSides() {
  const CTransInfoHandle oldSource = source_;
  source_ = target_;
  target_ = oldSource;
}

void CPair::SetTargetEntryText(const CObjectPath&, const CRefString& text,
                               const CWordAnalyserRef& analyser) {
  target_.EntryTextRef() = text;
  CSlotTable& slots = target_.SlotTableRef();
  slots.SetSlot(kSlotTrailingWords, CTaggedValue(CRefString()));
  slots.SetSlot(kSlotPrecedingWords, CTaggedValue(CRefString()));
  ResolveTarget(analyser);
}

void CPair::SetFeatureVectors(const CObjectPath& path, const CFeatureVector& main,
                              const CFeatureVector& agreement, const CFeatureVector& person) {
  CTransInfoHandle& side = StrictSide(path);
  side.FeaturesRef() = main;
  side.AgreementFeaturesRef() = agreement;
  side.PersonFeaturesRef() = person;
}

void CPair::AddEntryTextTo(const CObjectPath& path, CStringList& list) const {
  StrictSide(path).AddEntryTextTo(list);
}

CRefString CPair::GetFormNames(const CObjectPath& path) const {
  return StrictSide(path).GetFormNames();
}
