// The look-up of multi-word headwords over a sentence's following words:
// the longest headword that ends where a word ends, never one word alone,
// and the record it files for the rules' lexical stage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnalysisFixtures.h"
#include "analysis/analyser/WordAnalyser.h"
#include "model/elements/AttributeRecords.h"

namespace phrase_look_up_test {

const std::vector<std::string> kSpanish = {
    "por\tPrep\tby",
    "favor\tNoun\tfavour",
    "favorito\tAdj.\tfavourite",
    "por favor\tAdv.\tplease",
    "de\tPrep\tof",
    "vez\tNoun\ttime",
    "en\tPrep\tin",
    "cuando\tConj\twhen",
    "de vez\tAdv.\tonce",
    "de vez en cuando\tAdv.\tfrom time to time",
    "hace frío\tVerb\tbe* cold",
    "hacer\tVerb\tdo",
    "casa\tNoun\thouse",
    "la\tArt.\tthe\t+Definite",
    "un\tArt.\ta\t+Indefinite",
    "mi\tPAdj\tmy",
    "es\tVerb\tis",
    "poco\tAdv.\tlittle",
    "la casa\tNoun\thome",
    "mi casa\tNoun\tmy place",
    "un poco\tAdv.\ta little",
    "en la\tPrep\tat the",
    "no es\tAdv.\tisn't",
    "no\tAdv.\tnot",
};

struct SPhraseCase {
  std::vector<const char*> words;  // UTF-8, as the sentence writes them
  uint32_t taken;
  const char* expression;  // the record's words; empty when none is filed
  const char* translation;
};

CRefStringArray Words(const std::vector<const char*>& words) {
  CRefStringArray array;
  for (const char* word : words) EXPECT_TRUE(array.Add(Cp(word)));
  return array;
}

std::string Expression(CAttributeRecord record) {
  std::string text;
  while (record.NextToken()) text += (text.empty() ? "" : " ") + Utf8(record.GetToken());
  return text;
}

class PhraseLookUpTest : public CAnalysisTest {};

TEST_F(PhraseLookUpTest, LongestHeadwordEndingAtAWordEndIsFiled) {
  const SPhraseCase cases[] = {
      {{"por", "favor", "ven"}, 2, "por favor", "por favor=please/5"},
      {{"Por", "favor"}, 2, "Por favor", "por favor=please/5"},
      // The longest of two headwords that both begin the words.
      {{"de", "vez", "en", "cuando", "voy"}, 4, "de vez en cuando",
       "de vez en cuando=from time to time/5"},
      {{"de", "vez", "en", "casa"}, 2, "de vez", "de vez=once/5"},
      // The longer headword ends inside the fourth word: the shorter one
      // still counts.
      {{"de", "vez", "en", "cuandoquiera"}, 2, "de vez", "de vez=once/5"},
      // An indefinite article may begin an expression.
      {{"un", "poco", "mejor"}, 2, "un poco", "un poco=a little/5"},
      // A headword that ends inside a word, words in the wrong order, a
      // word alone.
      {{"por", "favorito"}, 0, "", ""},
      {{"favor", "por"}, 0, "", ""},
      {{"por"}, 0, "", ""},
      {{"casa", "de", "vez"}, 0, "", ""},
      // Cut across by the grammar: a definite article or a possessive at
      // the start, a determiner at the end (it opens the next noun
      // phrase), a verb form in an expression that is no verb, and a verb
      // unit, which would hide its verb from the rules.
      {{"la", "casa"}, 0, "", ""},
      {{"mi", "casa"}, 0, "", ""},
      {{"en", "la", "casa"}, 0, "", ""},
      {{"no", "es", "casa"}, 0, "", ""},
      // Outside German a capital says nothing of the part of speech.
      {{"no", "Es", "casa"}, 0, "", ""},
      {{"hace", "frío", "hoy"}, 0, "", ""},
  };
  AddDictionary(kLanguageSpanish, kLanguageEnglish, kSpanish);
  CSourceWordAnalyser& analyser = MakeAnalyser();
  for (const SPhraseCase& c : cases) {
    SCOPED_TRACE(c.words.front());
    CAttributeRecordListRef records;
    EXPECT_EQ(analyser.AnalysePhrase(Words(c.words), 0, &records), c.taken);
    EXPECT_EQ(analyser.GetStatus(), 0);
    if (c.taken == 0) {
      EXPECT_TRUE(records.GetArray() == nullptr || records.GetArray()->GetCount() == 0);
      continue;
    }
    ASSERT_NE(records.GetArray(), nullptr);
    ASSERT_EQ(records.GetArray()->GetCount(), 1u);
    const CAttributeRecord& record = GetAttributeRecord(records, 0);
    EXPECT_EQ(record.GetHeadCount(), c.taken);
    EXPECT_EQ(Expression(record), c.expression);
    EXPECT_EQ(DescribeWord(record.GetAlternatives(), SWordDescription()), c.translation);
  }
}

// Words the record syntax would read otherwise (a quotation mark, a comma)
// never join an expression.
TEST_F(PhraseLookUpTest, WordsTheRecordCannotSpellEndTheSearch) {
  AddDictionary(kLanguageSpanish, kLanguageEnglish, kSpanish);
  CSourceWordAnalyser& analyser = MakeAnalyser();
  CAttributeRecordListRef records;
  EXPECT_EQ(analyser.AnalysePhrase(Words({"por", "fa\"vor"}), 0, &records), 0u);
  EXPECT_EQ(analyser.AnalysePhrase(Words({"por", "favor,"}), 0, &records), 0u);
  EXPECT_EQ(analyser.AnalysePhrase(Words({"por", "favor"}), 0, nullptr), 2u);
  EXPECT_EQ(records.GetArray(), nullptr);
}

// The words' keys are folded one by one and joined: a word folded into
// more letters ("ß", "ü") keeps the later words in their place, and a
// headword of any member of the chain is found, whichever member holds the
// words alone.
TEST_F(PhraseLookUpTest, FoldedWordsFindTheHeadwordOfAnyMember) {
  AddDictionary(kLanguageGerman, kLanguageEnglish,
                {"grüß gott\tAdv.\thello", "gott\tNoun\tgod", "heute\tAdv.\ttoday"});
  AddDictionary(kLanguageGerman, kLanguageEnglish,
                {"ab und zu\tAdv.\tnow and then", "zu\tPrep\tto"}, false, "second");
  CSourceWordAnalyser& analyser = MakeAnalyser();
  const struct {
    std::vector<const char*> words;
    uint32_t taken;
  } cases[] = {
      {{"Grüß", "Gott", "heute"}, 2},
      {{"GRUESS", "gott"}, 2},
      {{"ab", "und", "zu", "gehen"}, 3},
      {{"Grüß", "Götter"}, 0},
      {{"ab", "und", "zuletzt"}, 0},
      // The same words again, now in other runs.
      {{"heute", "ab", "und", "zu"}, 0},
      {{"und", "zu"}, 0},
      {{"Grüß", "Gott"}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words.front());
    CAttributeRecordListRef records;
    EXPECT_EQ(analyser.AnalysePhrase(Words(c.words), 0, &records), c.taken);
    EXPECT_EQ(analyser.GetStatus(), 0);
  }
}

// German writes nouns, and no verb form, with a capital: inside a German
// expression a capitalised word that also spells a verb form is the noun
// ("nach Hause": the dative of Haus, not a form of hausen), while the same
// word in lower case still cuts the expression across.
TEST_F(PhraseLookUpTest, AGermanCapitalisedWordInsideAnExpressionIsNoVerbForm) {
  AddDictionary(kLanguageGerman, kLanguageEnglish,
                {"nach Hause\tAdv.\thome", "nach\tPrep\tafter", "hause\tVerb\tdwell",
                 "zu\tPrep\tto", "zu Hause\tAdv.\tat home"});
  CSourceWordAnalyser& analyser = MakeAnalyser();
  const struct {
    std::vector<const char*> words;
    uint32_t taken;
  } cases[] = {
      {{"nach", "Hause", "gegangen"}, 2},
      {{"zu", "Hause"}, 2},
      {{"nach", "hause"}, 0},
      {{"Nach", "hause"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.words.front()) + " " + c.words[1]);
    CAttributeRecordListRef records;
    EXPECT_EQ(analyser.AnalysePhrase(Words(c.words), 0, &records), c.taken);
    EXPECT_EQ(analyser.GetStatus(), 0);
  }
}

// A formula (an interjection's class) that opens its sentence is one unit
// though one of its words is a verb form ("Comment allez-vous ?", "Je vais
// bien"); inside a sentence the same words are the sentence's own ("Isso
// não é possível": not "isn't it").
TEST_F(PhraseLookUpTest, AFormulaOpeningItsSentenceIsOneUnitThoughAWordIsAVerb) {
  AddDictionary(kLanguageSpanish, kLanguageEnglish,
                {"estoy\tVerb\tam", "bien\tAdv.\twell", "estoy bien\tNGrm\tI am fine",
                 "no\tAdv.\tnot", "es\tVerb\tis", "no es\tNGrm\tisn't it"});
  CSourceWordAnalyser& analyser = MakeAnalyser();
  const struct {
    std::vector<const char*> words;
    uint8_t opensSentence;
    uint32_t taken;
  } cases[] = {
      {{"Estoy", "bien"}, 1, 2},
      {{"estoy", "bien"}, 0, 0},
      {{"no", "es", "posible"}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.words.front()) + " " + c.words[1]);
    CAttributeRecordListRef records;
    EXPECT_EQ(analyser.AnalysePhrase(Words(c.words), c.opensSentence, &records), c.taken);
    EXPECT_EQ(analyser.GetStatus(), 0);
  }
}

}  // namespace phrase_look_up_test
