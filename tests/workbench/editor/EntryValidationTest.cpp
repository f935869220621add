// The rules the editor checks before a store: a translation line typed by
// the user is parsed into its parts, composed back and checked (one table
// of every case, normal and developer mode); the checks on raw lines that
// the parse road cannot produce; the asterisk rule; the headword's
// characters; and the messages a section shows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fixtures/WorkbenchTestSupport.h"
#include "workbench/common/CommandLine.h"
#include "workbench/common/Messages.h"
#include "workbench/editor/EntrySections.h"
#include "workbench/editor/EntryValidation.h"

namespace entry_validation_test {

using Ids = std::vector<int>;

Ids IdsOf(const CEntryMessageList& messages) {
  Ids ids;
  for (const SEntryMessage& message : messages) ids.push_back(message.id);
  return ids;
}

struct SLineCase {
  const char* typed;  // UTF-8, as the user typed it
  bool developer;
  uint8_t wordClass;
  const char* translation;
  const char* comment;
  const char* source;
  const char* composed;
  Ids messages;  // of the check on the composed line, in order
};

// A word-class section holding one translation section, as the row has it.
struct SLineTree {
  explicit SLineTree(uint8_t wordClass) : wordClass(new CWordClassSection(nullptr)) {
    this->wordClass->SetWordClass(wordClass);
    line = new CTranslationSection(nullptr);
    this->wordClass->AppendChild(line);
  }
  ~SLineTree() { delete wordClass; }
  SLineTree(const SLineTree&) = delete;
  SLineTree& operator=(const SLineTree&) = delete;

  CWordClassSection* wordClass;
  CTranslationSection* line;
};

constexpr uint8_t kNoun = 1;
constexpr uint8_t kVerb = 3;

const SLineCase kLineCases[] = {
    // Comments.
    {"Haus (Gebäude)", false, kNoun, "Haus", "Gebäude", "", "Haus  (Gebäude)", {}},
    {"  Haus (a) (b) ", false, kNoun, "Haus", "a b", "", "Haus  (a b)", {}},
    {"Haus (Gebäude) groß", false, kNoun, "Haus  groß", "Gebäude", "", "Haus  groß  (Gebäude)", {}},
    {"Haus (Gebäude", false, kNoun, "Haus (Gebäude", "", "", "Haus (Gebäude", {4334}},
    {"Haus ) (", false, kNoun, "Haus ) (", "", "", "Haus ) (", {4334}},
    // Word combinations and the asterisk.
    {"ins Haus* gehen : go home", false, kNoun, "go home", "", "ins Haus* gehen",
     "ins Haus* gehen : go home", {}},
    {"ins Haus* gehen : go home", false, kVerb, "go home", "", "ins Haus* gehen",
     "ins Haus* gehen : go home", {4349}},
    {"*Haus : home", false, kNoun, "home", "", "*Haus", "*Haus : home", {4341}},
    {"Haus *x : house", false, kNoun, "house", "", "Haus *x", "Haus *x : house", {4341}},
    {"Haus* : house", false, kNoun, "house", "", "Haus*", "Haus* : house", {}},
    {"Haus : ho*use", false, kNoun, "ho*use", "", "Haus", "Haus : ho*use", {4341}},
    {"a : b : c", false, kNoun, "b : c", "", "a", "a : b : c", {4338}},
    {"Haus :", false, kNoun, "", "", "Haus", "Haus : ", {4339}},
    {"", false, kNoun, "", "", "", "", {4342}},
    {"Haus*", false, kNoun, "Haus*", "", "", "Haus*", {}},
    {"*", false, kNoun, "*", "", "", "*", {4341}},
    // An empty source is not composed, so the line is a plain translation.
    {": home", false, kNoun, "home", "", "", "home", {}},
    {"::home", false, kNoun, ":home", "", "", ":home", {4337}},
    {"a b : (x)", false, kNoun, "", "x", "a b", "a b :   (x)", {4339}},
    // Forbidden characters, after every other rule passed.
    {"Haus/Heim", false, kNoun, "Haus/Heim", "", "", "Haus/Heim", {4331}},
    {"gehen? : go", false, kNoun, "go", "", "gehen?", "gehen? : go", {4331}},
    {"*Haus?", false, kNoun, "*Haus?", "", "", "*Haus?", {4341}},
    // Without the developer switch braces and brackets are plain text.
    {"Haus {x}", false, kNoun, "Haus {x}", "", "", "Haus {x}", {}},
    {"Haus }", false, kNoun, "Haus }", "", "", "Haus }", {}},
    {"Haus [Mensch]", false, kNoun, "Haus [Mensch]", "", "", "Haus [Mensch]", {}},
    {"Haus {*}", false, kNoun, "Haus {*}", "", "", "Haus {*}", {4341}},
    // With it they carry the flag and the attributes.
    {"Haus {*}", true, kNoun, "Haus", "", "", "Haus {*} []", {}},
    {"Haus {ab}", true, kNoun, "Haus", "", "", "Haus {a} []", {}},
    {"Haus }", true, kNoun, "Haus }", "", "", "Haus } { } []", {4344}},
    {"Haus ]", true, kNoun, "Haus ]", "", "", "Haus ] { } []", {4343}},
    {"Haus [+Human", true, kNoun, "Haus", "", "", "Haus { } [+Human]", {}},
    {"Haus (Bau) {x} [+A+B]", true, kNoun, "Haus", "Bau", "", "Haus  (Bau) {x} [+A+B]", {}},
};

TEST(EntryValidation, TypedLinesParseComposeAndCheckAsTheTableSays) {
  for (const SLineCase& row : kLineCases) {
    SCOPED_TRACE(std::string(row.typed) + (row.developer ? " (developer)" : ""));
    CDeveloperModeScope developer(row.developer);
    SLineTree tree(row.wordClass);
    tree.line->ParseLine(FromUtf8(row.typed));
    EXPECT_EQ(ToUtf8(tree.line->GetTranslation()), row.translation);
    EXPECT_EQ(ToUtf8(tree.line->GetComment()), row.comment);
    EXPECT_EQ(ToUtf8(tree.line->GetSourcePhrase()), row.source);
    EXPECT_EQ(ToUtf8(tree.line->ComposeLine()), row.composed);
    CEntryMessageList messages;
    const bool ok =
        CheckTranslationLine(tree.line->ComposeLine(), row.wordClass, row.developer, messages);
    EXPECT_EQ(IdsOf(messages), row.messages);
    EXPECT_EQ(ok, row.messages.empty());
    EXPECT_EQ(tree.line->Validate(false), row.messages.empty());
    EXPECT_EQ(ToUtf8(tree.line->GetLineText()), row.composed);
  }
}

TEST(EntryValidation, DeveloperFlagsAndAttributesReadBackFromTheLine) {
  CDeveloperModeScope developer(true);
  SLineTree tree(kNoun);
  tree.line->ParseLine("Haus {ab} [+Human+Animate]");
  EXPECT_EQ(tree.line->GetFlag(), 'a');
  EXPECT_EQ(ToUtf8(tree.line->GetAttributes().Format()), "+Human+Animate");
  // A line without brackets clears the attributes; the flag stays.
  tree.line->ParseLine("Haus");
  EXPECT_TRUE(tree.line->GetAttributes().IsEmpty());
  EXPECT_EQ(tree.line->GetFlag(), 'a');
  // Empty braces leave the flag as it was.
  tree.line->ParseLine("Haus {}");
  EXPECT_EQ(tree.line->GetFlag(), 'a');
  EXPECT_EQ(ToUtf8(tree.line->GetTranslation()), "Haus");
}

TEST(EntryValidation, WithoutTheDeveloperSwitchAttributesAreNeitherShownNorTouched) {
  CDeveloperModeScope developer(false);
  SLineTree tree(kNoun);
  tree.line->SetAttributes(CFeatureSpecSet(CRefString("+Human")));
  tree.line->ParseLine("Haus [x]");
  EXPECT_EQ(ToUtf8(tree.line->GetAttributes().Format()), "+Human");
  EXPECT_EQ(ToUtf8(tree.line->ComposeLine()), "Haus [x]");
}

TEST(EntryValidation, ABracketAsTheFlagBecomesATildeWhenComposed) {
  CDeveloperModeScope developer(true);
  SLineTree tree(kNoun);
  tree.line->SetTranslation("Haus");
  for (const char flag : std::string("(){}[]")) {
    tree.line->SetFlag(static_cast<uint8_t>(flag));
    EXPECT_EQ(ToUtf8(tree.line->ComposeLine()), "Haus {~} []") << flag;
    EXPECT_EQ(tree.line->GetFlag(), '~');
  }
  // No code string: no flag in the line.
  tree.line->SetCodeString(CRefString());
  EXPECT_EQ(ToUtf8(tree.line->ComposeLine()), "Haus []");
}

// Lines that only a record read from a dictionary, never a parsed line,
// can hold.
TEST(EntryValidation, RawLinesFailOnStrayTextAndExtraParentheses) {
  struct SCase {
    const char* line;
    bool developer;
    Ids messages;
    const char* argument;  // of the first message
  };
  const SCase cases[] = {
      {"Haus (a) b", false, {4336}, "b"},
      {"(a) Haus", false, {}, ""},
      {"Haus (a) (b)", false, {4335}, ""},
      {"Haus (a) {*} x", true, {4336}, "x"},
      {"Haus [+A] x", true, {4336}, "x"},
      {"Haus {*} {", true, {4344}, ""},
      {"Haus {x}", false, {}, ""},
      // The combination rules still run after stray text.
      {"*x : Haus (a) b", false, {4336, 4341}, "b"},
  };
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.line);
    CEntryMessageList messages;
    EXPECT_EQ(CheckTranslationLine(row.line, kNoun, row.developer, messages), row.messages.empty());
    EXPECT_EQ(IdsOf(messages), row.messages);
    if (!messages.empty()) {
      EXPECT_EQ(ToUtf8(messages[0].argument), row.argument);
    }
  }
}

TEST(EntryValidation, TheAsteriskMustFollowAWordDirectly) {
  struct SCase {
    const char* text;
    bool valid;
  };
  const SCase cases[] = {
      {"", true},         {"Haus", true},     {"Haus*", true},   {"ins Haus* gehen", true},
      {"a* b*", true},    {"  a*  ", true},   {"*Haus", false},  {"Haus *", false},
      {"Haus *x", false}, {"a**", false},     {"a*b", false},    {"*", false},
      {"a * b", false},   {"x ab*c d", false},
  };
  for (const SCase& row : cases) {
    EXPECT_EQ(IsValidAsteriskUse(row.text), row.valid) << row.text;
  }
}

TEST(EntryValidation, HeadwordCharactersBlanksAndEmptiness) {
  struct SCase {
    const char* text;
    bool developer;
    Ids messages;
  };
  const SCase cases[] = {
      {"Haus", false, {}},
      {"a,b", false, {4330}},
      {"a,b", true, {}},
      {"a b", false, {4332}},
      {"a/b c", false, {4330, 4332}},
      // The walk stops at the first forbidden character: one message.
      {"a?b!c", false, {4330}},
      {"\xC2\xBF"
       "a",
       false,
       {4330}},
      {"a;b", true, {4330}},
      {"", false, {4340}},
      {"Straße", false, {}},
  };
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.text);
    CEntryMessageList messages;
    EXPECT_EQ(CheckHeadwordText(FromUtf8(row.text), row.developer, messages),
              row.messages.empty());
    EXPECT_EQ(IdsOf(messages), row.messages);
  }
}

TEST(EntryValidation, TheForbiddenSetsAreShownAsTheMessagesList) {
  EXPECT_EQ(std::strlen(kHeadwordForbiddenCharacters), 28u);
  EXPECT_EQ(std::strlen(kTranslationForbiddenCharacters), 19u);
  // Every translation character is also a headword character; the
  // headword set adds exactly the comment, flag, attribute, asterisk and
  // colon characters.
  for (const char* c = kTranslationForbiddenCharacters; *c != '\0'; ++c) {
    EXPECT_NE(std::strchr(kHeadwordForbiddenCharacters, *c), nullptr) << *c;
  }
  for (const char c : std::string(",{}[]()*:")) {
    EXPECT_NE(std::strchr(kHeadwordForbiddenCharacters, c), nullptr) << c;
    EXPECT_EQ(std::strchr(kTranslationForbiddenCharacters, c), nullptr) << c;
  }
  CEntryMessageList messages;
  EXPECT_FALSE(CheckHeadwordText("a%b", false, messages));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(ToUtf8(messages[0].argument), "\"\\/,!¡?¿<>{}[]()*;:/+=|$%^&&");
  messages.clear();
  EXPECT_FALSE(CheckTranslationLine("a & b", kNoun, false, messages));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(ToUtf8(messages[0].argument), "\"\\/!¡?¿<>;/+=|$%^&&");
}

TEST(EntryValidation, ValidateShowsEveryFailedRuleAsAnErrorBox) {
  CMessBoxRecorder recorder;
  CDeveloperModeScope developer(false);
  SLineTree tree(kVerb);
  tree.line->ParseLine("*a : b : c");
  EXPECT_FALSE(tree.line->Validate(true));
  const std::vector<std::string> expected = {ToUtf8(GetResString(kStrMisplacedAsterisk)),
                                             ToUtf8(GetResString(kStrSecondColon))};
  EXPECT_EQ(recorder.Texts(), expected);
  for (const sv::SMessBoxRecord& box : recorder.Boxes()) EXPECT_EQ(box.style, kStyleErrorOk);

  // Without show, nothing appears.
  EXPECT_FALSE(tree.line->Validate(false));
  EXPECT_EQ(recorder.Boxes().size(), 2u);

  // The argument takes the message's '%'.
  tree.line->ParseLine("Haus|Heim");
  EXPECT_FALSE(tree.line->Validate(true));
  ASSERT_EQ(recorder.Boxes().size(), 3u);
  CRefString characters = GetResString(kStrBadTranslationCharacter);
  ReplacePlaceholder(characters, '%', kTranslationForbiddenCharacters);
  EXPECT_EQ(recorder.Texts()[2], ToUtf8(characters));
}

// A line the loader read from a dictionary passes as it stands, characters
// a user may not type included; any change to what the rules look at (a
// part of the line, or the class that decides whether a word combination
// may stand) makes it a line the user wrote, checked like any other.
TEST(EntryValidation, ALineAsReadPassesUntilItOrItsClassChanges) {
  struct SChange {
    const char* name;
    bool developer;
    void (*apply)(SLineTree&);
    bool passes;
  };
  const SChange changes[] = {
      {"nothing", false, [](SLineTree&) {}, true},
      {"typed back as it was", false,
       [](SLineTree& tree) { tree.line->ParseLine(tree.line->ComposeLine()); }, true},
      {"time stamp", false, [](SLineTree& tree) { tree.line->SetTimeStamp(99); }, true},
      {"translation", false, [](SLineTree& tree) { tree.line->SetTranslation("Haus/Hof"); }, false},
      {"comment", false, [](SLineTree& tree) { tree.line->SetComment("neu"); }, false},
      {"source phrase", false, [](SLineTree& tree) { tree.line->SetSourcePhrase("zu"); }, false},
      {"word class", false, [](SLineTree& tree) { tree.wordClass->SetWordClass(kVerb); }, false},
      {"flag", true, [](SLineTree& tree) { tree.line->SetFlag('x'); }, false},
      {"attributes", true,
       [](SLineTree& tree) { tree.line->SetAttributes(CFeatureSpecSet(CRefString("+Human"))); },
       false},
  };
  for (const SChange& change : changes) {
    SCOPED_TRACE(change.name);
    CDeveloperModeScope developer(change.developer);
    SLineTree tree(kNoun);
    tree.line->SetSourcePhrase("nach/Hause");
    tree.line->SetTranslation("Haus/Heim");
    tree.line->SetComment("alt");
    tree.line->SetFlag('*');
    tree.line->MarkAsRead();
    change.apply(tree);
    EXPECT_EQ(tree.line->Validate(false), change.passes);
    // The line text is composed either way.
    EXPECT_EQ(ToUtf8(tree.line->GetLineText()), ToUtf8(tree.line->ComposeLine()));
  }
  // The same text in a line the user made is refused.
  SLineTree typed(kNoun);
  typed.line->ParseLine("nach/Hause : Haus/Heim  (alt)");
  EXPECT_FALSE(typed.line->Validate(false));
}

}  // namespace entry_validation_test
