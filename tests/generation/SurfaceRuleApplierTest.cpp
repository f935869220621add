// The surface rules applied to output words through a target token map:
// the tables' worked cases per language, the capitalised passes, classes,
// the pattern paths and the splits the map receives.
#include "generation/SurfaceRuleApplier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "support/RefStringText.h"

namespace surface_rule_applier_test {

using Words = std::vector<std::string>;

// A collected list of the words and a target map with one entry per word.
struct SSentence {
  // Fills the list completely before the map is built from it, so that each word starts as one
  // entry. Uses EXPECT, as ASSERT cannot return from a constructor.
  explicit SSentence(const Words& words) {
    for (const std::string& w : words) {
      EXPECT_TRUE(list.AppendPair(CRefString::FromBytes(w.data(), static_cast<uint32_t>(w.size())),
                                  CRefString()));
    }
    EXPECT_TRUE(map.Build(list));
  }
  // Reads the words through the map and not from the list, so two words joined by a rule come out
  // as one.
  Words Result() const {
    Words out;
    for (int32_t w = 0; w < map.GetWordCount(); ++w) out.push_back(Text(map.GetWordText(w, list)));
    return out;
  }

  // The list and the map belong together: the map needs this list each time it gives a word's
  // text, and the rules are handed both.
  CSharedWordList list;
  CTokenSourceMap map;
};

// One sentence with the result expected from all rules of its language.
struct SRuleCase {
  int32_t language;
  Words words;
  // One class per word, in the order of words; 0 stands for a word without a class. An empty
  // vector gives no classes at all, and then a rule that asks for a class does not apply.
  std::vector<uint8_t> classes;
  Words expected;
};

// The brackets keep word borders visible in a failure message: "[der-Zug]" differs from
// "[der][-][Zug]".
std::string Join(const Words& words) {
  std::string out;
  for (const std::string& w : words) out += "[" + w + "]";
  return out;
}

// Each case gets a sentence of its own, because the rules change the map and the list in place.
void CheckAll(const SRuleCase& c) {
  SSentence sentence(c.words);
  ApplySurfaceRules(c.language, sentence.map, sentence.list, c.classes);
  EXPECT_EQ(sentence.Result(), c.expected) << c.language << " " << Join(c.words);
}

// Short names to keep the class columns of the tables narrow.
constexpr uint8_t N = kPosNoun;
constexpr uint8_t A = kPosAdjective;
constexpr uint8_t P = kPosPreposition;
constexpr uint8_t D = kPosArticle;
constexpr uint8_t V = kPosVerb;

}  // namespace surface_rule_applier_test

using namespace surface_rule_applier_test;

// A run of equal marks becomes one, and of a comma with a stronger mark after it the later one
// stays. The nine full stops end as two because one word can cover five at most: 9 = 5 + 4.
TEST(SurfaceRuleApplier, PunctuationRunsShrinkToOneMark) {
  const SRuleCase cases[] = {
      {kLanguageEnglish, {"end", ".", ".", "."}, {}, {"end", "."}},
      {kLanguageEnglish, Words(5, "."), {}, {"."}},
      // The map spreads one word over at most five collected words, so a
      // longer run stops at two marks.
      {kLanguageEnglish, Words(9, "."), {}, {".", "."}},
      {kLanguageSpanish, {"s\xED", ",", "."}, {}, {"s\xED", "."}},
      {kLanguageGerman, {",", ",", ","}, {}, {","}},
      {kLanguageFrench, {"oui", ",", "?"}, {}, {"oui", "?"}},
      {kLanguageNone, {"x", ",", "!"}, {}, {"x", "!"}},
  };
  for (const SRuleCase& c : cases) CheckAll(c);
}

// A rule written in small letters also fits "De el" and "DE EL", but "De El" matches none of the
// tried spellings and stays. "to to to" loses just one word: the joined "to" is not joined again
// with the next. Portuguese "de o" and French "de le" depend on the classes, so the same words
// appear with and without a fitting class.
TEST(SurfaceRuleApplier, ContractionsTryTheCapitalisedAndUpperCaseForms) {
  const SRuleCase cases[] = {
      {kLanguageSpanish, {"de", "el", "libro"}, {}, {"del", "libro"}},
      {kLanguageSpanish, {"De", "el"}, {}, {"Del"}},
      {kLanguageSpanish, {"DE", "EL"}, {}, {"DEL"}},
      {kLanguageSpanish, {"De", "El"}, {}, {"De", "El"}},
      {kLanguageSpanish, {"con", "m\xED"}, {}, {"conmigo"}},
      {kLanguageEnglish, {"to", "to", "to"}, {}, {"to", "to"}},
      {kLanguageEnglish, {"a", "other", "day"}, {}, {"another", "day"}},
      {kLanguageEnglish, {"can", "not"}, {}, {"cannot"}},
      {kLanguageGerman, {"mit", "es"}, {}, {"damit"}},
      {kLanguageGerman, {"Mit", "was"}, {}, {"Womit"}},
      {kLanguagePortuguese, {"com", "mim"}, {}, {"comigo"}},
      {kLanguagePortuguese, {"de", "o", "carro"}, {P, 0, N}, {"do", "carro"}},
      {kLanguagePortuguese, {"de", "o"}, {}, {"de", "o"}},
      {kLanguagePortuguese, {"em", "ele"}, {P, kPosPersonalPronoun}, {"nele"}},
      {kLanguagePortuguese, {"em", "ele"}, {P, N}, {"em", "ele"}},
      {kLanguageFrench, {"de", "le", "pain"}, {P, D, N}, {"du", "pain"}},
      {kLanguageFrench, {"de", "le"}, {P, N}, {"de", "le"}},
      {kLanguageFrench, {"ne", "y"}, {}, {"n'y"}},
      {kLanguageFrench, {"plus", "bonne"}, {}, {"meilleure"}},
  };
  for (const SRuleCase& c : cases) CheckAll(c);
}

// The part of a word that a pattern leaves open is carried over, as "isola" in "sull'isola". A
// hyphen can join on both sides in turn, "der", "-", "Zug" giving "der-Zug", while a single "-"
// has no neighbour and stays. In the last case the kept "-v" blocks only its own side: the hyphen
// still joins "Zug".
TEST(SurfaceRuleApplier, PatternPathsCarryTheMatchedRestIntoTheNewWord) {
  const SRuleCase cases[] = {
      {kLanguageGerman, {"Haupt", "-bahnhof"}, {}, {"Haupt-bahnhof"}},
      {kLanguageGerman, {"-", "Zug"}, {}, {"-Zug"}},
      {kLanguageGerman, {"der", "-", "Zug"}, {}, {"der-Zug"}},
      {kLanguageGerman, {"-"}, {}, {"-"}},
      {kLanguageGerman, {"Zug", "-"}, {}, {"Zug-"}},
      {kLanguageItalian, {"lo", "amico"}, {}, {"l'amico"}},
      {kLanguageItalian, {"Lo", "amico"}, {}, {"L'amico"}},
      {kLanguageItalian, {"quello", "uomo"}, {}, {"quell'uomo"}},
      {kLanguageItalian, {"ci", "\xE8"}, {}, {"c'\xE8"}},
      {kLanguageItalian, {"una", "amica"}, {}, {"un'amica"}},
      {kLanguageItalian, {"di", "il", "libro"}, {}, {"del", "libro"}},
      {kLanguageItalian, {"Di", "il"}, {}, {"Del"}},
      {kLanguageItalian, {"su", "l'isola"}, {}, {"sull'isola"}},
      {kLanguageItalian, {"le", "lo"}, {}, {"glielo"}},
      {kLanguageItalian, {"Le", "lo"}, {}, {"Glielo"}},
      {kLanguageItalian, {"gli", "l'ho"}, {}, {"gliel'ho"}},
      {kLanguageFrench, {"`homme"}, {}, {"homme"}},
      // A dash the source set as punctuation between blanks joins nothing.
      {kLanguageGerman, {"-", "je"}, {kClassSourceDash, 0}, {"-", "je"}},
      {kLanguageGerman, {"A", "-", "b"}, {0, kClassSourceDash, 0}, {"A", "-", "b"}},
      // An option the source kept as written joins no word, nor a word it.
      {kLanguageGerman, {"ls", "-la", "jetzt"}, {0, kClassKeptAsWritten, 0}, {"ls", "-la", "jetzt"}},
      {kLanguageGerman, {"dann", "--help"}, {0, kClassKeptAsWritten}, {"dann", "--help"}},
      {kLanguageGerman, {"-v", "-", "Zug"}, {kClassKeptAsWritten, 0, 0}, {"-v", "-Zug"}},
  };
  for (const SRuleCase& c : cases) CheckAll(c);
}

// These rules replace words but never join them, so the word count stays the same. A pair that
// does not fit must not stop the search: in "vieux amis vieux ami" the first pair stays and the
// second becomes "vieil ami". The French rows also need the right class, since "ce ami" with a
// verb stays "ce".
TEST(SurfaceRuleApplier, FormChoicesChangeOnePairAtATime) {
  const SRuleCase cases[] = {
      {kLanguageItalian, {"il", "studente"}, {}, {"lo", "studente"}},
      {kLanguageItalian, {"i", "studenti"}, {}, {"gli", "studenti"}},
      {kLanguageItalian, {"I", "studenti"}, {}, {"Gli", "studenti"}},
      {kLanguageItalian, {"mi", "ne"}, {}, {"me", "ne"}},
      {kLanguageItalian, {"e", "ecco"}, {}, {"ed", "ecco"}},
      {kLanguageSpanish, {"y", "iglesia"}, {}, {"e", "iglesia"}},
      {kLanguageSpanish, {"Y", "Iglesia"}, {}, {"E", "Iglesia"}},
      {kLanguageSpanish, {"le", "lo"}, {}, {"se", "lo"}},
      {kLanguageFrench, {"ce", "`homme"}, {0, N}, {"cet", "homme"}},
      {kLanguageFrench, {"ce", "ami"}, {0, N}, {"cet", "ami"}},
      {kLanguageFrench, {"Ce", "ami"}, {0, N}, {"Cet", "ami"}},
      {kLanguageFrench, {"CE", "AMI"}, {0, N}, {"CET", "AMI"}},
      {kLanguageFrench, {"ce", "ami"}, {0, V}, {"ce", "ami"}},
      {kLanguageFrench, {"beau", "arbre"}, {0, N}, {"bel", "arbre"}},
      {kLanguageFrench, {"vieux", "ami"}, {0, N}, {"vieil", "ami"}},
      {kLanguageFrench, {"vieux", "amis"}, {0, N}, {"vieux", "amis"}},
      {kLanguageFrench, {"vieux", "amis", "vieux", "ami"}, {0, N, 0, N},
       {"vieux", "amis", "vieil", "ami"}},
      {kLanguageFrench, {"vieux", "et", "sa", "autre"}, {0, A, 0, 0},
       {"vieux", "et", "son", "autre"}},
      {kLanguageFrench, {"ce"}, {0}, {"ce"}},
      {kLanguageEnglish, {"a", "apple"}, {}, {"an", "apple"}},
      {kLanguageEnglish, {"A", "Apple"}, {}, {"An", "Apple"}},
      // The pass with both words capitalised comes before the upper-case one.
      {kLanguageEnglish, {"A", "APPLE"}, {}, {"An", "APPLE"}},
      {kLanguageEnglish, {"a", "European"}, {}, {"a", "European"}},
      {kLanguageEnglish, {"a", "university"}, {}, {"a", "university"}},
      {kLanguageEnglish, {"A", "one-off"}, {}, {"A", "one-off"}},
      {kLanguageEnglish, {"a", "user", "a", "idea"}, {}, {"a", "user", "an", "idea"}},
  };
  for (const SRuleCase& c : cases) CheckAll(c);
}

// The contraction makes "z" out of "x" and "y", and the choice then asks for a "z" of class A.
// With N, A the joined word has class A and becomes "Z"; with A, N it has class N and stays.
// Taking the class of the first piece would swap the two results.
TEST(SurfaceRuleApplier, AContractionCarriesTheClassOfItsLaterPiece) {
  // The fields are the language, the kind, two patterns each followed by its class (0 accepts
  // any), and the two replacement texts. A contraction leaves the second replacement empty.
  const CSurfaceRule contract{kLanguageFrench, kSurfaceContract, "x", 0, "y", 0, "z", ""};
  const CSurfaceRule choose{kLanguageFrench, kSurfaceChoose, "z", A, "w", 0, "Z", "w"};
  const struct {
    std::vector<uint8_t> classes;
    Words expected;
  } cases[] = {{{N, A, 0}, {"Z", "w"}}, {{A, N, 0}, {"z", "w"}}};
  for (const auto& c : cases) {
    SSentence sentence({"x", "y", "w"});
    CSurfaceRuleApplier applier(kLanguageFrench, sentence.map, sentence.list, c.classes);
    // Must run before the choice: the sentence holds no "z" until "x" and "y" are joined.
    applier.ApplyContractionRule(contract);
    applier.ApplyFormChoiceRule(choose);
    // The count checked next follows from this result: 1 + 1 + 1 = 3 collections where the choice
    // applied too, 1 + 0 + 1 = 2 where only the contraction did.
    EXPECT_EQ(sentence.Result(), c.expected);
    // Once at the start and once after every change.
    EXPECT_EQ(applier.GetCollectionCount(), 1u + static_cast<uint32_t>(c.expected[0] == "Z") + 1u);
  }
}

// "del" replaces two source words, and the map keeps both: the new word has two entries, each with
// its own start inside the new text. This way each source word still has its share of the result.
TEST(SurfaceRuleApplier, TheMapSharesAContractionBetweenItsTwoWords) {
  SSentence sentence({"de", "el", "libro"});
  ApplySurfaceRules(kLanguageSpanish, sentence.map, sentence.list, {});
  // ASSERT, because the checks below ask for entries of word 0 and make sense only if the
  // contraction took place.
  ASSERT_EQ(sentence.map.GetWordCount(), 2);
  EXPECT_EQ(sentence.map.CountWordEntries(0), 2u);
  // len("de") x len("del") / (len("de") + len("el")) = 6 / 4.
  EXPECT_EQ(sentence.map.GetPieceStart(1), 1u);
  EXPECT_EQ(sentence.map.GetStatus(), 0);
}

// The start of the second piece is 50,000 x 100,000 / 100,000 = 50,000. The product,
// 5,000,000,000, is above the 32-bit limit of 4,294,967,295; cut to 32 bits it would give
// 705,032,704 / 100,000 = 7,050 and put the border inside the first word.
TEST(SurfaceRuleApplier, TheSplitOfVeryLongWordsStaysInsideTheNewWord) {
  // Two runs of 50,000 characters: the product of the lengths passes 32 bits.
  const std::string left(50000, 'x');
  const std::string right(50000, 'y');
  SSentence sentence({left, right});
  // Here "~w~" matches a whole run of letters, and the replacement "~w~~w~" puts both matched runs
  // one after the other, so no character may be lost.
  const CSurfaceRule both{kLanguageGerman, kSurfaceContract, "~w~", 0, "~w~", 0, "~w~~w~", ""};
  CSurfaceRuleApplier applier(kLanguageGerman, sentence.map, sentence.list, {});
  applier.ApplyContractionRule(both);
  EXPECT_EQ(sentence.Result(), (Words{left + right}));
  EXPECT_EQ(sentence.map.GetPieceStart(1), 50000u);
  EXPECT_EQ(sentence.map.GetStatus(), 0);
}

// Gives the applier rules that are written here, so the notation is tested apart from the language
// tables. "*" stands for the open part of a word and is filled in again in the replacement; "%"
// asks for a word that begins with a vowel and leaves that word as it is.
TEST(SurfaceRuleApplier, HandWrittenRulesFollowThePatternNotation) {
  struct SCase {
    const char* name;
    CSurfaceRule rule;
    Words words;
    Words expected;
  };
  // "*tag" must match up to the end of the word, so "Vormittag" changes and "Tage" does not;
  // "vor*" is bound to the beginning, so "bevor" stays. "Vorbild" shows that the capitalised
  // spelling is tried too. In the last case "x" changes before "eau" but not before "t".
  const SCase cases[] = {
      {"a pattern of stars only is capitalised nowhere",
       {kLanguageGerman, kSurfaceContract, "*", 0, "b", 0, "*c", ""},
       {"ab", "b"},
       {"abc"}},
      {"a replacement keeps the matched beginning",
       {kLanguageGerman, kSurfaceReplace, "*tag", 0, "TAG", 0, "", ""},
       {"Vormittag", "Mittag", "Tage"},
       {"VormitTAG", "MitTAG", "Tage"}},
      {"a replacement keeps the matched ending",
       {kLanguageGerman, kSurfaceReplace, "vor*", 0, "VOR*", 0, "", ""},
       {"vorbei", "bevor", "Vorbild"},
       {"VORbei", "bevor", "VORbild"}},
      {"a vowel test never reads past the last word",
       {kLanguageFrench, kSurfaceChoose, "x", 0, "%", 0, "y", "%"},
       {"a", "x"},
       {"a", "x"}},
      {"a vowel test changes only the first word",
       {kLanguageFrench, kSurfaceChoose, "x", 0, "%", 0, "y", "%"},
       {"x", "eau", "x", "t"},
       {"y", "eau", "x", "t"}},
  };
  for (const SCase& c : cases) {
    SSentence sentence(c.words);
    // The language comes from the rule itself, so that rule and applier agree. No classes are
    // given, as all these rules have class 0.
    CSurfaceRuleApplier applier(c.rule.language, sentence.map, sentence.list, {});
    // Each kind of rule has its own method on the applier. Form choices take the default branch,
    // so a case with a new kind would land there as well.
    switch (c.rule.kind) {
      case kSurfaceReplace:
        applier.ApplyReplacementRule(c.rule);
        break;
      case kSurfaceContract:
        applier.ApplyContractionRule(c.rule);
        break;
      default:
        applier.ApplyFormChoiceRule(c.rule);
        break;
    }
    EXPECT_EQ(sentence.Result(), c.expected) << c.name;
  }
}

TEST(SurfaceRuleApplier, ClassesComeFromTheTreePiecesInWalkOrder) {
  // Starts with old values on purpose: an empty tree must clear the vector, not merely add nothing
  // to it.
  std::vector<uint8_t> classes{9, 9};
  CollectTreePieceClasses(CObjectRef(), classes);
  EXPECT_TRUE(classes.empty());
}

// True means that "vieux" stays: before a plural or "et", in any capitals. False leaves the change
// to "vieil" open, as before "ami". No following word, or a language other than French, also gives
// false.
TEST(SurfaceRuleApplier, VieuxKeepsItsFormBeforeAPluralOrEt) {
  EXPECT_TRUE(ChooseVieuxForm(kLanguageFrench, "vieux", "amis"));
  EXPECT_TRUE(ChooseVieuxForm(kLanguageFrench, "VIEUX", "et"));
  EXPECT_FALSE(ChooseVieuxForm(kLanguageFrench, "vieux", "ami"));
  EXPECT_FALSE(ChooseVieuxForm(kLanguageFrench, "vieux", ""));
  EXPECT_FALSE(ChooseVieuxForm(kLanguageItalian, "vieux", "amis"));
}
