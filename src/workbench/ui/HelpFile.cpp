/*
 * Turns help text into languages and pages, looks pages up and renders one as HTML. ParseHelpFile
 * feeds CParser line by line, each call depending on the state earlier lines left, and checks
 * links only in Finish, since a link may name a later page. SplitInline is the one reader of links
 * and marks: the parser validates with it, GetHelpLinks collects from it and InlineHtml renders
 * from it. Lookups return pointers into the caller's file, good only while its vectors stay
 * unchanged.
 */
#include "workbench/ui/HelpFile.h"

#include <algorithm>
#include <charconv>

#include "workbench/ui/Resources.h"

namespace sv {

namespace help_file {

bool StartsWith(std::string_view line, std::string_view prefix) {
  return line.substr(0, prefix.size()) == prefix;
}

// The result is a view into the same characters, so it must not outlive them.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// The words of the text between blanks.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < text.size()) {
    // Runs of blanks yield no empty words. A tab doesn't separate, so it stays inside its word.
    const size_t start = text.find_first_not_of(' ', at);
    if (start == std::string_view::npos) break;
    size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    words.emplace_back(text.substr(start, end - start));
    at = end;
  }
  return words;
}

// The whole text must be digits: "8x" fails because reading stops before the end, and a value
// above 32 bits fails with an error code. On false, number may still have changed, as "8x" leaves
// 8 in it.
bool ParseNumber(std::string_view text, uint32_t& number) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, number);
  return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

// One piece of a body line: plain text, a link or a marked label.
struct SInline {
  enum EKind { kText, kLink, kLabel } kind = kText;
  // A view into the split line, which must outlive the piece.
  std::string_view text;
  uint32_t target = 0;
  // Tells [[8|]], whose own text is empty, from [[8]], which takes the target's title.
  bool hasOwnText = false;
};

// Splits a body line into its pieces; false at a link or mark that is not
// closed, or a link without a number.
bool SplitInline(std::string_view line, std::vector<SInline>& pieces) {
  // The caller's vector is reused from line to line, so old pieces go first. After a false return
  // it holds just the pieces before the fault.
  pieces.clear();
  size_t at = 0;
  while (at < line.size()) {
    const size_t link = line.find("[[", at);
    const size_t label = line.find('{', at);
    // npos is the largest size_t, so the minimum is the nearer opening, and npos only when neither
    // is left.
    const size_t next = std::min(link, label);
    if (next == std::string_view::npos) {
      pieces.push_back({SInline::kText, line.substr(at)});
      break;
    }
    if (next > at) pieces.push_back({SInline::kText, line.substr(at, next - at)});
    if (next == link) {
      const size_t close = line.find("]]", link + 2);
      if (close == std::string_view::npos) return false;
      // In "See [[8|keys]]" link is 4 and close 12, so inner is "8|keys"; the bar at 1 splits it
      // into the text "keys" and the number "8", and reading goes on at 14.
      std::string_view inner = line.substr(link + 2, close - link - 2);
      SInline piece{SInline::kLink, {}};
      const size_t bar = inner.find('|');
      if (bar != std::string_view::npos) {
        piece.text = inner.substr(bar + 1);
        piece.hasOwnText = true;
        inner = inner.substr(0, bar);
      }
      if (!ParseNumber(inner, piece.target)) return false;
      pieces.push_back(piece);
      at = close + 2;
    } else {
      const size_t close = line.find('}', label + 1);
      if (close == std::string_view::npos) return false;
      pieces.push_back({SInline::kLabel, line.substr(label + 1, close - label - 1)});
      at = close + 1;
    }
  }
  return true;
}

// Quotes are escaped along with the markup characters. Other bytes pass unchanged, which keeps
// UTF-8 sequences whole.
std::string Escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string InlineHtml(const SHelpLanguage& language, std::string_view line) {
  std::vector<SInline> pieces;
  // Lines stored by CParser have already passed this split; a line from elsewhere that fails it is
  // shown as plain text.
  if (!SplitInline(line, pieces)) return Escaped(line);
  std::string out;
  for (const SInline& piece : pieces) {
    if (piece.kind == SInline::kText) {
      out += Escaped(piece.text);
    } else if (piece.kind == SInline::kLabel) {
      out += "<b>" + Escaped(piece.text) + "</b>";
    } else {
      const SHelpPage* target = FindHelpPage(language, piece.target);
      // A link without own text and without a target page ends up with empty text; Finish refuses
      // such links in parsed files.
      const std::string_view text = piece.hasOwnText || target == nullptr ? piece.text : target->title;
      out += "<a href=\"page:" + std::to_string(piece.target) + "\">" + Escaped(text) + "</a>";
    }
  }
  return out;
}

// Fills the given file as it reads, so after a failure that file is half built and must be
// dropped. Call Line for each line in order, stop at the first false, then call Finish once.
class CParser {
 public:
  explicit CParser(SHelpFile& file) : file_(file) {}

  bool Line(std::string_view line, int number) {
    number_ = number;
    // Tested before the awaited title, so a comment may stand between @page and its title line.
    if (StartsWith(line, "#")) return true;
    // Comes before the directives: right after @page even another directive is refused as a
    // missing title.
    if (awaitingTitle_) return Title(line);
    // 9 is the length of "@language"; the offsets below match their own directives in the same
    // way.
    if (StartsWith(line, "@language")) return Language(Trimmed(line.substr(9)));
    if (StartsWith(line, "@title")) return LanguageTitle(Trimmed(line.substr(6)));
    if (StartsWith(line, "@page")) return Page(Trimmed(line.substr(5)));
    if (StartsWith(line, "@")) return Fail("an unknown directive");
    if (page_ == nullptr) return Trimmed(line).empty() || Fail("text outside a page");
    // The pieces are discarded. This split only refuses a bad line while its number is known; the
    // body keeps the source line.
    std::vector<SInline> pieces;
    if (!SplitInline(line, pieces)) return Fail("a link or {mark} that is not closed");
    page_->body.emplace_back(line);
    return true;
  }

  bool Finish() {
    if (awaitingTitle_) {
      // awaitingTitle_ is set only after page_ is, so the pointer is not null here.
      number_ = page_->line;
      return Fail("a page without its \"= title\" line");
    }
    for (const SHelpLanguage& language : file_.languages) {
      for (const SHelpPage& page : language.pages) {
        for (const uint32_t target : GetHelpLinks(page)) {
          if (FindHelpPage(language, target) == nullptr) {
            // Body lines carry no numbers of their own, so the message names the line where the
            // page starts.
            number_ = page.line;
            return Fail("the page links to page " + std::to_string(target) + ", which language " +
                        std::string(1, language.letter) + " lacks");
          }
        }
      }
    }
    return true;
  }

  const std::string& GetError() const { return error_; }

 private:
  bool Fail(const std::string& what) {
    error_ = "line " + std::to_string(number_) + ": " + what;
    return false;
  }

  bool Language(std::string_view letter) {
    if (letter.size() != 1 || letter[0] < 'A' || letter[0] > 'Z') return Fail("a language is one capital letter");
    for (const SHelpLanguage& language : file_.languages) {
      if (language.letter == letter[0]) return Fail("the language is there already");
    }
    file_.languages.push_back(SHelpLanguage{letter[0], {}, {}});
    // Closes the previous language's page; otherwise text before the next @page would be added to
    // it.
    page_ = nullptr;
    return true;
  }

  bool LanguageTitle(std::string_view title) {
    if (file_.languages.empty()) return Fail("a title before any @language");
    file_.languages.back().title = std::string(title);
    return true;
  }

  bool Page(std::string_view rest) {
    if (file_.languages.empty()) return Fail("a page before any @language");
    std::vector<std::string> words = Words(rest);
    SHelpPage page;
    // "6 browse search" gives id 6 and the keywords "browse" and "search".
    if (words.empty() || !ParseNumber(words[0], page.id)) return Fail("a page without its number");
    SHelpLanguage& language = file_.languages.back();
    if (FindHelpPage(language, page.id) != nullptr) return Fail("the page number is there already");
    page.keywords.assign(words.begin() + 1, words.end());
    page.line = number_;
    language.pages.push_back(std::move(page));
    // Taken after the push, which may move the pages to new storage and leave an earlier pointer
    // dangling.
    page_ = &language.pages.back();
    awaitingTitle_ = true;
    return true;
  }

  bool Title(std::string_view line) {
    if (!StartsWith(line, "= ") || Trimmed(line.substr(2)).empty()) {
      return Fail("a page's next line is its \"= title\"");
    }
    page_->title = std::string(Trimmed(line.substr(2)));
    awaitingTitle_ = false;
    return true;
  }

  SHelpFile& file_;
  // The page that takes body lines, inside the last language's pages; null until that language has
  // one.
  SHelpPage* page_ = nullptr;
  bool awaitingTitle_ = false;
  // The line Fail reports; Finish sets it back to the page at fault.
  int number_ = 0;
  std::string error_;
};

// Changes A to Z only, whatever the locale, so accented letters in UTF-8 must match byte for byte.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool SameWord(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal would otherwise read past a shorter b.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

}  // namespace help_file

bool ParseHelpFile(std::string_view text, SHelpFile& file, std::string& error) {
  SHelpFile parsed;
  help_file::CParser parser(parsed);
  int number = 0;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!parser.Line(line, ++number)) {
      error = parser.GetError();
      return false;
    }
    // Skips the newline. After a last line without one this passes the size and ends the loop, and
    // a final newline adds no empty line.
    at = end + 1;
  }
  if (!parser.Finish()) {
    error = parser.GetError();
    return false;
  }
  // The caller's file is replaced only here, so it stays as it was on every failure.
  file = std::move(parsed);
  return true;
}

bool ReadHelpFile(const std::string& path, SHelpFile& file, std::string& error) {
  std::string text;
  if (!ReadWholeFile(path, text)) {
    error = "the file cannot be read";
    return false;
  }
  return ParseHelpFile(text, file, error);
}

const SHelpLanguage* FindHelpLanguage(const SHelpFile& file, char letter) {
  const SHelpLanguage* english = nullptr;
  for (const SHelpLanguage& language : file.languages) {
    if (language.letter == letter) return &language;
    // Only remembered, as the wanted letter may still follow.
    if (language.letter == 'E') english = &language;
  }
  if (english != nullptr) return english;
  return file.languages.empty() ? nullptr : &file.languages.front();
}

const SHelpPage* FindHelpPage(const SHelpLanguage& language, uint32_t id) {
  if (id == kHelpContentsId) return language.pages.empty() ? nullptr : &language.pages.front();
  for (const SHelpPage& page : language.pages) {
    if (page.id == id) return &page;
  }
  return nullptr;
}

// Page order decides: a keyword on an earlier page wins over a matching title on a later one.
const SHelpPage* FindHelpPageByKeyword(const SHelpLanguage& language, std::string_view word) {
  for (const SHelpPage& page : language.pages) {
    if (help_file::SameWord(page.title, word)) return &page;
    for (const std::string& keyword : page.keywords) {
      if (help_file::SameWord(keyword, word)) return &page;
    }
  }
  return nullptr;
}

// A page linked twice is listed twice.
std::vector<uint32_t> GetHelpLinks(const SHelpPage& page) {
  std::vector<uint32_t> links;
  std::vector<help_file::SInline> pieces;
  for (const std::string& line : page.body) {
    if (!help_file::SplitInline(line, pieces)) continue;
    for (const help_file::SInline& piece : pieces) {
      if (piece.kind == help_file::SInline::kLink) links.push_back(piece.target);
    }
  }
  return links;
}

// At most one block is open at a time: text gathered in paragraph, or a list already begun in
// html. Each kind of line closes the other before adding its own, so "- a", "- b", "c" gives one
// list of two items, then a paragraph.
std::string HelpPageToHtml(const SHelpLanguage& language, const SHelpPage& page) {
  using help_file::InlineHtml;
  std::string html = "<h2>" + help_file::Escaped(page.title) + "</h2>\n";
  std::string paragraph;
  bool inList = false;
  const auto endParagraph = [&] {
    // Nothing gathered writes nothing, so repeated blank lines leave no empty paragraphs.
    if (!paragraph.empty()) html += "<p>" + paragraph + "</p>\n";
    paragraph.clear();
  };
  const auto endList = [&] {
    if (inList) html += "</ul>\n";
    inList = false;
  };
  for (const std::string& source : page.body) {
    // Trimmed first, so an indented "- " still counts as a list item.
    const std::string_view line = help_file::Trimmed(source);
    if (line.empty()) {
      endParagraph();
      endList();
    } else if (help_file::StartsWith(line, "== ")) {
      endParagraph();
      endList();
      html += "<h3>" + InlineHtml(language, line.substr(3)) + "</h3>\n";
    } else if (help_file::StartsWith(line, "- ")) {
      endParagraph();
      if (!inList) html += "<ul>\n";
      inList = true;
      html += "<li>" + InlineHtml(language, line.substr(2)) + "</li>\n";
    } else {
      endList();
      if (!paragraph.empty()) paragraph += ' ';
      paragraph += InlineHtml(language, line);
    }
  }
  // The body may end without a blank line, so whatever is still open is closed here.
  endParagraph();
  endList();
  return html;
}

}  // namespace sv
