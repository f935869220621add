// The first translation of everyday words in every direction of the demo
// installation, read through the direction's main dictionary and its parts
// as the engine chains them. The table gives 25 common words in each of the
// six languages with the translations a bilingual reader would give first
// (a few words have two such: "big" is "large" as well); every direction
// must give 95 % of them first. It checks the imported FreeDict data and
// its ranking, so it is skipped in a build that did not import FreeDict:
// the core dictionaries alone hold few of these words.
#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "DictionaryParts.h"
#include "ImportText.h"
#include "base/files/FileRoles.h"
#include "base/strings/RefString.h"
#include "model/grammar/LanguageTable.h"
#include "model/reading/ReadingHandles.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "storage/records/DictRecordStore.h"
#include "storage/dictionaries/DictionaryChain.h"
#include "storage/dictionaries/FlatDictTable.h"
#include "support/RefStringText.h"

namespace everyday_words_test {

// The languages in the order of the table's columns.
constexpr int32_t kLanguages[] = {kLanguageEnglish, kLanguageSpanish,    kLanguageGerman,
                                  kLanguageFrench,  kLanguageItalian,    kLanguagePortuguese};

// One word in the six languages: its headword first, then the other
// translations a reader accepts as the first one, separated by '|'.
struct SConcept {
  const char* words[6];  // English, Spanish, German, French, Italian, Portuguese
};

constexpr SConcept kConcepts[] = {
    {{"house|home", "casa", "Haus", "maison", "casa", "casa"}},
    {{"water", "agua", "Wasser", "eau", "acqua", "água"}},
    {{"day", "día", "Tag", "jour|journée", "giorno|giornata", "dia"}},
    {{"night", "noche", "Nacht", "nuit", "notte", "noite"}},
    {{"woman", "mujer", "Frau", "femme", "donna", "mulher"}},
    {{"man", "hombre", "Mann", "homme", "uomo", "homem"}},
    {{"child|kid", "niño", "Kind", "enfant", "bambino", "criança|menino"}},
    {{"dog", "perro", "Hund", "chien", "cane", "cão|cachorro"}},
    {{"cat", "gato", "Katze", "chat", "gatto", "gato"}},
    {{"book", "libro", "Buch", "livre", "libro", "livro"}},
    {{"hand", "mano", "Hand", "main", "mano", "mão"}},
    {{"city|town", "ciudad", "Stadt", "ville|cité", "città", "cidade"}},
    {{"sun", "sol", "Sonne", "soleil", "sole", "sol"}},
    {{"tree", "árbol", "Baum", "arbre", "albero", "árvore"}},
    {{"bread", "pan", "Brot", "pain", "pane", "pão"}},
    {{"eat", "comer", "essen", "manger", "mangiare", "comer"}},
    {{"drink", "beber", "trinken", "boire", "bere", "beber"}},
    {{"see", "ver", "sehen", "voir", "vedere", "ver"}},
    {{"come", "venir", "kommen", "venir", "venire", "vir"}},
    {{"good", "bueno|buen", "gut", "bon", "buono", "bom"}},
    {{"old", "viejo|antiguo", "alt", "vieux|ancien", "vecchio|antico", "velho|antigo"}},
    {{"new", "nuevo", "neu", "nouveau|neuf", "nuovo", "novo"}},
    {{"big|large", "grande", "groß", "grand|gros", "grande", "grande"}},
    {{"small|little", "pequeño|chico", "klein", "petit", "piccolo", "pequeno"}},
    {{"red", "rojo", "rot", "rouge", "rosso", "vermelho|encarnado"}},
};

std::vector<std::string> Split(const char* text) {
  std::vector<std::string> parts;
  std::string part;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == '|') {
      parts.push_back(part);
      part.clear();
    } else {
      part += *c;
    }
  }
  parts.push_back(part);
  return parts;
}

std::string Lower(const std::string& utf8) {
  std::string text;
  if (!ConvertToWindows1252(utf8, text)) return utf8;
  return LowerWindows1252(text);
}

// The main dictionary of a direction and its parts, chained in order.
bool OpenDirection(int32_t source, int32_t target, CDictionaryChain& chain) {
  const std::string base = std::string(WB_DEMO_DIR) + GetLanguageLetter(source) +
                           GetLanguageLetter(target) + "GEN";
  for (uint32_t part = 0; part < kMaxDictionaryParts; ++part) {
    const std::string name = DictionaryPartPath(base, part);
    if (!PlatformFileExists(name + ".IDD")) return part > 0;
    std::unique_ptr<CDictionaryTable> table = std::make_unique<CDict700Table>(
        source, target, CRefString(FromNativePath(name).c_str()));
    if (table->TakeStatus() != 0 || !chain.AddMember(table, CRefString(name.c_str()), 0)) {
      return false;
    }
  }
  return true;
}

// The first translation of the headword (as written) in the chain; empty
// when the chain has none.
std::string FirstTranslation(CDictionaryChain& chain, int32_t source, int32_t target,
                             const std::string& headwordUtf8) {
  std::string headword;
  if (!ConvertToWindows1252(headwordUtf8, headword)) return std::string();
  const CRefString key = MakeDictionaryKey(
      CRefString::FromBytes(headword.data(), static_cast<uint32_t>(headword.size())), source);
  CEntryWordHandle entry = NewEntryWord(source, target);
  if (!chain.FindEntry(key, entry)) return std::string();
  for (uint8_t r = 0; r < entry.GetReadingCount(); ++r) {
    if (Text(entry.GetReadingEntryText(r)) == headword) {
      return Win1252ToUtf8(Text(entry.GetReadingString(r)));
    }
  }
  return std::string();
}

class CEverydayWordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!WB_FREEDICT_IMPORTED) {
      GTEST_SKIP() << "the FreeDict import did not run in this build (WB_IMPORT_FREEDICT=OFF): "
                      "the demo's main dictionaries hold the core dictionaries alone";
    }
    ASSERT_TRUE(InitDirectories(CRefString(WB_DEMO_DIR)));
  }
  void TearDown() override { ReleaseFileLayer(); }
};

TEST_F(CEverydayWordsTest, EveryDirectionGivesTheUsualFirstTranslation) {
  for (size_t s = 0; s < 6; ++s) {
    for (size_t t = 0; t < 6; ++t) {
      if (s == t) continue;
      const int32_t source = kLanguages[s];
      const int32_t target = kLanguages[t];
      CDictionaryChain chain(source, target);
      ASSERT_TRUE(OpenDirection(source, target, chain));
      uint32_t right = 0;
      std::string misses;
      for (const SConcept& word : kConcepts) {
        const std::string headword = Split(word.words[s]).front();
        const std::string first = FirstTranslation(chain, source, target, headword);
        bool accepted = false;
        for (const std::string& expected : Split(word.words[t])) {
          accepted = accepted || Lower(first) == Lower(expected);
        }
        if (accepted) {
          ++right;
        } else {
          misses += "  " + headword + " -> " + (first.empty() ? "(none)" : first) + " (expected " +
                    word.words[t] + ")\n";
        }
      }
      const uint32_t total = std::size(kConcepts);
      std::cout << GetLanguageLetter(source) << GetLanguageLetter(target) << ": " << right
                << " of " << total << " first translations as a reader gives them\n"
                << misses;
      // At most one word in twenty may get a translation a reader would
      // not give first.
      EXPECT_GE(right * 20, total * 19) << GetLanguageLetter(source) << GetLanguageLetter(target)
                                        << ":\n"
                                        << misses;
    }
  }
}

}  // namespace everyday_words_test
