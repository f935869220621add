// The dictionary operations (slots 108 to 125 and 130 to 132): thin
// requests on the dictionary chain of a session's direction. Each checks
// the session, applies the session's own dictionary order to the chain
// (which every session of the direction shares), narrows its texts to
// Windows-1252, forwards the request to the chain or to the session's
// source analyser, and leaves the chain's status (for the abbreviations:
// the analyser's) in the session status.
//
// Members are numbered in the chain's own member order. The dictionary
// list (GetDictionaryCount, GetDictionaryInfo) has one item per table
// instead: a member that lays a user dictionary over a main one gives two
// items, the main table's and then the user table's, both for that one
// member. The user table's item is the one named USER, a name no other
// dictionary may bear (CreateUserDictionary refuses it), so that a caller
// maps item i to member m by counting: every item starts a new member
// except a USER item, which belongs to the member of the item before it.
//
// Answers without a usable session: the neutral value (false, 0, an empty
// text, entry or list) for a bad index; the word-form requests, the
// release and CreateUserDictionary answer -1, a failure, never 0. A store
// or deletion in a member the chain does not have answers TBL_NO_FILES:
// the chain would pass over it and answer 0. A direction whose pair did
// not load has no chain: its requests answer the same neutral values with
// status 12, as for a bad direction.
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "base/files/FileRoles.h"
#include "engine/TranslationEngine.h"
#include "engine/TranslationEngine/WideText.h"
#include "engine/adaptors/WordAnalyserAdaptor.h"
#include "base/strings/ExactText.h"
#include "engine/sessions/EngineSession.h"
#include "model/grammar/LanguageTable.h"
#include "storage/TableStatus.h"
#include "storage/dictionaries/CtreeDictTable.h"
#include "storage/dictionaries/DictionaryChain.h"
#include "storage/dictionaries/DictionaryTable.h"
#include "storage/dictionaries/OverlayTable.h"

namespace dictionary_operations {

// What a word-form request, a release or a dictionary creation answers
// for a bad session or a direction without a chain.
constexpr int32_t kRequestRefused = -1;
// CreateUserDictionary's answer when the table object cannot be made.
constexpr int32_t kNoMemoryForTable = 3;

// The session's source analyser reference; an empty one when the direction
// has none.
CWordAnalyserRef SourceRefOf(const CEngineSession& session) {
  const CWordAnalyserRef* const ref = session.direction.GetSourceAnalyser();
  return ref != nullptr ? *ref : CWordAnalyserRef();
}

int32_t LanguageOf(const CWordAnalyserRef* ref) {
  return ref != nullptr ? ref->GetLanguage() : kLanguageNone;
}

// The items of the dictionary list: per member its own, and for a user
// dictionary over a main one the main table's item and then the user
// table's.
void CollectDictionaryInfo(const CDictionaryTable& table, CDictionaryInfoArray& list) {
  const auto* const chain = dynamic_cast<const CDictionaryChain*>(&table);
  if (chain == nullptr) {
    (void)table.CollectInfo(list);
    return;
  }
  for (int32_t m = 0; m < chain->GetMemberCount(); ++m) {
    const CDictionaryTable* const member = chain->GetMember(m);
    const auto* const overlay = dynamic_cast<const COverlayTable*>(member);
    if (overlay == nullptr || overlay->GetMain() == nullptr || overlay->GetUser() == nullptr) {
      if (member != nullptr) (void)member->CollectInfo(list);
      continue;
    }
    CDictionaryInfo info;
    overlay->GetMain()->GetInfo(info);
    (void)list.Append(info);
    overlay->GetUser()->GetInfo(info);
    (void)list.Append(info);
  }
}

// The name of a new dictionary becomes part of the names of its files in
// the dictionary or shared directory: only a plain name part is taken,
// nothing that could lead out of that directory (separators, a drive,
// "..") and no extension, which the table adds to each of its files.
bool IsPlainNamePart(const CRefString& name) {
  const uint32_t length = name.GetLength();
  if (length == 0) return false;
  for (uint32_t i = 0; i < length; ++i) {
    const auto c = static_cast<unsigned char>(name.GetAt(i));
    if (c < 0x20 || std::strchr("\\/:*?\"<>|.", c) != nullptr) return false;
  }
  // A trailing blank is dropped from file names on some systems: the name
  // would then reach another dictionary's files.
  return name.GetAt(length - 1) != ' ';
}

// The name parts with which every pair names its main and user
// dictionaries.
bool IsReservedName(const CRefString& name) {
  const CRefString upper = name.GetUpper();
  return SameText(upper, "USER") || SameText(upper, "GEN");
}

}  // namespace dictionary_operations

// ---- The request helpers ----------------------------------------------------

template <typename Result, typename Call>
Result CTranslationEngine::ChainRequest(int32_t session, Result neutral, Call call) {
  CEngineSession* const record = GetSession(session);
  if (record == nullptr) return neutral;
  CDictionaryTable* const chain = PrepareChain(*record);
  if (chain == nullptr) return neutral;
  Result answer = call(*chain);
  record->status = chain->TakeStatus();
  return answer;
}

template <typename Call>
int32_t CTranslationEngine::WordFormRequest(int32_t session, int32_t member, Call call) {
  CEngineSession* const record = GetSession(session);
  if (record == nullptr) return dictionary_operations::kRequestRefused;
  CWordAnalyserAdaptor analyser(dictionary_operations::SourceRefOf(*record));
  // A look-up cached before the change would still answer the old entry.
  analyser.ClearWordCache();
  CDictionaryTable* const chain = PrepareChain(*record);
  if (chain == nullptr) return dictionary_operations::kRequestRefused;
  // The chain ignores an edit of a member it does not have and answers 0:
  // nothing stored must not read as success.
  if (member < 0 || member >= chain->GetMemberCount()) {
    record->status = TBL_NO_FILES;
    return TBL_NO_FILES;
  }
  const int32_t answer = call(analyser);
  const int32_t chainStatus = chain->TakeStatus();
  record->status = chainStatus != 0 ? chainStatus : answer;
  // A change that made an empty user dictionary anew succeeded: the
  // session's status tells the caller, who tells the user.
  if (chain->TakeMadeAnew() && record->status == 0) record->status = kTableStatusMadeAnew;
  return answer;
}

CWordAnalyserServices* CTranslationEngine::PrepareSourceAnalyser(CEngineSession& session) {
  if (PrepareChain(session) == nullptr) return nullptr;
  // A chain is only reached through an analyser: it is there.
  return CWordAnalyserAdaptor(dictionary_operations::SourceRefOf(session)).GetServices();
}

void CTranslationEngine::TakeAnalyserStatus(CEngineSession& session,
                                            CWordAnalyserServices& analyser) {
  // A failure the analyser did not take over stays in the chain: it is
  // reported with the request that met it, not with the next request that
  // takes the chain's status.
  CDictionaryTable* const chain = analyser.GetHost();
  const int32_t chainStatus = chain != nullptr ? chain->TakeStatus() : 0;
  session.status = analyser.GetStatus() != 0 ? analyser.GetStatus() : chainStatus;
  analyser.SetStatus(0);
}

// ---- The dictionary list and the order ---------------------------------------

int32_t CTranslationEngine::GetDictionaryCount(int32_t session) {
  CEngineSession* const record = GetSession(session);
  if (record == nullptr) return 0;
  const CDictionaryTable* const chain = GetSourceChain(*record);
  if (chain == nullptr) {
    record->status = kSessionStatusBadDirection;
    return 0;
  }
  CDictionaryInfoArray list;
  dictionary_operations::CollectDictionaryInfo(*chain, list);
  return static_cast<int32_t>(list.GetCount());
}

CDictionaryInfo CTranslationEngine::GetDictionaryInfo(int32_t session, int32_t item) {
  CEngineSession* const record = GetSession(session);
  if (record == nullptr) return CDictionaryInfo();
  const CDictionaryTable* const chain = GetSourceChain(*record);
  if (chain == nullptr) {
    record->status = kSessionStatusBadDirection;
    return CDictionaryInfo();
  }
  // Collected afresh each time: a dictionary made since shows at once.
  CDictionaryInfoArray list;
  dictionary_operations::CollectDictionaryInfo(*chain, list);
  return list.GetAt(static_cast<uint32_t>(item));
}

int32_t CTranslationEngine::CreateUserDictionary(int32_t session, const CWideString& name,
                                                 bool shared, const CWideString& description) {
  CEngineSession* const record = GetSession(session);
  if (record == nullptr) return dictionary_operations::kRequestRefused;
  const CRefString part = Narrow(name);
  if (!dictionary_operations::IsPlainNamePart(part) ||
      dictionary_operations::IsReservedName(part)) {
    record->status = kTableStatusReservedName;
    return kTableStatusReservedName;
  }
  record->status = 0;
  auto* const chain = dynamic_cast<CDictionaryChain*>(GetSourceChain(*record));
  if (chain == nullptr) {
    record->status = kSessionStatusBadDirection;
    return kSessionStatusBadDirection;
  }
  // Checked before anything is created, so that a refused dictionary
  // leaves no files behind.
  if (chain->GetMemberCount() >= CDictionaryChain::kMaxMembers) {
    record->status = TBL_CANT_ADD;
    return TBL_CANT_ADD;
  }
  CRefString base = shared ? GetSharedDirectory() : GetDirectoryQ();
  // Without its directory the name would land wherever the process stands.
  if (base.IsEmpty()) {
    record->status = TBL_CANT_CREATE;
    return TBL_CANT_CREATE;
  }
  const int32_t source = dictionary_operations::LanguageOf(record->direction.GetSourceAnalyser());
  const int32_t target = dictionary_operations::LanguageOf(record->direction.GetTargetAnalyser());
  base.AppendChar(GetLanguageLetter(source));
  base.AppendChar(GetLanguageLetter(target));
  base.Append(part);

  std::unique_ptr<CDictionaryTable> table(new (std::nothrow) CCtreeDictTable(
      source, target, base, kCtreeDictCreate, Narrow(description)));
  if (table == nullptr) {
    record->status = dictionary_operations::kNoMemoryForTable;
    return dictionary_operations::kNoMemoryForTable;
  }
  if (table->HasFailed()) {
    record->status = table->TakeStatus();
    return record->status;
  }
  table->SetShared(shared);
  // The member is known by its file name: the pair letters and the name.
  // AddMember refuses only a failed table or a full chain, both ruled out
  // above.
  if (!chain->AddMember(table, base.GetFileName(), kCtreeDictCreate)) {
    record->status = TBL_CANT_ADD;
    return TBL_CANT_ADD;
  }
  return 0;
}

CDictionaryOrder CTranslationEngine::GetDictionaryOrder(int32_t session) {
  const CEngineSession* const record = GetSession(session);
  return record != nullptr ? record->dictionaryOrder : CDictionaryOrder();
}

int32_t CTranslationEngine::SetDictionaryOrder(int32_t session, const CDictionaryOrder& order) {
  CEngineSession* const record = GetSession(session);
  if (record == nullptr) return 0;
  record->dictionaryOrder.Assign(order);
  CWordAnalyserAdaptor(dictionary_operations::SourceRefOf(*record)).ClearWordCache();
  (void)PrepareChain(*record);
  return 0;
}

int32_t CTranslationEngine::QueryDictionary(int32_t session, int32_t number,
                                            const CWideString& text) {
  (void)session;
  (void)number;
  (void)text;
  return 0;
}

// ---- Entries ------------------------------------------------------------------------

bool CTranslationEngine::HasHeadword(int32_t session, int32_t member, const CWideString& word) {
  return ChainRequest(session, false, [&](CDictionaryTable& chain) {
    return chain.HasHeadword(member, Narrow(word));
  });
}

CDictionaryEntry CTranslationEngine::GetEntry(int32_t session, int32_t member,
                                              const CWideString& word) {
  return ChainRequest(session, CDictionaryEntry(), [&](CDictionaryTable& chain) {
    CDictionaryEntry entry;
    chain.GetEntry(entry, member, Narrow(word));
    return entry;
  });
}

CDictionaryEntry CTranslationEngine::GetEntryForEdit(int32_t session, int32_t member,
                                                     const CWideString& word) {
  return ChainRequest(session, CDictionaryEntry(), [&](CDictionaryTable& chain) {
    CDictionaryEntry entry;
    chain.GetEntryForEdit(entry, member, Narrow(word));
    return entry;
  });
}

int32_t CTranslationEngine::PutEntry(int32_t session, int32_t member, const CWideString& word,
                                     const CDictionaryEntry& entry) {
  return StoreEntry(session, member, word, entry);
}

int32_t CTranslationEngine::StoreEntry(int32_t session, int32_t member, const CWideString& word,
                                       const CDictionaryEntry& entry) {
  return WordFormRequest(session, member, [&](CWordAnalyserAdaptor& analyser) {
    return analyser.StoreEntry(member, Narrow(word), entry);
  });
}

int32_t CTranslationEngine::StoreEntryOfReading(int32_t session, int32_t member,
                                                const CWideString& word,
                                                const CDictionaryEntry& entry) {
  return WordFormRequest(session, member, [&](CWordAnalyserAdaptor& analyser) {
    return analyser.StoreEntryOfReading(member, Narrow(word), entry);
  });
}

int32_t CTranslationEngine::DeleteHeadword(int32_t session, int32_t member,
                                           const CWideString& word) {
  return WordFormRequest(session, member, [&](CWordAnalyserAdaptor& analyser) {
    return analyser.DeleteHeadword(member, Narrow(word));
  });
}

int32_t CTranslationEngine::ReleaseEntry(int32_t session, int32_t member,
                                         const CWideString& word) {
  return ChainRequest(session, dictionary_operations::kRequestRefused,
                      [&](CDictionaryTable& chain) {
                        const int32_t answer = chain.ReleaseEntry(member, Narrow(word));
                        // The release answers its code and leaves none in the chain:
                        // the session status is where the editor looks for it.
                        if (answer != 0 && !chain.HasFailed()) chain.SetStatus(answer);
                        return answer;
                      });
}

// ---- Neighbouring headwords -----------------------------------------------------

CWideString CTranslationEngine::FindNextHeadword(int32_t session, int32_t member,
                                                 const CWideString& text) {
  return ChainRequest(session, CWideString(), [&](CDictionaryTable& chain) {
    return Widen(chain.FindNextHeadword(member, Narrow(text)));
  });
}

CWideString CTranslationEngine::FindPreviousHeadword(int32_t session, int32_t member,
                                                     const CWideString& text) {
  return ChainRequest(session, CWideString(), [&](CDictionaryTable& chain) {
    return Widen(chain.FindPreviousHeadword(member, Narrow(text)));
  });
}

CWideString CTranslationEngine::GetNextHeadword(int32_t session, const CWideString& text) {
  return ChainRequest(session, CWideString(), [&](CDictionaryTable& chain) {
    return Widen(chain.GetNextHeadword(Narrow(text)));
  });
}

CWideString CTranslationEngine::GetPreviousHeadword(int32_t session, const CWideString& text) {
  return ChainRequest(session, CWideString(), [&](CDictionaryTable& chain) {
    return Widen(chain.GetPreviousHeadword(Narrow(text)));
  });
}

// ---- Abbreviations ------------------------------------------------------------------

CRefStringArray CTranslationEngine::GetAbbreviations(int32_t session) {
  CEngineSession* const record = GetSession(session);
  if (record == nullptr) return CRefStringArray();
  CWordAnalyserServices* const analyser = PrepareSourceAnalyser(*record);
  if (analyser == nullptr) return CRefStringArray();
  CRefStringArray words =
      CWordAnalyserAdaptor(dictionary_operations::SourceRefOf(*record)).GetAbbreviations();
  TakeAnalyserStatus(*record, *analyser);
  return words;
}

CWideString CTranslationEngine::GetFirstAbbreviation(int32_t session) {
  CEngineSession* const record = GetSession(session);
  if (record == nullptr) return CWideString();
  CWordAnalyserServices* const analyser = PrepareSourceAnalyser(*record);
  if (analyser == nullptr) return CWideString();
  const CRefString word =
      CWordAnalyserAdaptor(dictionary_operations::SourceRefOf(*record)).GetFirstAbbreviation();
  TakeAnalyserStatus(*record, *analyser);
  return Widen(word);
}

CWideString CTranslationEngine::GetNextAbbreviation(int32_t session, const CWideString& text) {
  CEngineSession* const record = GetSession(session);
  if (record == nullptr) return CWideString();
  CWordAnalyserServices* const analyser = PrepareSourceAnalyser(*record);
  if (analyser == nullptr) return CWideString();
  const CRefString word = CWordAnalyserAdaptor(dictionary_operations::SourceRefOf(*record))
                              .GetNextAbbreviation(Narrow(text));
  TakeAnalyserStatus(*record, *analyser);
  return Widen(word);
}
