#include "documents/DocumentTranslation.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/strings/WideString.h"
#include "model/sentence/TokenSourceMap.h"
#include "model/sentence/WordLink.h"
#include "support/TempDirectoryTest.h"

namespace document_translation_test {

class DocumentTranslationTest : public CTempDirectoryTest {};

std::string Text(const CRefString& text) { return std::string(text.GetText(), text.GetLength()); }

// Knows "Dr." as a word.
class CKnownWords final : public IMdfKnownWords {
 public:
  bool IsKnownWord(int32_t, const CWideString& word) override { return CRefString::FromWide(word) == "Dr."; }
};

std::vector<std::string> Tokens(const CSharedWordList& list) {
  std::vector<std::string> tokens;
  for (uint32_t i = 0; i < list.GetCount(); ++i) tokens.push_back(Text(list.GetText(i)));
  return tokens;
}

CSharedWordList List(const std::vector<std::string>& tokens) {
  CSharedWordList list;
  for (const std::string& token : tokens) (void)list.AppendPair(CRefString(token.c_str()), CRefString());
  return list;
}

// A context whose target map has one piece per token and whose links mark
// the listed tokens as words the look-up did not find.
CSentenceContextRef UnfoundAt(const CSharedWordList& output, const std::vector<int32_t>& unfound) {
  CSentenceContextRef context;
  CTokenSourceMap map;
  EXPECT_TRUE(map.Build(output));
  context.SetTargetTokenMap(map);
  for (uint32_t i = 0; i < unfound.size(); ++i) {
    CWordLinkRef link;
    link.SetTargetPosition(unfound[i]);
    link.SetFlag2(true);
    context.SetWordLink(i, link);
  }
  return context;
}

TEST_F(DocumentTranslationTest, OnlyTextOutsideMarkupCounts) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"", false}, {"<pa1n1024>", false}, {" \t<ca1l1> <cb1l0>\t", false}, {"<pa1n1024>x", true},
      {"<unclosed x", false}, {"\\060", true}, {"<sv0n0001><si0v+00003600>", false}};
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(CDocumentTranslation::HasText(CRefString(text.c_str())), expected) << text;
  }
}

TEST_F(DocumentTranslationTest, SplittingTakesTheMarkupApartAndKeepsFormatsOnWords) {
  CDocumentTranslation document;
  CKnownWords words;
  CMdfElementList state;
  CSharedWordList tokens;
  document.SplitParagraph(tokens, &words, 0, state,
                          CRefString(" <pa1n1024> Dr. Who <ca1l1>went<ca1l0> <eb1>home. <cb1l1>\t"));
  EXPECT_EQ(Text(document.GetParagraphPrefix()), " <pa1n1024> ");
  EXPECT_EQ(Tokens(tokens), (std::vector<std::string>{"Dr.", "Who", "went", "home", "."}));
  EXPECT_EQ(Text(tokens.GetInfo(2)).find("<ca1l1>") != std::string::npos, true) << Text(tokens.GetInfo(2));
  EXPECT_NE(Text(tokens.GetInfo(3)).find("<ca1l0>"), std::string::npos);
  // Non-format markup inside the text moves to the front of the suffix;
  // the suffix's own formats carry into the next record.
  EXPECT_EQ(Text(document.GetParagraphSuffix()), "<eb1> <cb1l1>\t");
  EXPECT_NE(Text(state.ToText()).find("<cb1l1>"), std::string::npos);
  EXPECT_EQ(Text(document.GetEndFormats().ToText()).find("<cb1l1>"), std::string::npos);
}

// The identity translation gives the record back with its formats on the
// same words, and the blanks and marks outside the formats they were
// outside of: a format that ends does so before the blank, one that begins
// after it; a full stop the rules make without formats takes those of the
// record's own full stop.
TEST_F(DocumentTranslationTest, IdentityRebuildsTheRecord) {
  struct SCase {
    std::string record;
    std::string expected;
  };
  const std::vector<SCase> cases = {
      {"<pa1n1024>Some <ca1l1>bold<ca1l0> text.", "<pa1n1024>Some <ca1l1>bold<ca1l0> text."},
      {"<pa1n1024>It is <ca1l1>black<ca1l0>.", "<pa1n1024>It is <ca1l1>black<ca1l0>."},
      {"<pa1n1024>It is <ca1l1>black.<ca1l0>", "<pa1n1024>It is <ca1l1>black.<ca1l0>"},
      {"<pa1n1024>A <cM1b00000003\\060a\\062>link<cM1b00000000> here",
       "<pa1n1024>A <cM1b00000003\\060a\\062>link<cM1b00000000> here"},
      {"<pa1n1024><ca1l1>Bold<ca1l0> <cb1l1>italic<cb1l0>", "<pa1n1024><ca1l1>Bold<ca1l0> <cb1l1>italic<cb1l0>"},
      // Carried markup that closes one element and opens another: back to
      // the context the blank stood in first, around a span or none.
      {"<pa1n1024>A <cM1b00000003\\060i\\062>one<cM1b00000000> <cM1b00000003\\060b\\062>two<cM1b00000000>",
       "<pa1n1024>A <cM1b00000003\\060i\\062>one<cM1b00000000> <cM1b00000003\\060b\\062>two<cM1b00000000>"},
      {"<pa1n1024>A <cM1b00000006\\060s\\062\\060i\\062>one<cM1b00000003\\060s\\062> "
       "<cM1b00000006\\060s\\062\\060b\\062>two<cM1b00000000>",
       "<pa1n1024>A <cM1b00000006\\060s\\062\\060i\\062>one<cM1b00000003\\060s\\062> "
       "<cM1b00000006\\060s\\062\\060b\\062>two<cM1b00000000>"},
      // Runs that are all wrapped: the blank goes into the run it was in.
      {"<pa1n1024><cM1b00000003\\060a\\062>link<cM1b00000003\\060r\\062> and",
       "<pa1n1024><cM1b00000003\\060a\\062>link<cM1b00000003\\060r\\062> and"},
      {"<pa1n1024><cM1b00000003\\060r\\062>go <cM1b00000003\\060a\\062>link",
       "<pa1n1024><cM1b00000003\\060r\\062>go <cM1b00000003\\060a\\062>link"},
      // An object's anchor right after its word stays there.
      {"<pa1n1024>Mono<co1n0001> here", "<pa1n1024>Mono<co1n0001> here"},
  };
  for (const SCase& c : cases) {
    CDocumentTranslation document;
    CMdfElementList state;
    CSharedWordList tokens;
    document.SplitParagraph(tokens, nullptr, 0, state, CRefString(c.record.c_str()));
    CSharedWordList output = tokens;
    EXPECT_EQ(Text(document.WriteSegmentText(output, CSentenceContextRef(), CRefString(), CRefString())),
              c.expected)
        << c.record;
  }
}

// What the rules give back, in their order: each output token's text and
// the input token whose formats it took (-1: none, as the rules make the
// sentence's final mark and the words they add).
CSharedWordList Reordered(const CSharedWordList& input, const std::vector<std::pair<std::string, int>>& tokens) {
  CSharedWordList output;
  output.SetDefaultInfo(input.GetDefaultInfo());
  for (const auto& [text, from] : tokens) {
    (void)output.AppendPair(CRefString(text.c_str()),
                            from < 0 ? CRefString() : input.GetInfo(static_cast<uint32_t>(from)));
  }
  return output;
}

// A link, a format or an object keeps the words it held, whatever order
// the translation puts them in: a heading's permalink after reordered
// words, a link whose text ends in a full stop before the sentence's own,
// a word whose link ends inside it and that the rules capitalised, a word
// with the anchors of objects (an RTF field's braces) inside it.
TEST_F(DocumentTranslationTest, FormatsStayOnTheWordsTheyHeldWhateverTheOrder) {
  struct SCase {
    std::string record;
    std::vector<std::string> tokens;
    std::vector<std::pair<std::string, int>> output;
    std::string expected;
  };
  const std::string link = "<cM1b00000003\\060a\\062>";
  const std::string end = "<cM1b00000000>";
  const std::vector<SCase> cases = {
      {"<pa1n1024>Main packages" + link + "\xB6" + end,
       {"Main", "packages", "\xB6"},
       {{"Paquetes", 1}, {"principales", 0}, {"\xB6", 2}},
       "<pa1n1024>Paquetes principales" + link + "\xB6" + end},
      {"<pa1n1024>See " + link + "\x93" "Checksums.\x94" + end + " for the files.",
       {"See", "\x93", "Checksums", ".", "\x94", "for", "the", "files", "."},
       {{"Ve", 0}, {"\x93", 1}, {"checksumes", 2}, {".", 3}, {"\x94", 4}, {"para", 5}, {"las", 6}, {"limas", 7},
        {".", -1}},
       "<pa1n1024>Ve " + link + "\x93" "checksumes.\x94" + end + " para las limas."},
      // (A style gives every format a value, the link's "none" too.)
      {"<pa1n1024>" + end + "main pack" + link + "ages" + end + " now",
       {"main", "packages", "now"},
       {{"Packages", 1}, {"main", 0}, {"now", 2}},
       "<pa1n1024>" + end + "Pack" + link + "ages" + end + " main now"},
      {"<pa1n1024>The house<eO1n0001b00000001{><co1n0001>x<eO1n0002b00000001}><co1n0002> is big.",
       {"The", "housex", "is", "big", "."},
       {{"El", 0}, {"housex", 1}, {"es", 2}, {"grande", 3}, {".", -1}},
       "<pa1n1024>El house<co1n0001>x<co1n0002> es grande.<eO1n0001b00000001{><eO1n0002b00000001}>"},
      {"<pa1n1024>On \"x\", use <cM1b00000003\\060a\\062>dm-crypt" + end + "/<cM1b00000003\\060b\\062>LUKS" + end + ".",
       {"On", "-\"", "x", "\"-", ",", "use", "dm-crypt/LUKS", "."},
       {{"On", 0}, {"-\"", 1}, {"x", 2}, {"\"-", 3}, {",", 4}, {"use", 5}, {"dm-crypt/LUKS", 6}, {".", -1}},
       "<pa1n1024>On \"x\", use <cM1b00000003\\060a\\062>dm-crypt" + end + "/<cM1b00000003\\060b\\062>LUKS" + end +
           "."},
      // The link's full stop is the sentence's, which the rules put after
      // a word outside it: the link keeps its word and is not cut in two.
      {"<pa1n1024>" + end + "Try the following " + link + "site." + end,
       {"Try", "the", "following", "site", "."},
       {{"Prueba", 0}, {"el", 1}, {"sitio", 3}, {"siguiente", 2}, {".", -1}},
       // (The formats the record's text ended in come back before its
       // end, which closes them again.)
       "<pa1n1024>" + end + "Prueba el " + link + "sitio" + end + " siguiente." + link + end},
      // Words from outside a link that the rules put between its words
      // follow them: one link, its words in their order.
      {"<pa1n1024>" + end + "See the " + link + "rest parameters syntax" + end + " of ES6.",
       {"See", "the", "rest", "parameters", "syntax", "of", "ES6", "."},
       {{"Ve", 0}, {"el", 1}, {"descanso", 2}, {"de", 5}, {"ES6", 6}, {"par\xE1metros", 3}, {"sintaxis", 4}, {".", -1}},
       "<pa1n1024>" + end + "Ve el " + link + "descanso par\xE1metros sintaxis" + end + " de ES6."},
      // Two links of one target stay as the rules put them.
      {"<pa1n1024>" + end + "A " + link + "x" + end + " and " + link + "y" + end + " now",
       {"A", "x", "and", "y", "now"},
       {{"A", 0}, {"y", 3}, {"and", 2}, {"x", 1}, {"now", 4}},
       "<pa1n1024>" + end + "A " + link + "y" + end + " and " + link + "x" + end + " now"},
      // A word the rules add that no source word stands for (an
      // auxiliary) between a bold word and a plain one is neither's: the
      // bold ends where its word does; inside a link it is the link's.
      {"<pa1n1024>El <ca1l1>contrato<ca1l0> est\xE1 firmado.",
       {"El", "contrato", "est\xE1", "firmado", "."},
       {{"The", 0}, {"contract", 1}, {"is", -1}, {"signed", 3}, {".", -1}},
       "<pa1n1024>The <ca1l1>contract<ca1l0> is signed."},
      // After the last word with formats the text's end is the other side.
      {"<pa1n1024>El <ca1l1>contrato<ca1l0> est\xE1 firmado.",
       {"El", "contrato", "est\xE1", "firmado", "."},
       {{"Der", 0}, {"Vertrag", 1}, {"ist", -1}, {"unterschrieben", -1}, {".", -1}},
       "<pa1n1024>Der <ca1l1>Vertrag<ca1l0> ist unterschrieben."},
      // A word the translation changed keeps a link or an emphasis on the
      // part of it that stayed, before or after the change.
      {"<pa1n1024>" + end + "- " + "-" + link + "each" + end + " day",
       {"-", "-each", "day"},
       {{"-", 0}, {"-je", 1}, {"Tag", 2}},
       "<pa1n1024>" + end + "- -" + link + "je" + end + " Tag"},
      {"<pa1n1024>Install linux-source-<ca1l1>version<ca1l0> now",
       {"Install", "linux-source-version", "now"},
       {{"Instala", 0}, {"linux-source-versi\xF3n", 1}, {"ahora", 2}},
       "<pa1n1024>Instala linux-source-<ca1l1>versi\xF3n<ca1l0> ahora"},
      {"<pa1n1024><ca1l1>El contrato est\xE1 firmado.",
       {"El", "contrato", "est\xE1", "firmado", "."},
       {{"Der", 0}, {"Vertrag", 1}, {"ist", -1}, {"unterschrieben", -1}, {".", -1}},
       "<pa1n1024><ca1l1>Der Vertrag ist unterschrieben."},
      {"<pa1n1024>" + end + "Lies " + link + "das Buch" + end + " heute.",
       {"Lies", "das", "Buch", "heute", "."},
       {{"Read", 0}, {"the", 1}, {"good", -1}, {"book", 2}, {"now", -1}, {"today", 3}, {".", -1}},
       "<pa1n1024>" + end + "Read " + link + "the good book" + end + " now today."},
  };
  for (const SCase& c : cases) {
    CDocumentTranslation document;
    CMdfElementList state;
    CSharedWordList input;
    document.SplitParagraph(input, nullptr, 0, state, CRefString(c.record.c_str()));
    EXPECT_EQ(Tokens(input), c.tokens) << c.record;
    CSharedWordList output = Reordered(input, c.output);
    EXPECT_EQ(Text(document.WriteSegmentText(output, CSentenceContextRef(), CRefString(), CRefString())),
              c.expected)
        << c.record;
  }
}

// The rules add the sentence's final mark without formats: it stands in
// those the record's own mark had, not in the last word's.
TEST_F(DocumentTranslationTest, AMarkTheRulesMadeTakesTheRecordsFormats) {
  CDocumentTranslation document;
  CMdfElementList state;
  CSharedWordList input;
  document.SplitParagraph(input, nullptr, 0, state, CRefString("<pa1n1024>It is <ca1l1>black<ca1l0>."));
  CSharedWordList output;
  for (uint32_t i = 0; i + 1 < input.GetCount(); ++i) (void)output.AppendPair(input.GetText(i), input.GetInfo(i));
  (void)output.AppendPair(CRefString("."), CRefString());
  EXPECT_EQ(Text(document.WriteSegmentText(output, CSentenceContextRef(), CRefString(), CRefString())),
            "<pa1n1024>It is <ca1l1>black<ca1l0>.");
}

// Paragraphs are cut as typed text is: mixed tokens stay whole, escapes
// come back as their characters.
TEST_F(DocumentTranslationTest, ParagraphsAreCutIntoTheAnalysisTokens) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"<pa1n1024>a well-known rule", {"a", "well-known", "rule"}},
      {"<pa1n1024>pay 3.5 now", {"pay", "3.5", "now"}},
      {"<pa1n1024>x \\092 y", {"x", "\\", "y"}},
      {"<pa1n1024>bo<ca1l1>ld<ca1l0> end", {"bold", "end"}},
  };
  for (const auto& [text, expected] : cases) {
    CDocumentTranslation document;
    CMdfElementList state;
    CSharedWordList tokens;
    document.SplitParagraph(tokens, nullptr, 0, state, CRefString(text.c_str()));
    EXPECT_EQ(Tokens(tokens), expected) << text;
  }
}

// Markup broken by a "<" inside an element cannot be cut safely: the record
// goes through as it came, nothing of it lost.
TEST_F(DocumentTranslationTest, BrokenMarkupKeepsTheRecordWhole) {
  const std::string record = "<pa1n1024>one <ca1l1 two <x> three";
  CDocumentTranslation document;
  CMdfElementList state;
  CSharedWordList tokens;
  document.SplitParagraph(tokens, nullptr, 0, state, CRefString(record.c_str()));
  EXPECT_EQ(tokens.GetCount(), 0u);
  CSharedWordList output = tokens;
  EXPECT_EQ(Text(document.WriteSegmentText(output, CSentenceContextRef(), CRefString(), CRefString())), record);
}

TEST_F(DocumentTranslationTest, TokensAreEscapedAndSpacedByTheTables) {
  struct SCase {
    std::vector<std::string> tokens;
    std::string expected;
  };
  const std::vector<SCase> cases = {
      {{"one", "two"}, "one two"},
      {{"word", ",", "next"}, "word, next"},
      {{"(", "inside", ")", "."}, "(inside)."},
      {{"a<b", "c>d", "e\\f"}, "a\\060b c\\062d e\\092f"},
      {{"-\"", "quoted", "\"-"}, "\"quoted\""},
      {{"\x93", "curly", "\x94"}, "\x93" "curly\x94"},
      {{"5", "%", "$", "3"}, "5% $3"},
  };
  for (const SCase& c : cases) {
    CDocumentTranslation document;
    CMdfElementList state;
    CSharedWordList input;
    document.SplitParagraph(input, nullptr, 0, state, CRefString("x"));
    CSharedWordList output = List(c.tokens);
    EXPECT_EQ(Text(document.WriteSegmentText(output, CSentenceContextRef(), CRefString(), CRefString())),
              c.expected);
  }
}

TEST_F(DocumentTranslationTest, UnfoundWordsAreMarkedByTheOption) {
  struct SCase {
    const char* prefix;
    const char* suffix;
    std::string expected;
  };
  const std::vector<SCase> cases = {
      {"", "", "a <cz1l1>b c<cz1l0> d <cz1l1>e"},
      {"*", "", "a <cz1l1>*b *c<cz1l0> d <cz1l1>*e"},
      {"[", "]", "a <cz1l1>[b] [c]<cz1l0> d <cz1l1>[e]"},
  };
  for (const SCase& c : cases) {
    CDocumentTranslation document;
    CMdfElementList state;
    CSharedWordList input;
    document.SplitParagraph(input, nullptr, 0, state, CRefString("x"));
    CSharedWordList output = List({"a", "b", "c", "d", "e"});
    const CSentenceContextRef context = UnfoundAt(output, {1, 2, 4});
    EXPECT_FALSE(CDocumentTranslation::IsUnfoundWord(0, context));
    EXPECT_TRUE(CDocumentTranslation::IsUnfoundWord(4, context));
    EXPECT_EQ(Text(document.WriteSegmentText(output, context, CRefString(c.prefix), CRefString(c.suffix))),
              c.expected);
  }
}

}  // namespace document_translation_test

namespace document_translation_test {

TEST(DocumentStepProgressTest, RunsFromTenToNinetyAndNeverOverflows) {
  struct SCase {
    uint64_t index;
    uint64_t count;
    int32_t progress;
  };
  const SCase cases[] = {
      {0, 4, 10},
      {1, 4, 30},
      {3, 4, 70},
      {4, 4, 90},
      {0, 0, 90},
      // 80 times these indexes is past 32 bits.
      {30'000'000, 40'000'000, 70},
      {2'000'000'000, 2'000'000'001, 89},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(DocumentStepProgress(c.index, c.count), c.progress) << c.index << " of " << c.count;
  }
}

// A paragraph written back as it was split keeps the blanks its marks had,
// but inside a pair of chevrons, where the target's spacing decides.
TEST_F(DocumentTranslationTest, MarksKeepTheBlanksTheParagraphGaveThem) {
  const struct {
    const char* body;
    const char* written;
  } cases[] = {
      {"It costs $ 5 ( or 6 ) now.", "It costs $ 5 ( or 6 ) now."},
      {"It costs $5 (or 6) now.", "It costs $5 (or 6) now."},
      {"a -- b << c >> d 5 % e.", "a -- b << c >> d 5 % e."},
      {"\xAB Oui ? \xBB dit-il.", "\xABOui?\xBB dit-il."},
  };
  for (const auto& c : cases) {
    CDocumentTranslation document;
    CMdfElementList state;
    CSharedWordList tokens;
    document.SplitParagraph(tokens, nullptr, 0, state, CRefString((std::string("<pa1n1024>") + c.body).c_str()));
    CSharedWordList output = tokens;
    EXPECT_EQ(Text(document.WriteSegmentText(output, CSentenceContextRef(), CRefString(), CRefString())),
              std::string("<pa1n1024>") + c.written)
        << c.body;
  }
}

}  // namespace document_translation_test
