// The word analyser of one language as the translation elements see it:
// the abstract CWordAnalyser, which the source-analysis subsystem
// implements, and CWordAnalyserRef, the counted reference through which it
// is handed around.
//
// CWordAnalyserRef is a value: copies share the analyser (its reference
// count, kept inside the analyser, goes up by one) and copy the status; the
// last reference to go deletes the analyser. An empty reference (no
// analyser) answers language 999 and finds nothing. Nothing here fails.
#pragma once

#include <cstdint>

#include "base/containers/CountedHandle.h"
#include "base/strings/RefString.h"

class CAttributeRecordListRef;  // model/EngineContainers.h
class CObjectRef;               // model/tree/ObjectRef.h
class CResolvedWordHandle;
class CTransWord;               // model/elements/TransWord.h
class CWordAnalyserRef;

class CWordAnalyser : public CCountedBody {
 public:
  // Owned by its references; never copied.
  CWordAnalyser(const CWordAnalyser&) = delete;
  CWordAnalyser& operator=(const CWordAnalyser&) = delete;
  virtual ~CWordAnalyser();

  int32_t GetLanguage() const { return language_; }

  // Empties the word's readings and fills them with the dictionary readings
  // of `text` in this analyser's language; `nonHeadword` non-zero asks for
  // the look-up of words that are no headword of the dictionary. True when
  // at least one reading was found. The text may be rewritten. The word
  // may share its body with the analyser's caches: a caller that changes
  // it in place (RemoveExcludedReadings, CopyReadingsTo into it) gives it
  // its own body first (MakeUnique); copy-on-write covers every other change.
  virtual bool SplitCompound(CRefString& text, CResolvedWordHandle& word,
                             uint8_t nonHeadword) = 0;
  // The code byte that the language's ending rules give for the text as a
  // word of part of speech `category`; `genderRequest` 0 to 4 (0 asks for
  // no gender mask).
  virtual uint8_t MatchEndingRules(const CRefString& text, uint8_t category,
                                   int32_t genderRequest) = 0;
  // Dictionary look-ups of the session, which only a full analyser can
  // answer: whether the word (or a split of it) has readings, with a
  // required part of speech when it is not 0; and the readings of one word
  // as a word position. Here false and an empty word, for analysers that
  // have no dictionaries.
  virtual bool LookUp(const CRefString& word, uint8_t flag, uint8_t requiredCategory);
  virtual CTransWord AnalyseWord(const CRefString& word, uint8_t flag,
                                 CAttributeRecordListRef* records);
  // The rules' inflection requests, which only an analyser with a language
  // module can carry out: the word node put into its surface form, or the
  // whole verb group of a verb node built, in place; `context` reaches the
  // sentence's other nodes, `other` is the analyser of the pair's other
  // language. Here nothing happens: the node stays as it is.
  virtual void InflectWord(const CObjectRef& node, const CObjectRef& context,
                           CWordAnalyserRef* other);
  virtual void InflectVerb(const CObjectRef& node, const CObjectRef& context,
                           CWordAnalyserRef* other);

 protected:
  // Reference count 0: the first reference made over it takes it to 1.
  explicit CWordAnalyser(int32_t language) : language_(language) {}

 private:
  int32_t language_;
};

class CWordAnalyserRef {
 public:
  // The mark an empty reference's ending rules give: no code.
  static constexpr uint8_t kNoEndingCode = 255;

  CWordAnalyserRef() = default;
  // Takes a share of the analyser (count + 1); null makes an empty
  // reference.
  explicit CWordAnalyserRef(CWordAnalyser* analyser) : analyser_(analyser) {}
  // Copies share the analyser and its status.
  CWordAnalyserRef(const CWordAnalyserRef& other) = default;
  CWordAnalyserRef& operator=(const CWordAnalyserRef& other) = default;

  // Shares the other's analyser and copies its status.
  void Assign(const CWordAnalyserRef& other) { *this = other; }
  // Count - 1; the analyser is deleted at 0; the reference becomes empty.
  void Release() { analyser_.Release(); }

  bool IsNull() const { return analyser_ == nullptr; }
  CWordAnalyser* GetAnalyser() const { return analyser_.Get(); }
  // 999 for an empty reference.
  int32_t GetLanguage() const;
  int32_t GetStatus() const { return status_; }

  // The analyser's answer; kNoEndingCode for an empty reference.
  uint8_t MatchEndingRules(const CRefString& text, uint8_t category,
                           int32_t genderRequest) const;
  // The analyser's LookUp and AnalyseWord in the plain mode (flag 0, no
  // records); false and an empty word for an empty reference.
  bool LookUp(const CRefString& word) const;
  CTransWord AnalyseWord(const CRefString& word) const;

 private:
  int32_t status_ = 0;
  TCountedHandle<CWordAnalyser> analyser_;
};
