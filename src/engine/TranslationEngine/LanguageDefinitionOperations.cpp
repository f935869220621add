// The language-definition requests (slots 133 to 137): the forms and
// inflections the language's definition file (<short name>.idf) names for a
// part of speech, and the attribute values that define an inflection. The
// engine calls the file's upper level (INFLECTION lines) forms and its
// lower level (FORM lines) inflections. The file used is that of the
// session's source language; a session without one, or whose file cannot
// be read, gets the empty answers (0, an empty name, the word unchanged)
// and no status.
//
// The engine keeps one file per language, loaded on first use and kept in
// the language-definition list for the engine's life, with two rules:
// - A load that failed (file missing or malformed) is tried again on every
//   later request, so a file put in place after the engine started is
//   found. A file that stays missing costs one failed open per request.
// - A file keeps only the names of one interface language. A session of
//   another UI language reads the file again in its own and the list keeps
//   that one; each session thus sees names in its own language. Should
//   that read fail, the names already held are answered rather than none.
#include "engine/TranslationEngine.h"
#include "engine/sessions/EngineSession.h"

#include <new>

#include "model/grammar/LanguageTable.h"
#include "model/grammar/SlotTable.h"
#include "model/rules/ObjectPath.h"
#include "morphology/InflectionDefinitionFile.h"

namespace language_definition_operations {

// The bracketed tag of the lines a file read for this UI language keeps.
CRefString TagOf(int32_t uiLangId) {
  return "[" + CInflectionDefinitionFile::TagOf(uiLangId) + "]";
}

// A newly read file of the language named in the UI language; null when it
// cannot be read whole (or memory ran out).
CInflectionDefinitionFile* LoadDefinitionFile(int32_t language, int32_t uiLangId) {
  const CRefString name = GetLanguageShortName(language) + ".idf";
  CInflectionDefinitionFile* const file =
      new (std::nothrow) CInflectionDefinitionFile(language, uiLangId, name);
  if (file != nullptr && file->GetStatus() != 0) {
    delete file;
    return nullptr;
  }
  return file;
}

// The definition file for the session (see the file comment); null for no
// session, a session without a source language, or a file that cannot be
// read.
const CInflectionDefinitionFile* FindDefinitionFile(CLanguageDefinitionList& list,
                                                    const CEngineSession* record) {
  if (record == nullptr) return nullptr;
  const CWordAnalyserRef* const ref = record->direction.GetSourceAnalyser();
  const CWordAnalyser* const analyser = ref != nullptr ? ref->GetAnalyser() : nullptr;
  const int32_t language = analyser != nullptr ? analyser->GetLanguage() : kLanguageNone;
  const int32_t langId = LanguageIdToLangId(language);
  if (langId == 0) return nullptr;
  const int32_t uiLangId = record->uiLanguage & kPrimaryLangIdMask;

  const int32_t found = list.Find(langId);
  const CInflectionDefinitionFile* const held =
      found >= 0 ? list.GetAt(static_cast<uint32_t>(found)).file : nullptr;
  if (held != nullptr && SameText(held->GetTag(), TagOf(uiLangId))) return held;

  CInflectionDefinitionFile* const loaded = LoadDefinitionFile(language, uiLangId);
  if (found < 0) {
    // A failed load is listed too (null), keeping the order of first use.
    // When the list cannot grow the file is gone and the next request
    // tries again.
    return list.Append(langId, loaded) ? loaded : nullptr;
  }
  if (loaded == nullptr) return held;
  list.SetFile(static_cast<uint32_t>(found), loaded);
  return loaded;
}

}  // namespace language_definition_operations

int32_t CTranslationEngine::GetFormCount(int32_t session, uint8_t category) {
  const CInflectionDefinitionFile* const file =
      language_definition_operations::FindDefinitionFile(languageDefinitions_, GetSession(session));
  return file != nullptr ? file->CountInflections(category) : 0;
}

CRefString CTranslationEngine::GetFormName(int32_t session, uint8_t category, int32_t n) {
  const CInflectionDefinitionFile* const file =
      language_definition_operations::FindDefinitionFile(languageDefinitions_, GetSession(session));
  return file != nullptr ? file->GetInflectionName(category, n) : CRefString();
}

int32_t CTranslationEngine::GetInflectionCount(int32_t session, uint8_t category, int32_t form) {
  const CInflectionDefinitionFile* const file =
      language_definition_operations::FindDefinitionFile(languageDefinitions_, GetSession(session));
  return file != nullptr ? file->CountForms(category, form) : 0;
}

CRefString CTranslationEngine::GetInflectionName(int32_t session, uint8_t category, int32_t form,
                                                 int32_t n) {
  const CInflectionDefinitionFile* const file =
      language_definition_operations::FindDefinitionFile(languageDefinitions_, GetSession(session));
  return file != nullptr ? file->GetFormName(category, form, n) : CRefString();
}

void CTranslationEngine::FillDefaultAttributes(int32_t session, CTransWord* word, uint8_t category,
                                               int32_t form, int32_t inflection) {
  if (word == nullptr) return;
  const CInflectionDefinitionFile* const file =
      language_definition_operations::FindDefinitionFile(languageDefinitions_, GetSession(session));
  if (file == nullptr) return;
  // Every slot is written: those the inflection does not list become empty.
  CSlotTable slots;
  file->FillFormAttributes(slots, category, form, inflection);
  const CObjectPath wholeWord;
  for (int32_t slot = 0; slot < CSlotTable::kSlotCount; ++slot) {
    word->SetSlotValue(wholeWord, slot, slots.GetSlot(slot));
  }
}
