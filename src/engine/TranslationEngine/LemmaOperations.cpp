// The lemma operations (slots 126 to 129): the session's source analyser,
// seen as a lemma finder (engine/LemmaFinder.h), answers whether a word is
// a headword and to which headword it reduces. Each request applies the
// session's dictionary order to the chain, narrows the word to
// Windows-1252 (characters at or above 256 become '.'), asks the finder,
// and moves the analyser's status word into the session status, 0
// included, leaving the analyser's at 0.
//
// A bad session index answers false or the empty text and touches no
// status; a direction whose pair did not load has no analyser and answers
// the same with status 12, as for a bad direction.
#include "engine/TranslationEngine.h"
#include "engine/TranslationEngine/WideText.h"
#include "engine/adaptors/LemmaFinder.h"
#include "engine/sessions/EngineSession.h"

bool CTranslationEngine::IsHeadword(int32_t session, const CWideString& word) {
  CEngineSession* const record = GetSession(session);
  if (record == nullptr) return false;
  CWordAnalyserServices* const analyser = PrepareSourceAnalyser(*record);
  if (analyser == nullptr) return false;
  const bool headword = CLemmaFinder(*analyser).IsHeadword(Narrow(word));
  TakeAnalyserStatus(*record, *analyser);
  return headword;
}

CWideString CTranslationEngine::FindRoot(int32_t session, const CWideString& word) {
  CEngineSession* const record = GetSession(session);
  if (record == nullptr) return CWideString();
  CWordAnalyserServices* const analyser = PrepareSourceAnalyser(*record);
  if (analyser == nullptr) return CWideString();
  const CRefString root = CLemmaFinder(*analyser).FindRoot(Narrow(word));
  TakeAnalyserStatus(*record, *analyser);
  return root.ToWide();
}

CWideString CTranslationEngine::ReduceWord(int32_t session, const CWideString& word) {
  CEngineSession* const record = GetSession(session);
  if (record == nullptr) return CWideString();
  CWordAnalyserServices* const analyser = PrepareSourceAnalyser(*record);
  if (analyser == nullptr) return CWideString();
  const CRefString headword = CLemmaFinder(*analyser).ReduceWord(Narrow(word));
  TakeAnalyserStatus(*record, *analyser);
  return headword.ToWide();
}

CWideString CTranslationEngine::ReduceWordWithContext(int32_t session, const CWideString& word) {
  CEngineSession* const record = GetSession(session);
  if (record == nullptr) return CWideString();
  CWordAnalyserServices* const analyser = PrepareSourceAnalyser(*record);
  if (analyser == nullptr) return CWideString();
  const CRefString headword = CLemmaFinder(*analyser).ReduceWordWithContext(Narrow(word));
  TakeAnalyserStatus(*record, *analyser);
  return headword.ToWide();
}
