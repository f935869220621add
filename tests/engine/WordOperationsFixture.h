// The fixture of the word-analysis, word-class and language-definition
// tests: an engine of its own started on a small installation made in the
// test (English-Spanish and English-German unless told otherwise), sessions
// opened in a chosen direction, and the means to give a session analysers
// of the test's own (fakes of tests/engine/FakeAnalyser.h) in place of the
// direction's.
//
// Also: the installation's language-definition sources turned into the
// engine's form (Windows-1252, CR LF lines), and a text table with a
// German column beside the installation's English one, so that tests can
// see names follow the session's UI language.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/files/FileRoles.h"
#include "base/files/TextTableFile.h"
#include "base/files/TextTableWriter.h"
#include "engine/configuration/EngineCommandLine.h"
#include "engine/TranslationEngine.h"
#include "engine/TranslationEngine/EngineInternals.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "support/InstalledEngineTest.h"
#include "support/RefStringText.h"
#include "support/ScratchDir.h"

namespace word_operations {

inline constexpr int32_t kEnglish = 9;
inline constexpr int32_t kSpanish = 10;
inline constexpr int32_t kGerman = 7;
inline constexpr int32_t kFrench = 12;

inline std::string W(const CWideString& text) { return Text(CRefString::FromWide(text)); }
inline CWideString Wide(const char* text) { return CWideString::FromText(text); }

inline std::string ReadSource(const std::string& relative) {
  std::ifstream in(std::filesystem::path(WB_DATA_DIR) / relative, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// UTF-8 text with any line ends in the engine's form: Windows-1252 with
// CR LF, as the build's text writer makes it.
inline std::string EngineText(const std::string& utf8) {
  std::string out;
  std::istringstream lines(utf8);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out += Utf8ToWin1252(line) + "\r\n";
  }
  return out;
}

// The installation's definition file of a language ("english", "English").
inline std::string DefinitionFile(const std::string& folder, const std::string& file) {
  return EngineText(ReadSource("morphology/" + folder + "/" + file + ".idf"));
}

// VXWIN.MNU from the installation's texts with these lines added (the text
// table source's "<column> <row> <text>" lines); empty when it fails.
inline std::string TextTableWith(const std::string& extraLines) {
  CTextTableWriter writer;
  uint32_t badLine = 0;
  if (ParseTextTableSource(ReadSource("texts.txt") + extraLines, writer, badLine) != kTextTableOk) {
    return std::string();
  }
  CScratchDir scratch;
  const CRefString name(FromNativePath(scratch.FilePathText("VXWIN.MNU")).c_str());
  std::string bytes;
  if (writer.Write(kRoleAsGiven, name) != kTextTableOk) return std::string();
  if (!scratch.ReadFile("VXWIN.MNU", bytes)) return std::string();
  return bytes;
}

class CWordOperationsFixture : public CInstalledEngineTest {
 protected:
  // A new session in the direction (LANGIDs), or -1 when there is none.
  int32_t OpenIn(int32_t source, int32_t target) {
    const int32_t direction = engine_->FindDirection(source, target);
    EXPECT_GE(direction, 0) << source << "->" << target;
    const int32_t session = engine_->OpenSession();
    EXPECT_GE(session, 0);
    if (direction < 0 || session < 0) return -1;
    engine_->SetSessionDirection(session, direction);
    EXPECT_EQ(engine_->TakeSessionStatus(session), 0);
    return session;
  }

  // A session of an engine that was never started, whose direction holds
  // the given analyser references (not owned; they outlive the session).
  int32_t OpenWith(CWordAnalyserRef* source, CWordAnalyserRef* target) {
    if (!engine_) engine_ = std::make_unique<CTranslationEngine>();
    const int32_t session = engine_->OpenSession();
    EXPECT_GE(session, 0);
    if (session < 0) return -1;
    CEngineInternals::GetSession(*engine_, session)->direction =
        CDirectionSettings(source, target, nullptr, nullptr, nullptr, COptionSetRef());
    return session;
  }
};

}  // namespace word_operations
