// The help file: its format, the pages a program finds in it, the page as
// rich text, and the shipped help in every interface language.
#include "workbench/ui/HelpFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/WorkbenchTestSupport.h"

namespace help_file_test {

// The tests below compare against this text exactly, so a change here changes their expected
// results. Page 2 links forward to pages 6 and 8, once by number alone and once with its own
// words. Page 8 has no keyword, and the German part has page 2 only, so a page can exist in one
// language and be absent from the other.
const char kSmall[] =
    "# two languages\n"
    "@language E\n"
    "@title Help\n"
    "@page 2 contents\n"
    "= Contents\n"
    "See [[6]] and [[8|the editor]].\n"
    "\n"
    "@page 6 browse Verb\n"
    "= Browsing\n"
    "Press {F1} for <help>.\n"
    "- one\n"
    "- two\n"
    "== More\n"
    "Back to [[2]].\n"
    "@page 8\n"
    "= Editing\n"
    "@language G\n"
    "@title Hilfe\n"
    "@page 2\n"
    "= Inhalt\n";


// A failed parse is reported with the parser's message, but the file is returned all the same: the
// ASSERT macros need a function returning void, so EXPECT is used here.
sv::SHelpFile Parsed(const std::string& text) {
  sv::SHelpFile file;
  std::string error;
  EXPECT_TRUE(sv::ParseHelpFile(text, file, error)) << error;
  return file;
}

TEST(HelpFileTest, PagesAreFoundByNumberKeywordAndLanguage) {
  // The lookups hand out pointers into this object, so it has to stay alive as long as they are
  // used. The last check of this test relies on that by comparing two such pointers.
  const sv::SHelpFile file = Parsed(kSmall);
  ASSERT_EQ(file.languages.size(), 2u);
  const sv::SHelpLanguage* english = sv::FindHelpLanguage(file, 'E');
  ASSERT_NE(english, nullptr);
  EXPECT_EQ(english->title, "Help");
  EXPECT_EQ(sv::FindHelpPage(*english, sv::kHelpContentsId)->title, "Contents");
  EXPECT_EQ(sv::FindHelpPage(*english, 8)->title, "Editing");
  EXPECT_EQ(sv::FindHelpPage(*english, 9), nullptr);
  EXPECT_EQ(sv::FindHelpPageByKeyword(*english, "verb")->id, 6u);
  // Page 8 names no keyword, so the word is matched against its title "Editing", again without
  // regard to case.
  EXPECT_EQ(sv::FindHelpPageByKeyword(*english, "EDITING")->id, 8u);
  EXPECT_EQ(sv::FindHelpPageByKeyword(*english, "Noun"), nullptr);
  // Links are listed in the order they appear in the text, whichever of the two forms they have.
  EXPECT_EQ(sv::GetHelpLinks(*sv::FindHelpPage(*english, 2)), (std::vector<uint32_t>{6, 8}));
  // A language the file lacks reads as English.
  EXPECT_EQ(sv::FindHelpLanguage(file, 'G')->title, "Hilfe");
  EXPECT_EQ(sv::FindHelpLanguage(file, 'S'), english);
}

TEST(HelpFileTest, APageBecomesRichTextWithLinksUnderTheirTitles) {
  const sv::SHelpFile file = Parsed(kSmall);
  const sv::SHelpLanguage& english = file.languages[0];
  // A bare [[6]] shows the title of page 6, while [[8|the editor]] shows its own words. The
  // language is passed along with the page because those titles have to be looked up in it.
  EXPECT_EQ(sv::HelpPageToHtml(english, *sv::FindHelpPage(english, 2)),
            "<h2>Contents</h2>\n"
            "<p>See <a href=\"page:6\">Browsing</a> and <a href=\"page:8\">the editor</a>.</p>\n");
  // Angle brackets in the page's text are escaped, so text cannot turn into markup, while {F1}
  // becomes bold. The two neighbouring items share one list, which ends at the subheading.
  EXPECT_EQ(sv::HelpPageToHtml(english, *sv::FindHelpPage(english, 6)),
            "<h2>Browsing</h2>\n"
            "<p>Press <b>F1</b> for &lt;help&gt;.</p>\n"
            "<ul>\n<li>one</li>\n<li>two</li>\n</ul>\n"
            "<h3>More</h3>\n"
            "<p>Back to <a href=\"page:2\">Contents</a>.</p>\n");
}

TEST(HelpFileTest, ABrokenFileIsRefusedWithItsLine) {
  struct SCase {
    const char* text;
    const char* error;
  };
  const SCase cases[] = {
      {"@language E\n@page 2\n= A\nSee [[7]].\n", "line 2: the page links to page 7, which language E lacks"},
      {"@language E\n@page 2\nno title\n", "line 3: a page's next line is its \"= title\""},
      {"@language E\n@page 2\n", "line 2: a page without its \"= title\" line"},
      {"@language E\n@page 2\n= A\n@page 2\n= B\n", "line 4: the page number is there already"},
      {"@language E\n@page x\n", "line 2: a page without its number"},
      {"@language E\n@page 2\n= A\nSee [[2.\n", "line 4: a link or {mark} that is not closed"},
      {"@language E\n@page 2\n= A\nPress {F1.\n", "line 4: a link or {mark} that is not closed"},
      {"text\n", "line 1: text outside a page"},
      {"@page 2\n", "line 1: a page before any @language"},
      {"@language EN\n", "line 1: a language is one capital letter"},
      {"@language E\n@language E\n", "line 2: the language is there already"},
      {"@language E\n@chapter 1\n", "line 2: an unknown directive"},
  };
  // The file and the message are new for each case, so nothing carries over from the one before.
  for (const SCase& c : cases) {
    sv::SHelpFile file;
    std::string error;
    EXPECT_FALSE(sv::ParseHelpFile(c.text, file, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(HelpFileTest, TheShippedHelpHasEveryPageTheProgramAsksForInEveryLanguage) {
  const std::string text = ShippedHelpText();
  ASSERT_FALSE(text.empty());
  sv::SHelpFile file;
  std::string error;
  // Parsing also checks that every link reaches a page of its language.
  ASSERT_TRUE(sv::ParseHelpFile(text, file, error)) << error;
  // The pair dialog, browsing, editing, the pattern dialog, the attribute
  // dialog and the contents.
  const uint32_t asked[] = {1, 6, 8, 9, 24, sv::kHelpContentsId};
  const sv::SHelpLanguage& english = *sv::FindHelpLanguage(file, 'E');
  // The letters form a zero-terminated string, one letter for each language.
  for (const char* letter = kInterfaceLetters; *letter != '\0'; ++letter) {
    const sv::SHelpLanguage* language = sv::FindHelpLanguage(file, *letter);
    ASSERT_NE(language, nullptr);
    // A language the file lacks is answered with English, so a pointer that is not null proves
    // nothing yet; only the letter shows that the language is really there.
    ASSERT_EQ(language->letter, *letter);
    EXPECT_FALSE(language->title.empty()) << *letter;
    for (const uint32_t id : asked) EXPECT_NE(sv::FindHelpPage(*language, id), nullptr) << *letter << " " << id;
    // Every language has the English pages, in their order, so the
    // contents read alike.
    ASSERT_EQ(language->pages.size(), english.pages.size()) << *letter;
    // The sizes were asserted equal just before, so the index fits both lists of pages.
    for (size_t i = 0; i < english.pages.size(); ++i) {
      EXPECT_EQ(language->pages[i].id, english.pages[i].id) << *letter;
      // The lists are compared in order, so a translated page must have the same links in the same
      // sequence as the English one.
      EXPECT_EQ(sv::GetHelpLinks(language->pages[i]), sv::GetHelpLinks(english.pages[i])) << *letter;
    }
  }
}

}  // namespace help_file_test
