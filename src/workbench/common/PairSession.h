// CPairSession: the workbench's handle on one engine session of a language
// pair, an engine (not owned) and one of its session numbers. Every window
// keeps its own; copying one opens a new engine session (DuplicateSession)
// and destroying one closes its session, so copies never share a session.
// An empty pair session (no engine, session -1) does nothing and answers
// empty values, -1 for languages and false for flags.
//
// Most operations forward to the engine operation of the same name with the
// session number first and answer the engine's answer unchanged.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"
#include "base/strings/WideString.h"
#include "base/strings/Tokenizer.h"
#include "model/EngineContainers.h"
#include "model/elements/TransWord.h"
#include "model/reading/EntryRecord.h"
#include "model/reading/ReadingHandles.h"
#include "model/EngineRecords.h"

class CFeatureSpecSet;
class CTranslationEngine;

class CPairSession {
 public:
  CPairSession() = default;
  // Takes over the engine session.
  CPairSession(CTranslationEngine* engine, int32_t session);
  CPairSession(const CPairSession& other);
  CPairSession& operator=(const CPairSession& other);
  virtual ~CPairSession();

  bool IsEmpty() const { return engine_ == nullptr; }
  CTranslationEngine* GetEngine() const { return engine_; }
  int32_t GetSession() const { return session_; }

  // "<source> / <target>", both named in the session's UI language.
  CWideString GetTitle() const;
  // Switches to the direction with source and target exchanged; false when
  // the engine has none (the direction stays as it was).
  bool ReverseDirection();
  // Same engine name, version text and interface level.
  bool CompareEngine(const CPairSession& other) const;
  // Same dictionary count and, position by position, the same member and
  // active flag.
  bool IsSameDictionaryOrder(const CPairSession& other) const;
  // Same languages both ways, same engine, same dictionary order.
  bool IsSameLanguages(const CPairSession& other) const;

  // The readings of the word as an entry (AnalyseToken).
  CTransWordArray FindEntries(const CWideString& word) const;
  // The entry's first reading followed by the word's readings
  // (AnalyseWord); empty when the word is no entry.
  CTransWordArray LookupEntries(const CWideString& word) const;
  // The accent-equivalence strings of the source and target languages.
  void GetAccentClasses(CRefString& source, CRefString& target) const;
  // The first German separable prefix the word begins with; empty if none.
  CRefString IsSeparablePrefix(const CRefString& word) const;

  // Forwards.
  int32_t GetSourceLanguage() const;
  int32_t GetTargetLanguage() const;
  int32_t GetUiLanguage() const;
  void SetUiLanguage(int32_t langId) const;
  CWideString GetLanguageName(int32_t langId, int32_t uiLangId) const;
  CWideString GetNextHeadword(const CWideString& key) const;
  CWideString GetPreviousHeadword(const CWideString& key) const;
  bool HasHeadword(int32_t member, const CWideString& headword) const;
  CDictionaryEntry GetEntry(int32_t member, const CWideString& headword) const;
  CDictionaryEntry GetEntryForEdit(int32_t member, const CWideString& headword) const;
  [[nodiscard]] int32_t StoreEntry(int32_t member, const CWideString& headword,
                                   const CDictionaryEntry& entry) const;
  int32_t ReleaseEntry(int32_t member, const CWideString& headword) const;
  [[nodiscard]] int32_t DeleteHeadword(int32_t member, const CWideString& headword) const;
  int32_t GetDictionaryCount() const;
  CDictionaryInfo GetDictionaryInfo(int32_t item) const;
  // The first text (the name) of dictionary item n.
  CRefString GetDictionaryName(int32_t item) const;
  // The name the user reads: the installation's own tables (GEN, GEN2,
  // USER) by what they are, in the interface language; a dictionary the
  // user created by the name given it.
  CRefString GetDictionaryTitle(int32_t item) const;
  // The chain member of dictionary item n, which the member-numbered
  // operations (HasHeadword, GetEntry, StoreEntry ...) take; -1 when n is
  // not an item. The list gives a table laid over another two items, the
  // main table's and then the user table's (named USER), for one member;
  // every other item starts a member of its own.
  int32_t GetDictionaryMember(int32_t item) const;
  // Whether dictionary item n takes stores (a main table never does).
  bool IsDictionaryWritable(int32_t item) const;
  CDictionaryOrder GetDictionaryOrder() const;
  [[nodiscard]] int32_t CreateUserDictionary(const CWideString& name, bool shared,
                                             const CWideString& description) const;
  int32_t GetPartOfSpeechCount() const;
  // The first text of the part of speech's names (the window layer's
  // String is the same text type).
  CRefString GetWordClassName(uint8_t category) const;
  int32_t GetAttributeCount(uint8_t category) const;
  CApplicableAttribute GetAttributeInfo(uint8_t category, int32_t item) const;
  // True only for a German source and the noun class.
  bool IsCapitalisedPartOfSpeech(uint8_t category) const;
  int32_t GetInflectionPatternCount(const CWideString& word, uint8_t category,
                                    int32_t genderRequest) const;
  CStringBytePair GetInflectionPattern(uint8_t category, const CWideString& word,
                                       int32_t genderRequest, int32_t item) const;
  uint8_t MatchesEndingRule(const CWideString& word, uint8_t category,
                            int32_t genderRequest) const;
  // The gender request and pattern a word of the source language takes
  // when the user adds it without choosing them, as the dictionary import
  // guesses them (the engine's GuessWordClass); false, both unchanged,
  // when the engine cannot say.
  bool GuessWordClass(const CWideString& word, uint8_t category, int32_t& genderRequest,
                      uint8_t& pattern) const;
  int32_t GetInflectedFormCount(const CWideString& word, uint8_t category, uint8_t formCode,
                                const CFeatureSpecSet* specification) const;
  CWideString GetInflectedForm(const CWideString& word, uint8_t category, uint8_t formCode,
                               const CFeatureSpecSet* specification, int32_t item) const;
  CWideString InflectEntry(const CTransWord& reading) const;
  // The names of parts of speech 0 to 20, indexed by code.
  CRefStringArray GetPartOfSpeechNames() const;
  // The source language's definition: its forms and their inflections,
  // and a reading's default attributes for one of them.
  int32_t GetFormCount(uint8_t category) const;
  CRefString GetFormName(uint8_t category, int32_t form) const;
  int32_t GetInflectionCount(uint8_t category, int32_t form) const;
  CRefString GetInflectionName(uint8_t category, int32_t form, int32_t inflection) const;
  void FillDefaultAttributes(CTransWord* word, uint8_t category, int32_t form,
                             int32_t inflection) const;
  // The engine-level operation of that name: a form straight from the
  // source language's inflection tables.
  CWideString GenerateFormFromTables(const CWordInfoHandle& reading, int32_t form,
                                     int32_t inflection) const;
  // The engine's session status, taken and cleared; 0 without an engine.
  int32_t TakeStatus() const;

 private:
  void Close();

  CTranslationEngine* engine_ = nullptr;
  int32_t session_ = -1;
};
