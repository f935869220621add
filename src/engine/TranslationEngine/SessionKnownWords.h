// The known-word test of a session (analysis/text/KnownWordTest.h): the
// source analysis's known abbreviations over the abbreviation set and the
// word analyser of the session's direction, with the engine's status rule
// added. A failed question (a direction without an analyser, a status the
// analyser set) sets the session status to 11 at once, as every request of
// the session does.
//
// The test holds a counted copy of the source analyser for its life, and
// the session record, which must outlive it (no session may be opened
// meanwhile: the records move when the table grows). Not copyable.
#pragma once

#include "analysis/analyser/KnownAbbreviations.h"
#include "analysis/text/KnownWordTest.h"
#include "base/strings/RefString.h"
#include "engine/adaptors/WordAnalyserAdaptor.h"

class CEngineSession;

class CSessionKnownWords final : public CKnownWordTest {
 public:
  explicit CSessionKnownWords(CEngineSession& session);

  bool IsKnownWord(const CRefString& word) override;

 private:
  CEngineSession* session_;
  CWordAnalyserAdaptor analyser_;
  CKnownAbbreviations test_;
};
