// The demo installation's language data, checked as the engine loads it:
// the tables load, the fixed class numbers give their verbs' forms, every
// form of the common words of each language is accepted by the language's
// hunspell dictionary, and recognising a form leads back to its headword
// (a participle through the adjective made from it). The agreement figures
// are printed per language.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "EndingRuleProposal.h"
#include "InstallationOracle.h"
#include "base/files/FileRoles.h"
#include "base/strings/LangString.h"
#include "model/grammar/FeatureSpec.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingHandles.h"
#include "model/words/WordHandle.h"
#include "morphology/EndingRules.h"
#include "morphology/Inflector.h"
#include "morphology/LanguageTableProvider.h"
#include "morphology/MorphologyRuleTable.h"
#include "morphology/MorphologyText.h"
#include "platform/File.h"
#include "support/RefStringText.h"
#include "support/ScratchDir.h"

namespace installation_data_test {

struct SLanguageData {
  int32_t language;
  const char* folder;      // under data/morphology
  const char* hunspell;    // the hunspell dictionary's name
};

std::ostream& operator<<(std::ostream& out, const SLanguageData& data) { return out << data.folder; }

const SLanguageData kLanguages[] = {
    {kLanguageEnglish, "english", "en_US"},
    {kLanguageSpanish, "spanish", "es_ES"},
    {kLanguagePortuguese, "portuguese", "pt_PT"},
    {kLanguageFrench, "french", "fr_FR"},
    {kLanguageItalian, "italian", "it_IT"},
    {kLanguageGerman, "german", "de_DE"},
};

// The surface words a generated form stands for: the English placeholders
// stand for the forms of "be", and a form of several words (more modern)
// for each of them.
std::vector<std::string> SurfaceWords(const std::string& form) {
  if (form == "@be") return {"is", "am", "are"};
  if (form == "@was") return {"was", "were"};
  std::vector<std::string> words;
  std::string word;
  for (const char c : form + " ") {
    if (c != ' ') {
      word += c;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  return words;
}

struct SForm {
  std::string text;  // UTF-8, one surface word
  const SListedWord* word;
  // A one-word form other than the headword: the word analyser looks the
  // headword itself up, and a form of several words is never one token, so
  // only these come to recognition.
  bool recognisable;
};

class CInstallationDataTest : public ::testing::TestWithParam<SLanguageData> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InitDirectories(CRefString(WB_DEMO_DIR)));
    std::string error;
    words_ = ReadWordList(std::string(WB_MORPHOLOGY_DATA_DIR) + GetParam().folder + "/words.txt",
                          error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_FALSE(words_.empty());
    for (const SListedWord& word : words_) dictionary_.AddEntry(word);
    engine_ = CInflectorRef(&provider_, &dictionary_, GetParam().language);
    ASSERT_EQ(engine_.GetStatus(), 0);
    ASSERT_NE(engine_.Get(), nullptr);
  }
  void TearDown() override {
    engine_.Release();
    ReleaseFileLayer();
  }

  // Every form of every listed word, as surface words.
  std::vector<SForm> AllForms() const {
    std::vector<SForm> forms;
    for (const SListedWord& word : words_) {
      CRefStringArray texts;
      engine_.ListForms(FromUtf8(word.headword), word.partOfSpeech, word.inflectionClass,
                        CFeatureSpecSet(), texts);
      for (uint32_t i = 0; i < texts.GetCount(); ++i) {
        const std::string text = ToUtf8(texts.GetAt(i));
        const bool oneWord = text.find(' ') == std::string::npos;
        for (const std::string& surface : SurfaceWords(text)) {
          forms.push_back({surface, &word, oneWord && surface != word.headword});
        }
      }
    }
    return forms;
  }

  // German's second persons of the two subjunctives (du gehest, ihr ginget)
  // and the short imperative of du (besuch, bezahl) that no indicative form
  // spells the same: hunspell's de_DE lacks nearly all of them, so the
  // German data test checks them against a table.
  std::set<std::string> SubjunctivesHunspellLacks() const {
    std::set<std::string> subjunctives;
    std::set<std::string> indicatives;
    if (GetParam().language != kLanguageGerman) return subjunctives;
    for (const SListedWord& word : words_) {
      if (word.partOfSpeech != kPosVerb) continue;
      const CEntryInfoHandle reading =
          MakeEntryInfoHandle(FromUtf8(word.headword), word.partOfSpeech, word.inflectionClass,
                              GetZeroFeatureVector(), CAttributeSet(), CRefString(), CRefString(),
                              CRefString());
      for (const uint8_t group : {2, 3, 4, 5, 6}) {
        for (const uint8_t form : {1, 2, 5}) {
          // Form 1 counts only in the imperative: the short form of du.
          if (form == 1 && group != 6) continue;
          CRefString text = FromUtf8(word.headword);
          CRefString prefix;
          bool ok = false;
          engine_.Get()->GenerateForm(text, reading, group, form, ok, prefix);
          if (!ok) continue;
          const bool lacking = group == 3 || group == 4 || (group == 6 && form == 1);
          (lacking ? subjunctives : indicatives).insert(ToUtf8(prefix + text));
        }
      }
    }
    for (const std::string& form : indicatives) subjunctives.erase(form);
    return subjunctives;
  }

  // The participles of a listed verb that an adjective is made from: the
  // (masculine singular) past participle, and in German the present
  // participle too, whose declined forms the inflector reads as that
  // adjective. None for other words.
  std::vector<std::string> Participles(const SListedWord& word) const {
    std::vector<std::string> participles;
    if (word.partOfSpeech != kPosVerb) return participles;
    const CEntryInfoHandle reading =
        MakeEntryInfoHandle(FromUtf8(word.headword), word.partOfSpeech, word.inflectionClass,
                            GetZeroFeatureVector(), CAttributeSet(), CRefString(), CRefString(),
                            CRefString());
    const uint8_t last = GetParam().language == kLanguageGerman ? 3 : 2;
    for (uint8_t form = 2; form <= last; ++form) {
      CRefString text = FromUtf8(word.headword);
      CRefString prefix;
      bool ok = false;
      engine_.Get()->GenerateForm(text, reading, 1, form, ok, prefix);
      if (ok) participles.push_back(ToUtf8(prefix + text));
    }
    return participles;
  }

  std::vector<SListedWord> words_;
  CTableFileProvider provider_;
  CWordListDictionary dictionary_{GetParam().language, kLanguageEnglish};
  CInflectorRef engine_;
};

TEST_P(CInstallationDataTest, EveryListedWordHasAllItsForms) {
  for (const SListedWord& word : words_) {
    CRefStringArray texts;
    engine_.ListForms(FromUtf8(word.headword), word.partOfSpeech, word.inflectionClass,
                      CFeatureSpecSet(), texts);
    EXPECT_GT(texts.GetCount(), 0u) << word.headword << " class " << int(word.inflectionClass);
  }
}

TEST_P(CInstallationDataTest, GeneratedFormsAreAcceptedByHunspell) {
  std::set<std::string> surfaces;
  for (const SForm& form : AllForms()) surfaces.insert(form.text);
  for (const std::string& form : SubjunctivesHunspellLacks()) surfaces.erase(form);
  CScratchDir scratch;
  std::set<std::string> rejected;
  ASSERT_TRUE(RejectedByHunspell(GetParam().hunspell, surfaces, scratch.FilePathText("forms"),
                                 rejected))
      << "the hunspell command or its " << GetParam().hunspell << " dictionary is missing";
  const double agreement = 1.0 - double(rejected.size()) / double(surfaces.size());
  std::cout << GetParam().folder << ": " << surfaces.size() - rejected.size() << " of "
            << surfaces.size() << " forms accepted by hunspell " << GetParam().hunspell << " ("
            << agreement * 100.0 << "%)\n";
  for (const std::string& form : rejected) std::cout << "  not accepted: " << form << "\n";
  EXPECT_GE(agreement, 0.99);
}

TEST_P(CInstallationDataTest, RecognisedFormsLeadBackToTheirHeadword) {
  uint32_t total = 0;
  std::vector<std::string> missed;
  for (const SForm& form : AllForms()) {
    if (!form.recognisable) continue;
    ++total;
    CLangString surface(FoldUpper(FromUtf8(form.text), GetParam().language), GetParam().language);
    CResolvedWordHandle result;
    bool found = false;
    const std::vector<std::string> participles = Participles(*form.word);
    if (engine_.Get()->RecogniseWord(surface, result)) {
      for (uint8_t i = 0; i < result.GetReadingCount(); ++i) {
        const std::string entry = ToUtf8(result.GetReadingEntryText(i));
        const bool derivedAdjective =
            result.GetReadingCategory(i, false) == kPosAdjective &&
            std::find(participles.begin(), participles.end(), entry) != participles.end();
        found = found || (result.GetReadingState(i) == 0 &&
                          (entry == form.word->headword || derivedAdjective));
      }
    }
    if (!found) missed.push_back(form.text + " (" + form.word->headword + ")");
  }
  const double agreement = 1.0 - double(missed.size()) / double(total);
  std::cout << GetParam().folder << ": " << total - missed.size() << " of " << total
            << " forms recognised as their headword (" << agreement * 100.0 << "%)\n";
  for (const std::string& form : missed) std::cout << "  not recognised: " << form << "\n";
  EXPECT_GE(agreement, 0.99);
}

TEST_P(CInstallationDataTest, TheMorphologyRecordsLoad) {
  CMorphologyRuleTableRef table(&provider_, GetParam().language);
  ASSERT_EQ(table.GetStatus(), 0);
  ASSERT_NE(table.Get(), nullptr);
  EXPECT_FALSE(table.Get()->FindRecord(1, 1).IsEmpty());
  EXPECT_EQ(provider_.GetStatus(), 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, CInstallationDataTest, ::testing::ValuesIn(kLanguages));

// The classes whose numbers the verb-group building relies on.
struct SFixedForm {
  int32_t language;
  const char* word;
  uint8_t partOfSpeech;
  uint8_t inflectionClass;
  uint8_t group;
  uint8_t form;
  const char* expected;  // UTF-8
  bool exists = true;    // false: a class without rows, whose forms do not exist
};

std::ostream& operator<<(std::ostream& out, const SFixedForm& c) {
  return out << c.word << " class " << int(c.inflectionClass) << " form " << int(c.group) << "."
             << int(c.form);
}

class CFixedClassTest : public ::testing::TestWithParam<SFixedForm> {
 protected:
  void SetUp() override { ASSERT_TRUE(InitDirectories(CRefString(WB_DEMO_DIR))); }
  void TearDown() override { ReleaseFileLayer(); }
  CTableFileProvider provider_;
};

TEST_P(CFixedClassTest, GivesTheFormTheModuleExpects) {
  const SFixedForm& c = GetParam();
  CInflectorRef engine(&provider_, nullptr, c.language);
  ASSERT_EQ(engine.GetStatus(), 0);
  const CEntryInfoHandle reading =
      MakeEntryInfoHandle(FromUtf8(c.word), c.partOfSpeech, c.inflectionClass,
                          GetZeroFeatureVector(), CAttributeSet(), CRefString(), CRefString(),
                          CRefString());
  CRefString form = FromUtf8(c.word);
  CRefString prefix;
  bool ok = false;
  engine.Get()->GenerateForm(form, reading, c.group, c.form, ok, prefix);
  EXPECT_EQ(ok, c.exists);
  EXPECT_EQ(ToUtf8(prefix + form), c.expected);
}

const SFixedForm kFixedForms[] = {
    {kLanguageEnglish, "be", 3, 32, 1, 4, "been"},
    {kLanguageEnglish, "be", 3, 32, 1, 2, "@be"},
    {kLanguageEnglish, "be", 3, 32, 1, 3, "@was"},
    {kLanguageEnglish, "have", 3, 43, 1, 2, "has"},
    {kLanguageEnglish, "do", 3, 17, 1, 3, "did"},
    {kLanguageEnglish, "go", 3, 41, 1, 3, "went"},
    {kLanguageEnglish, "want", 3, 1, 1, 3, "wanted"},
    {kLanguageEnglish, "might", 3, 30, 1, 3, "might"},
    {kLanguageEnglish, "could", 3, 156, 1, 2, "could"},
    {kLanguageEnglish, "used to", 3, 15, 1, 3, "used to"},
    // Irregular pasts whose other spelling hunspell would accept as well.
    {kLanguageEnglish, "read", 3, 92, 1, 3, "read"},
    {kLanguageEnglish, "beat", 3, 96, 1, 4, "beaten"},
    {kLanguageEnglish, "bear", 3, 99, 1, 4, "borne"},
    // A number between the defined classes is an empty class: no form, the
    // word left as it is.
    {kLanguageEnglish, "walk", 3, 16, 1, 3, "walk", false},
    // Spanish: the auxiliaries and modals of the verb groups, and the
    // gerund, participle and subjunctive the groups ask for.
    {kLanguageSpanish, "ser", 3, 62, 2, 1, "soy"},
    {kLanguageSpanish, "ser", 3, 62, 8, 6, "fueran"},
    {kLanguageSpanish, "haber", 3, 53, 2, 3, "ha"},
    {kLanguageSpanish, "haber", 3, 53, 7, 4, "hayamos"},
    {kLanguageSpanish, "estar", 3, 49, 2, 2, "estás"},
    {kLanguageSpanish, "estar", 3, 49, 1, 2, "estado"},
    {kLanguageSpanish, "deber", 3, 2, 6, 1, "debería"},
    {kLanguageSpanish, "poder", 3, 57, 2, 6, "pueden"},
    {kLanguageSpanish, "poder", 3, 57, 1, 1, "pudiendo"},
    {kLanguageSpanish, "hacer", 3, 55, 3, 3, "hizo"},
    {kLanguageSpanish, "hacer", 3, 55, 1, 3, "hecha"},
    {kLanguageSpanish, "ir", 3, 64, 2, 1, "voy"},
    {kLanguageSpanish, "ir", 3, 64, 9, 2, "ve"},
    {kLanguageSpanish, "hablar", 3, 1, 9, 1, "hables"},
    {kLanguageSpanish, "hablar", 3, 1, 10, 4, "hablásemos"},
    // Stem and spelling changes, which the hunspell check cannot tell from
    // another real word.
    {kLanguageSpanish, "pensar", 3, 7, 2, 1, "pienso"},
    {kLanguageSpanish, "entender", 3, 8, 2, 6, "entienden"},
    {kLanguageSpanish, "preferir", 3, 9, 3, 3, "prefirió"},
    {kLanguageSpanish, "dormir", 3, 12, 1, 1, "durmiendo"},
    {kLanguageSpanish, "pedir", 3, 13, 7, 4, "pidamos"},
    {kLanguageSpanish, "seguir", 3, 22, 2, 1, "sigo"},
    {kLanguageSpanish, "empezar", 3, 20, 7, 1, "empiece"},
    {kLanguageSpanish, "jugar", 3, 21, 7, 3, "juegue"},
    {kLanguageSpanish, "buscar", 3, 4, 3, 1, "busqué"},
    {kLanguageSpanish, "conocer", 3, 14, 2, 1, "conozco"},
    {kLanguageSpanish, "construir", 3, 16, 3, 3, "construyó"},
    {kLanguageSpanish, "volver", 3, 23, 1, 2, "vuelto"},
    {kLanguageSpanish, "decir", 3, 37, 3, 6, "dijeron"},
    {kLanguageSpanish, "mantener", 3, 41, 9, 2, "mantén"},
    {kLanguageSpanish, "enviar", 3, 43, 2, 1, "envío"},
    {kLanguageSpanish, "negar", 3, 44, 7, 1, "niegue"},
    {kLanguageSpanish, "elegir", 3, 47, 2, 1, "elijo"},
    {kLanguageSpanish, "convenir", 3, 48, 9, 2, "convén"},
    {kLanguageSpanish, "oír", 3, 65, 3, 3, "oyó"},
    {kLanguageSpanish, "reír", 3, 66, 2, 6, "ríen"},
    {kLanguageSpanish, "caber", 3, 67, 2, 1, "quepo"},
    {kLanguageSpanish, "valer", 3, 68, 5, 1, "valdré"},
    {kLanguageSpanish, "andar", 3, 50, 2, 1, "andar", false},
    // French: the auxiliaries and modals of the verb groups, the participle
    // that agrees after "être" and the imperative forms.
    {kLanguageFrench, "être", 3, 6, 2, 1, "suis"},
    {kLanguageFrench, "être", 3, 6, 1, 5, "été"},
    {kLanguageFrench, "être", 3, 6, 7, 4, "soyons"},
    {kLanguageFrench, "avoir", 3, 5, 2, 6, "ont"},
    {kLanguageFrench, "avoir", 3, 5, 6, 4, "aurions"},
    {kLanguageFrench, "devoir", 3, 42, 1, 3, "due"},
    {kLanguageFrench, "pouvoir", 3, 43, 2, 1, "peux"},
    {kLanguageFrench, "vouloir", 3, 48, 8, 3, "voulût"},
    {kLanguageFrench, "faire", 3, 62, 2, 5, "faites"},
    {kLanguageFrench, "aller", 3, 35, 9, 2, "va"},
    {kLanguageFrench, "venir", 3, 26, 3, 6, "vinrent"},
    {kLanguageFrench, "parler", 3, 1, 9, 3, "parle"},
    {kLanguageFrench, "parler", 3, 1, 10, 4, "parlant"},
    {kLanguageFrench, "parler", 3, 41, 2, 1, "parler", false},
    // Italian: the auxiliaries and modals of the verb groups (some forms
    // mended where verbiste's templates are wrong), the gerund of the
    // progressive and the infinitive of the negative imperative.
    {kLanguageItalian, "essere", 3, 70, 2, 1, "sono"},
    {kLanguageItalian, "essere", 3, 70, 3, 3, "fu"},
    {kLanguageItalian, "essere", 3, 70, 8, 6, "fossero"},
    {kLanguageItalian, "essere", 3, 70, 9, 6, "siano"},
    {kLanguageItalian, "essere", 3, 70, 1, 5, "state"},
    {kLanguageItalian, "avere", 3, 18, 2, 1, "ho"},
    {kLanguageItalian, "avere", 3, 18, 3, 6, "ebbero"},
    {kLanguageItalian, "avere", 3, 18, 1, 2, "avuto"},
    {kLanguageItalian, "dovere", 3, 60, 6, 1, "dovrei"},
    {kLanguageItalian, "dovere", 3, 60, 2, 6, "devono"},
    {kLanguageItalian, "potere", 3, 119, 2, 3, "può"},
    {kLanguageItalian, "potere", 3, 119, 3, 4, "potemmo"},
    {kLanguageItalian, "potere", 3, 119, 8, 5, "poteste"},
    {kLanguageItalian, "fare", 3, 73, 2, 1, "faccio"},
    {kLanguageItalian, "fare", 3, 73, 1, 2, "fatto"},
    {kLanguageItalian, "volere", 3, 188, 2, 1, "voglio"},
    {kLanguageItalian, "volere", 3, 188, 3, 4, "volemmo"},
    {kLanguageItalian, "volere", 3, 188, 5, 1, "vorrò"},
    {kLanguageItalian, "stare", 3, 163, 1, 1, "stando"},
    {kLanguageItalian, "stare", 3, 163, 2, 2, "stai"},
    {kLanguageItalian, "parlare", 3, 1, 1, 1, "parlando"},
    {kLanguageItalian, "parlare", 3, 1, 9, 1, "parlare"},
    {kLanguageItalian, "parlare", 3, 1, 9, 2, "parla"},
    {kLanguageItalian, "parlare", 3, 44, 2, 1, "parlare", false},
    // Portuguese: the auxiliaries and modals of the verb groups, the tenses
    // only Portuguese has, and the forms the groups ask for.
    {kLanguagePortuguese, "ser", 3, 36, 2, 1, "sou"},
    {kLanguagePortuguese, "ser", 3, 36, 8, 6, "fossem"},
    {kLanguagePortuguese, "ser", 3, 36, 11, 1, "for"},
    {kLanguagePortuguese, "ter", 3, 37, 2, 6, "têm"},
    {kLanguagePortuguese, "ter", 3, 37, 1, 2, "tido"},
    {kLanguagePortuguese, "haver", 3, 53, 2, 3, "há"},
    {kLanguagePortuguese, "haver", 3, 53, 4, 1, "havia"},
    {kLanguagePortuguese, "estar", 3, 14, 2, 2, "estás"},
    {kLanguagePortuguese, "estar", 3, 14, 1, 1, "estando"},
    {kLanguagePortuguese, "dever", 3, 2, 6, 1, "deveria"},
    {kLanguagePortuguese, "poder", 3, 42, 2, 1, "posso"},
    {kLanguagePortuguese, "poder", 3, 42, 3, 3, "pôde"},
    {kLanguagePortuguese, "fazer", 3, 33, 3, 3, "fez"},
    {kLanguagePortuguese, "fazer", 3, 33, 1, 3, "feita"},
    {kLanguagePortuguese, "ir", 3, 65, 2, 1, "vou"},
    {kLanguagePortuguese, "ir", 3, 65, 9, 2, "vai"},
    {kLanguagePortuguese, "falar", 3, 1, 9, 1, "fales"},
    {kLanguagePortuguese, "falar", 3, 1, 10, 4, "faláramos"},
    {kLanguagePortuguese, "falar", 3, 1, 12, 6, "falarem"},
    {kLanguagePortuguese, "falar", 3, 1, 1, 6, "falar"},
    // Stem and spelling changes, which the hunspell check cannot tell from
    // another real word.
    {kLanguagePortuguese, "sentir", 3, 50, 2, 1, "sinto"},
    {kLanguagePortuguese, "preferir", 3, 11, 7, 4, "prefiramos"},
    {kLanguagePortuguese, "dormir", 3, 13, 2, 1, "durmo"},
    {kLanguagePortuguese, "subir", 3, 15, 2, 2, "sobes"},
    {kLanguagePortuguese, "pedir", 3, 17, 2, 1, "peço"},
    {kLanguagePortuguese, "seguir", 3, 12, 7, 1, "siga"},
    {kLanguagePortuguese, "ficar", 3, 4, 3, 1, "fiquei"},
    {kLanguagePortuguese, "conhecer", 3, 7, 2, 1, "conheço"},
    {kLanguagePortuguese, "construir", 3, 25, 2, 3, "constrói"},
    {kLanguagePortuguese, "produzir", 3, 26, 2, 3, "produz"},
    {kLanguagePortuguese, "pôr", 3, 41, 12, 2, "pores"},
    {kLanguagePortuguese, "propor", 3, 43, 3, 3, "propôs"},
    {kLanguagePortuguese, "manter", 3, 38, 9, 2, "mantém"},
    {kLanguagePortuguese, "dizer", 3, 34, 11, 1, "disser"},
    // Group 13 has no forms; a number between the classes is empty.
    {kLanguagePortuguese, "falar", 3, 1, 13, 1, "", false},
    {kLanguagePortuguese, "andar", 3, 60, 2, 1, "andar", false},
    // German: the auxiliaries and modals of the verb groups, in the groups
    // the conjugation asks for (2 present, 4 past subjunctive, 5 preterite).
    {kLanguageGerman, "sein", 3, 139, 2, 3, "ist"},
    {kLanguageGerman, "sein", 3, 139, 4, 1, "wäre"},
    {kLanguageGerman, "sein", 3, 139, 1, 2, "gewesen"},
    {kLanguageGerman, "haben", 3, 89, 2, 2, "hast"},
    {kLanguageGerman, "haben", 3, 89, 4, 3, "hätte"},
    {kLanguageGerman, "werden", 3, 159, 2, 3, "wird"},
    {kLanguageGerman, "werden", 3, 159, 4, 6, "würden"},
    {kLanguageGerman, "werden", 3, 159, 1, 2, "geworden"},
    {kLanguageGerman, "sollen", 3, 145, 2, 1, "soll"},
    {kLanguageGerman, "mögen", 3, 114, 4, 1, "möchte"},
    {kLanguageGerman, "dürfen", 3, 69, 2, 2, "darfst"},
    {kLanguageGerman, "können", 3, 100, 5, 3, "konnte"},
    {kLanguageGerman, "müssen", 3, 115, 2, 1, "muss"},
    {kLanguageGerman, "wollen", 3, 162, 2, 3, "will"},
    {kLanguageGerman, "kaufen", 3, 1, 3, 2, "kaufest"},
    {kLanguageGerman, "kommen", 3, 100, 6, 2, "", false},
    {kLanguageGerman, "kommen", 3, 88, 2, 1, "kommen", false},
};

INSTANTIATE_TEST_SUITE_P(Installation, CFixedClassTest, ::testing::ValuesIn(kFixedForms));

// The ending rules propose the class a new word is to get.
TEST_P(CEndingRuleProposalTest, ProposesTheClassOfTheWordsEnding) {
  const SProposal& c = GetParam();
  CInflectorRef engine(&provider_, nullptr, c.language);
  ASSERT_EQ(engine.GetStatus(), 0);
  CInflectorBinding binding;
  binding.Assign(engine);
  EXPECT_EQ(binding.MatchEndingRules(FromUtf8(c.word), c.partOfSpeech, CAttributeSet()),
            c.expected);
}

const SProposal kProposals[] = {
    {kLanguageEnglish, "city", 1, 3},       {kLanguageEnglish, "church", 1, 2},
    {kLanguageEnglish, "fireman", 1, 7},    {kLanguageEnglish, "table", 1, kNoRuleClass},
    {kLanguageEnglish, "stop", 3, 3},       {kLanguageEnglish, "like", 3, 2},
    {kLanguageEnglish, "watch", 3, 5},      {kLanguageEnglish, "study", 3, 4},
    {kLanguageEnglish, "agree", 3, 8},      {kLanguageEnglish, "happy", 4, 4},
    {kLanguageEnglish, "big", 4, 3},        {kLanguageEnglish, "beautiful", 4, 5},
    {kLanguageSpanish, "casa", 1, 1},       {kLanguageSpanish, "ciudad", 1, 2},
    {kLanguageSpanish, "luz", 1, 3},        {kLanguageSpanish, "canción", 1, 5},
    {kLanguageSpanish, "tocar", 3, 4},      {kLanguageSpanish, "traducir", 3, 15},
    {kLanguageSpanish, "merecer", 3, 14},   {kLanguageSpanish, "beber", 3, 2},
    {kLanguageSpanish, "incluir", 3, 16},   {kLanguageSpanish, "rico", 4, 1},
    {kLanguageSpanish, "útil", 4, 3},       {kLanguageSpanish, "inglés", 4, 6},
};

INSTANTIATE_TEST_SUITE_P(Installation, CEndingRuleProposalTest, ::testing::ValuesIn(kProposals));

}  // namespace installation_data_test
