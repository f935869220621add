/*
 * Ties each reading handle class to the body class it creates, and builds or compares readings
 * through their handles. A handle gets a default body from its CreateBody override, or takes over
 * one already filled from member values or from another reading. The comparisons look through two
 * handles at their bodies and answer false when either has none. The shared default values are
 * built on first use and handed out by reference.
 */
#include "model/reading/ReadingHandles.h"

#include "base/strings/ExactText.h"
#include "base/core/NeverDestroyed.h"
#include "model/reading/EntryReadings.h"
#include "model/reading/ReadingBodies.h"

// ---------------------------------------------------------------------------
// Body factories.

void CWordInfoHandle::CreateBody() { AdoptBody(NewBody<CWordInfoBody>()); }

// Overridden again because the class derives from CWordInfoHandle, whose version would create a
// body without slot table, agreement and person vectors.
void CTransInfoHandle::CreateBody() { AdoptBody(NewBody<CTransInfoBody>()); }

CRefString CTransInfoHandle::GetFormNames() const {
  return Body() ? Body()->GetFormNames() : CRefString();
}

CTransInfoHandle CTransInfoHandle::MadeFrom(const CModelHandle& other, uint8_t flag,
                                            int32_t language) {
  CTransInfoHandle made;
  CTransInfoBody* body = NewBody<CTransInfoBody>();
  // The new body is nobody else's, so the other reading cannot go away
  // while it is read.
  if (body != nullptr) body->AssignFrom(CRefString(), BodyOf(other), flag, language);
  // Called for a null body too: that is how the result comes to carry status 3000 instead of
  // looking like an ordinary empty handle.
  made.AdoptMadeBody(body);
  return made;
}

bool CTransInfoHandle::MakesSameWholeReading(const CModelHandle& a, const CModelHandle& b,
                                             int32_t language) {
  const CInfoBody* first = a.GetBody();
  const CInfoBody* second = b.GetBody();
  // Two handles without bodies do not count as the same, so a caller never shares a reading that
  // was not made.
  if (first == nullptr || second == nullptr) return false;
  return CTransInfoBody::TakesSameWholeReading(*first, *second, language);
}

void CEntryInfoHandle::CreateBody() { AdoptBody(NewBody<CEntryInfoBody>()); }

void CEntryInfoExHandle::CreateBody() { AdoptBody(NewBody<CEntryInfoBodyEx>()); }

// ---------------------------------------------------------------------------
// Member-value construction and comparison.

CEntryInfoHandle MakeEntryInfoHandle(const CRefString& text, uint8_t category, uint8_t mark,
                                     const CFeatureVector& features,
                                     const CAttributeSet& attributes,
                                     const CRefString& extraText, const CRefString& string2,
                                     const CRefString& phraseKey) {
  return CEntryInfoHandle(NewBody<CEntryInfoBody>(text, category, mark, features, attributes,
                                                  extraText, string2, phraseKey));
}

CEntryInfoExHandle MakeEntryInfoExHandle(const CRefString& text, uint8_t category, uint8_t mark,
                                         const CFeatureVector& features,
                                         const CAttributeSet& attributes,
                                         const CRefString& extraText, const CRefString& string2,
                                         const CRefString& phraseKey) {
  // The arguments go on in the order they came. Text, extra text, string 2 and phrase key have one
  // type, so a swap would still compile.
  return CEntryInfoExHandle(NewBody<CEntryInfoBodyEx>(text, category, mark, features, attributes,
                                                      extraText, string2, phraseKey));
}

bool CEntryInfoHandle::Equals(const CEntryInfoHandle& other) const {
  CInfoBody* a = Body();
  CInfoBody* b = other.Body();
  if (a == nullptr || b == nullptr) return false;
  // Copied handles share one body, so this settles the common case without comparing strings.
  if (a == b) return true;
  // Attribute sets are compared by mask alone; their status plays no part here, unlike in
  // SameReadingMembers.
  return SameText(a->TextRef(), b->TextRef()) && SameText(a->EntryTextRef(), b->EntryTextRef()) &&
         a->MarkRef() == b->MarkRef() &&
         a->AttributesRef().GetMask() == b->AttributesRef().GetMask() &&
         a->FeaturesRef().IsEqual(b->FeaturesRef()) && a->CategoryRef() == b->CategoryRef() &&
         a->GetLanguage() == b->GetLanguage() &&
         SameText(a->GetExtraText(), b->GetExtraText()) &&
         a->GetExtraFlag() == b->GetExtraFlag() &&
         SameText(a->GetString2(), b->GetString2()) &&
         SameText(a->GetPhraseKey(), b->GetPhraseKey()) &&
         SameText(a->GetExtraText2(), b->GetExtraText2());
}

// ---------------------------------------------------------------------------
// Shared values.

const CEntryInfoHandle& GetEmptyEntryReading() {
  // Initialised once, on the first call; every caller gets the same object.
  static const CNeverDestroyed<CEntryInfoHandle> empty;
  return empty.Get();
}

const CFeatureVector& GetZeroFeatureVector() {
  static const CNeverDestroyed<CFeatureVector> zero(0);
  return zero.Get();
}

const CFeatureVector& GetAllFormsFeatureVector() {
  static const CNeverDestroyed<CFeatureVector> allForms(255);
  return allForms.Get();
}
