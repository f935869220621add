// A help file of the window layer: pages of text in one or more languages,
// each page with a number (the help id a program asks for), keywords, a
// title and a body with links to other pages. Readable UTF-8 text; the
// help window renders a page as rich text. Parsing never throws: a file
// with an error is refused whole, with the line and what is wrong.
//
// File format, one item per line ('#' as the first character starts a
// comment outside a page body too):
//   @language E              starts a language (one letter); its pages follow
//   @title Workbench Help    the language's name of the help, the window title
//   @page 6 browse search    starts a page: its number, then keywords
//   = Title                  the page's title (the line after @page)
// Body lines: a blank line ends a paragraph; "== text" is a subheading;
// "- text" an item of a list; other lines run on as one paragraph. Inside
// a line, [[8]] links to page 8 under its title, [[8|text]] under the
// text, and {text} marks a key or a control's label.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sv {

// The page a program opens when it asks for no particular one: the first.
constexpr uint32_t kHelpContentsId = 0xFFFFFFFF;

struct SHelpPage {
  uint32_t id = 0;
  std::vector<std::string> keywords;
  std::string title;
  std::vector<std::string> body;  // the source lines
  int line = 0;                   // where the page starts, for messages
};

struct SHelpLanguage {
  char letter = 0;
  std::string title;
  std::vector<SHelpPage> pages;
};

struct SHelpFile {
  std::vector<SHelpLanguage> languages;
};

// Parses the text; false with `error` ("line N: what") when a line breaks
// the format, a number repeats in a language, a page lacks its title or a
// link names a page its language does not have.
[[nodiscard]] bool ParseHelpFile(std::string_view text, SHelpFile& file, std::string& error);
// Reads and parses the file; false with `error` as above, or when the file
// cannot be read.
[[nodiscard]] bool ReadHelpFile(const std::string& path, SHelpFile& file, std::string& error);

// The language of the letter, else the English one, else the first; null
// for a file without languages.
const SHelpLanguage* FindHelpLanguage(const SHelpFile& file, char letter);
// The page of the number (kHelpContentsId: the first page); null when the
// language has none of it.
const SHelpPage* FindHelpPage(const SHelpLanguage& language, uint32_t id);
// The first page whose keyword or title is the word (letters compared
// without case); null when none is.
const SHelpPage* FindHelpPageByKeyword(const SHelpLanguage& language, std::string_view word);
// The numbers the page's links name, in their order.
std::vector<uint32_t> GetHelpLinks(const SHelpPage& page);
// The page as HTML for the help window: links as "page:<number>".
std::string HelpPageToHtml(const SHelpLanguage& language, const SHelpPage& page);

}  // namespace sv
