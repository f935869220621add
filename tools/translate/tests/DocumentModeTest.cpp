// translate's file mode end to end: the program itself, on the core
// installation and its real rules, translates one document per format,
// and an outside reader compares the document before and after.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "converter/ZipXml.h"
#include "support/ChildOutcome.h"
#include "support/DocumentOracle.h"
#include "support/OfficeFixtures.h"
#include "support/RichDocuments.h"
#include "support/ScratchDir.h"

namespace {

class DocumentModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.IsValid());
    if (!DocumentOracleRuns()) GTEST_SKIP() << "python3 is not there to read the documents";
  }

  // Runs translate English to Spanish with the further arguments (each
  // quoted) in the scratch directory; its exit code, its standard error in
  // errors_.
  int Translate(const std::vector<std::string>& arguments) { return TranslateBetween("eng", "spa", arguments); }

  // The same from one language to another.
  int TranslateBetween(const std::string& from, const std::string& to, const std::vector<std::string>& arguments) {
    std::string command = "cd '" + scratch_.PathText() + "' && '" WB_TRANSLATE_PROGRAM "' --from " + from +
                          " --to " + to + " --installation '" WB_CORE_INSTALLATION "'";
    for (const std::string& argument : arguments) command += " '" + argument + "'";
    // The shell writes the exit code where the test reads it, beside the
    // standard error, both outside the scratch directory's listing.
    command += " 2> '" + records_.FilePathText("errors") + "'; echo $? > '" + records_.FilePathText("code") + "'";
    if (std::system(command.c_str()) != 0) return -1;
    errors_ = records_.ReadFile("errors");
    const std::string code = records_.ReadFile("code");
    return code.empty() ? -1 : std::atoi(code.c_str());
  }

  // Translates the document `in` into `out` in the scratch directory.
  int TranslateFile(const std::string& from, const std::string& to, const std::string& in, const std::string& out) {
    return TranslateBetween(from, to, {in, out});
  }

  std::vector<std::string> Leaves() const {
    std::vector<std::string> leaves;
    for (const auto& entry : std::filesystem::directory_iterator(scratch_.Path())) {
      leaves.push_back(entry.path().filename().string());
    }
    std::sort(leaves.begin(), leaves.end());
    return leaves;
  }

  std::vector<std::string> Facts(const std::string& leaf, const std::string& format = std::string()) {
    std::vector<std::string> facts;
    EXPECT_TRUE(DescribeDocument(scratch_.FilePathText(leaf), facts, format))
        << leaf << ": " << (facts.empty() ? "" : facts[0]);
    return facts;
  }

  // Starts translate on a document of many pages in the scratch directory
  // ("long.txt" into "long-es.txt"); the child's id, or -1.
  pid_t StartLongRun() {
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "They go to Madrid. The house is big.\n";
    if (!scratch_.WriteFile("long.txt", text)) return -1;
    const std::string program = WB_TRANSLATE_PROGRAM;
    const std::string input = scratch_.FilePathText("long.txt");
    const std::string output = scratch_.FilePathText("long-es.txt");
    const pid_t child = fork();
    if (child == 0) {
      const int null = open("/dev/null", O_WRONLY);
      if (null >= 0) dup2(null, STDERR_FILENO);
      execl(program.c_str(), program.c_str(), "--from", "eng", "--to", "spa", "--installation",
            WB_CORE_INSTALLATION, input.c_str(), output.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    return child;
  }
  // Waits (with a deadline) until the file beside the output shows that
  // the run has begun its work, and its work directory records that file.
  bool WaitUntilBegun(pid_t child) {
    const std::string part = ".long-es.txt.part" + std::to_string(child) + "-";
    auto begun = [&] {
      for (const std::string& leaf : Leaves()) {
        if (leaf.starts_with(part)) return RecordsItsFile(child);
      }
      return false;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!begun() && std::chrono::steady_clock::now() < deadline && waitpid(child, nullptr, WNOHANG) == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return begun();
  }
  static std::filesystem::path TemporaryFolder() {
    const char* temporary = std::getenv("TMPDIR");
    return temporary != nullptr && *temporary != '\0' ? temporary : "/tmp";
  }
  // How many work directories of the process are in the temporary folder.
  static int WorkDirectoriesOf(pid_t process) {
    const std::string own = "mdf" + std::to_string(process) + "-";
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TemporaryFolder())) {
      if (entry.path().filename().string().starts_with(own)) ++count;
    }
    return count;
  }
  // Whether a work directory of the process records the file beside its
  // output (the link "tied" in it is made once that file is there).
  static bool RecordsItsFile(pid_t process) {
    const std::string own = "mdf" + std::to_string(process) + "-";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(TemporaryFolder(), error)) {
      if (entry.path().filename().string().starts_with(own) &&
          std::filesystem::is_symlink(entry.path() / "tied", error)) {
        return true;
      }
    }
    return false;
  }
  // The id of a process that ran and has ended (and was reaped).
  static pid_t EndedProcess() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    if (child > 0) (void)waitpid(child, nullptr, 0);
    return child;
  }

  // The text member of an office document in the scratch directory.
  int ReadOfficeText(const std::string& leaf, const std::string& format, std::string& member) {
    mdfconv::CZipReader archive(scratch_.FilePathText(leaf).c_str());
    return mdfconv::ReadMember(archive, format == "odt" ? "content.xml" : "word/document.xml", member);
  }

  CScratchDir scratch_;
  CScratchDir records_;
  std::string errors_;
};

bool Holds(const std::vector<std::string>& words, const std::string& word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// The links', images' and note's targets stay, their texts translated.
std::vector<std::string> Targets(std::vector<std::string> facts) {
  for (std::string& fact : facts) fact = fact.substr(0, fact.find('|'));
  return facts;
}

// Each format comes back as a document of its format that the outside
// reader opens, with as many paragraphs, the same links, images, spans,
// emphasis and protected text, the text translated ("house" is "casa"
// inside and outside every link, note, box, header and content control),
// and nothing else left in the directory.
TEST_F(DocumentModeTest, EveryFormatComesBackTranslatedWithAllItHeld) {
  for (const std::string format : {"txt", "html", "rtf", "odt", "docx"}) {
    SCOPED_TRACE(format);
    const std::string source = "in." + format;
    const std::string target = "out." + format;
    ASSERT_TRUE(rich_documents::WriteRichDocument(scratch_.FilePathText(source), format));
    EXPECT_EQ(Translate({source, target}), 0) << errors_;
    EXPECT_EQ(errors_, "");
    EXPECT_EQ(Leaves(), (std::vector<std::string>{source, target}));
    const std::vector<std::string> before = Facts(source);
    const std::vector<std::string> after = Facts(target);
    for (const char* kept : {"paragraphs ", "span ", "emphasis ", "protected ", "groups "}) {
      EXPECT_EQ(FactsNamed(after, kept), FactsNamed(before, kept)) << kept;
    }
    for (const char* retold : {"link ", "image "}) {
      EXPECT_EQ(Targets(FactsNamed(after, retold)), Targets(FactsNamed(before, retold))) << retold;
      if (!FactsNamed(before, retold).empty()) {
        EXPECT_NE(FactsNamed(after, retold), FactsNamed(before, retold)) << retold;
      }
    }
    for (const char* translated : {"link ", "note ", "frame ", "title ", "header ", "control "}) {
      for (const std::string& text : FactsNamed(after, translated)) {
        EXPECT_EQ(text.find("house"), std::string::npos) << translated << text;
      }
    }
    const std::vector<std::string> words = FactsNamed(after, "word ");
    EXPECT_FALSE(Holds(words, "house"));
    EXPECT_TRUE(Holds(words, "casa"));
    if (format == "html") {
      EXPECT_TRUE(Holds(words, "print") && Holds(words, "Keep"));
      EXPECT_EQ(FactsNamed(after, "lang "), std::vector<std::string>{"es"});
      // The blank between two runs stays between them.
      EXPECT_NE(scratch_.ReadFile(target).find("</em> <strong>"), std::string::npos) << scratch_.ReadFile(target);
    }
    std::filesystem::remove(scratch_.FilePath(source));
    std::filesystem::remove(scratch_.FilePath(target));
  }
}

// --format names the format of an input whose name does not; the output
// may then go without an ending too.
TEST_F(DocumentModeTest, FormatNamesWhatTheNameDoesNot) {
  ASSERT_TRUE(rich_documents::WriteRichDocument(scratch_.FilePathText("page"), "html"));
  EXPECT_EQ(Translate({"--format", "html", "page", "translated"}), 0) << errors_;
  EXPECT_EQ(Leaves(), (std::vector<std::string>{"page", "translated"}));
  const std::vector<std::string> words = FactsNamed(Facts("translated", "html"), "word ");
  EXPECT_TRUE(Holds(words, "casa"));
  EXPECT_EQ(Translate({"page", "translated"}), 2);
  EXPECT_NE(errors_.find("--format"), std::string::npos) << errors_;
}

// A run that cannot finish says why, with its exit code, and leaves the
// directory as it was: an existing target keeps its bytes, and no part
// file stays behind.
TEST_F(DocumentModeTest, AFailedRunLeavesTheTargetAsItWas) {
  ASSERT_TRUE(rich_documents::WriteRichDocument(scratch_.FilePathText("in.html"), "html"));
  ASSERT_TRUE(scratch_.WriteFile("broken.docx", "PK\x03\x04 not an archive"));
  ASSERT_TRUE(scratch_.WriteFile("out.docx", "what was there"));
  ASSERT_TRUE(scratch_.WriteFile("out.html", "what was there"));
  struct SCase {
    std::vector<std::string> arguments;
    int exitCode;
    const char* says;
  };
  const SCase cases[] = {
      {{"in.html", "no such directory/out.html"}, 4, "does not exist"},
      {{"broken.docx", "out.docx"}, 5, "broken.docx"},
      {{"missing.html", "out.html"}, 5, "missing.html"},
      {{"in.html", "out.rtf"}, 2, "keeps its document's format"},
      {{"in.html"}, 2, "both an input and an output"},
  };
  const std::vector<std::string> leaves = Leaves();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    EXPECT_EQ(Translate(c.arguments), c.exitCode);
    EXPECT_NE(errors_.find(c.says), std::string::npos) << errors_;
    EXPECT_EQ(Leaves(), leaves);
    EXPECT_EQ(scratch_.ReadFile("out.docx"), "what was there");
    EXPECT_EQ(scratch_.ReadFile("out.html"), "what was there");
  }
}

// A document of many pages reports how far it is, a line per tenth when
// standard error is no terminal, and ends at 100%; a short one says
// nothing.
TEST_F(DocumentModeTest, ALongDocumentReportsItsProgress) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += "They go to Madrid.\n";
  ASSERT_TRUE(scratch_.WriteFile("long.txt", text));
  EXPECT_EQ(Translate({"long.txt", "long-es.txt"}), 0);
  EXPECT_NE(errors_.find("translate: long.txt: 10% translated\n"), std::string::npos) << errors_;
  EXPECT_TRUE(errors_.ends_with("translate: long.txt: 100% translated\n")) << errors_;
  const std::string translated = scratch_.ReadFile("long-es.txt");
  EXPECT_EQ(std::count(translated.begin(), translated.end(), '\n'), 300);
  EXPECT_EQ(translated.find("They"), std::string::npos);
}

// The output that is the input's own file, under whatever name, is
// refused before anything is read: usage, both names said, the input's
// bytes as they were and nothing else made.
TEST_F(DocumentModeTest, TheInputsOwnFileIsNeverTheOutput) {
  const std::string text = "The house is big.\n";
  ASSERT_TRUE(scratch_.WriteFile("in.txt", text));
  std::filesystem::create_hard_link(scratch_.FilePath("in.txt"), scratch_.FilePath("hard.txt"));
  std::filesystem::create_symlink(scratch_.FilePath("in.txt"), scratch_.FilePath("soft.txt"));
  ASSERT_TRUE(scratch_.MakeDirectory("sub"));
  const std::vector<std::string> leaves = Leaves();
  for (const std::string output : {"in.txt", "./in.txt", "sub/../in.txt", "hard.txt", "soft.txt"}) {
    SCOPED_TRACE(output);
    EXPECT_EQ(Translate({"in.txt", output}), 2);
    EXPECT_NE(errors_.find("\"in.txt\" and \"" + output + "\" are the same file"), std::string::npos) << errors_;
    EXPECT_EQ(scratch_.ReadFile("in.txt"), text);
    EXPECT_EQ(Leaves(), leaves);
  }
}

// An output that is a symbolic link is written through it, as a copy
// would be: the file it names holds the translation (made when it is
// missing, through a chain of links too), the link stays. A device is
// written into; one that is full is a failed write.
TEST_F(DocumentModeTest, AnOutputLinkIsWrittenThrough) {
  ASSERT_TRUE(scratch_.WriteFile("in.txt", "The house is big.\n"));
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link, what it names
    bool targetThere;
  } cases[] = {
      {"to a file", {{"link.txt", "real.txt"}}, true},
      {"to a missing file", {{"link.txt", "real.txt"}}, false},
      {"to a missing file, absolute", {{"link.txt", scratch_.FilePathText("real.txt")}}, false},
      {"to a link to a missing file", {{"link.txt", "middle.txt"}, {"middle.txt", "real.txt"}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.targetThere) {
      ASSERT_TRUE(scratch_.WriteFile("real.txt", "what was there"));
    }
    std::vector<std::string> leaves = {"in.txt", "real.txt"};
    for (const auto& [link, named] : c.links) {
      std::filesystem::create_symlink(named, scratch_.FilePath(link));
      leaves.push_back(link);
    }
    std::sort(leaves.begin(), leaves.end());
    EXPECT_EQ(Translate({"in.txt", "link.txt"}), 0) << errors_;
    for (const auto& [link, named] : c.links) EXPECT_TRUE(std::filesystem::is_symlink(scratch_.FilePath(link))) << link;
    EXPECT_FALSE(std::filesystem::is_symlink(scratch_.FilePath("real.txt")));
    EXPECT_NE(scratch_.ReadFile("real.txt").find("casa"), std::string::npos) << scratch_.ReadFile("real.txt");
    EXPECT_EQ(Leaves(), leaves);
    for (const std::string& leaf : leaves) {
      if (leaf != "in.txt") std::filesystem::remove(scratch_.FilePath(leaf));
    }
  }
  if (std::filesystem::exists("/dev/full")) {
    EXPECT_EQ(Translate({"in.txt", "/dev/full"}), 4);
    EXPECT_NE(errors_.find("/dev/full"), std::string::npos) << errors_;
  }
}

// An office document with a damaged member is the input's fault: the
// input's exit code, and the output is not touched.
TEST_F(DocumentModeTest, ADamagedInputIsReportedAsTheInputs) {
  ASSERT_TRUE(rich_documents::WriteRichDocument(scratch_.FilePathText("in.odt"), "odt"));
  std::string archive = scratch_.ReadFile("in.odt");
  // The last member's bytes (stored members are kept as they are): a byte
  // in the middle of the archive's data is changed.
  const size_t directory = archive.rfind(std::string("PK\x01\x02", 4));
  ASSERT_NE(directory, std::string::npos);
  const size_t last = archive.rfind(std::string("PK\x03\x04", 4), directory);
  ASSERT_NE(last, std::string::npos);
  const size_t at = last + 30 + (directory - last - 30) / 2;
  archive[at] = static_cast<char>(archive[at] ^ 0x55);
  ASSERT_TRUE(scratch_.WriteFile("in.odt", archive));
  ASSERT_TRUE(scratch_.WriteFile("out.odt", "what was there"));
  EXPECT_EQ(Translate({"in.odt", "out.odt"}), 5) << errors_;
  EXPECT_NE(errors_.find("in.odt\" is damaged"), std::string::npos) << errors_;
  EXPECT_EQ(scratch_.ReadFile("out.odt"), "what was there");
  EXPECT_EQ(Leaves(), (std::vector<std::string>{"in.odt", "out.odt"}));
}

// Text saved as UTF-16 (with its mark, in either byte order) is read as
// such, in a document and on standard input, and written back in the same
// encoding, mark first: the translation, line ends and all.
TEST_F(DocumentModeTest, Utf16TextComesBackAsUtf16) {
  const std::string english = "The house is white.\r\nThey go to Madrid \xE2\x86\x92 now.\r\n";
  auto utf16 = [](const std::string& utf8, bool big) {
    std::string out = big ? "\xFE\xFF" : "\xFF\xFE";
    for (size_t at = 0; at < utf8.size();) {
      uint32_t code = static_cast<uint8_t>(utf8[at]);
      size_t length = 1;
      if (code >= 0xE0) {
        code = (code & 0x0F) << 12 | (static_cast<uint8_t>(utf8[at + 1]) & 0x3F) << 6 |
               (static_cast<uint8_t>(utf8[at + 2]) & 0x3F);
        length = 3;
      } else if (code >= 0xC0) {
        code = (code & 0x1F) << 6 | (static_cast<uint8_t>(utf8[at + 1]) & 0x3F);
        length = 2;
      }
      at += length;
      const char high = static_cast<char>(code >> 8);
      const char low = static_cast<char>(code & 0xFF);
      out += big ? high : low;
      out += big ? low : high;
    }
    return out;
  };
  for (const bool big : {false, true}) {
    SCOPED_TRACE(big ? "big-endian" : "little-endian");
    const std::string source = utf16(english, big);
    ASSERT_TRUE(scratch_.WriteFile("in.txt", source));
    EXPECT_EQ(Translate({"in.txt", "out.txt"}), 0) << errors_;
    const std::string document = scratch_.ReadFile("out.txt");
    ASSERT_TRUE(document.starts_with(source.substr(0, 2)));
    EXPECT_NE(document.find(utf16("La casa es blanca.\r\n", big).substr(2)), std::string::npos);
    EXPECT_NE(document.find(utf16(" \xE2\x86\x92 ", big).substr(2)), std::string::npos);
    EXPECT_EQ(document.find(utf16("house", big).substr(2)), std::string::npos);
    const std::string command = "'" WB_TRANSLATE_PROGRAM "' --from eng --to spa --installation '" WB_CORE_INSTALLATION
                                "' < '" + scratch_.FilePathText("in.txt") + "' > '" +
                                scratch_.FilePathText("piped.txt") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string piped = scratch_.ReadFile("piped.txt");
    EXPECT_TRUE(piped.starts_with(utf16("La casa es blanca.\r\nEllos van a Madrid \xE2\x86\x92 ", big))) << piped;
    EXPECT_TRUE(piped.ends_with(utf16(".\r\n", big).substr(2))) << piped;
    EXPECT_EQ(piped.find(utf16("house", big).substr(2)), std::string::npos);
    std::filesystem::remove(scratch_.FilePath("out.txt"));
    std::filesystem::remove(scratch_.FilePath("piped.txt"));
  }
}

// A direction whose rule base is missing starts, says which file is
// missing, and comes out untranslated (translated only in part).
TEST_F(DocumentModeTest, AMissingRuleBaseIsNamed) {
  ASSERT_TRUE(scratch_.MakeDirectory("installation"));
  for (const auto& entry : std::filesystem::directory_iterator(WB_CORE_INSTALLATION)) {
    const std::string leaf = entry.path().filename().string();
    if (leaf.starts_with("ESGEN.RUL")) continue;
    std::filesystem::create_symlink(entry.path(), scratch_.FilePath("installation/" + leaf));
  }
  ASSERT_TRUE(scratch_.WriteFile("in.txt", "The house is white.\n"));
  const std::string command = "'" WB_TRANSLATE_PROGRAM "' --from eng --to spa --installation '" +
                              scratch_.FilePathText("installation") + "' < '" + scratch_.FilePathText("in.txt") +
                              "' > '" + scratch_.FilePathText("out.txt") + "' 2> '" +
                              records_.FilePathText("errors") + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string errors = records_.ReadFile("errors");
  EXPECT_NE(errors.find("installation/ESGEN.RUL is missing or damaged"), std::string::npos) << errors;
  EXPECT_EQ(scratch_.ReadFile("out.txt"), "The house is white.\n");
}

// What the user gives comes back, per format: characters Windows-1252
// lacks (no "?" and no "¿" the input lacked), spaces of other kinds where
// they stood with the words around them translated, the layout of plain
// text, links that touch each its own, preformatted text as it was, an
// object before a line break still before it, RTF table names with their
// fallbacks. Each output is read back by the outside
// reader (the links, words and paragraphs it finds) and its bytes are
// looked at for what that reader cannot tell.
TEST_F(DocumentModeTest, WhatTheUserGivesComesBackUnchangedAroundTheTranslation) {
  const std::string arrow = "\xE2\x86\x92";
  const std::string nbsp = "\xC2\xA0";
  const std::string narrow = "\xE2\x80\xAF";
  const struct {
    const char* name;
    std::string source;
    std::vector<std::string> kept;     // byte strings the output holds
    std::vector<std::string> missing;  // and ones it must not
    std::vector<std::string> words;    // words the outside reader finds in it
  } cases[] = {
      {"chars.txt", "They go to Madrid " + arrow + " \xC5\x81\xC3\xB3" "d\xC5\xBA \xF0\x9F\x98\x80.\n",
       {arrow, "\xC5\x81\xC3\xB3" "d\xC5\xBA", "\xF0\x9F\x98\x80"}, {"?", "\xC2\xBF"}, {"Ellos", "van"}},
      {"spaces.txt", "The house" + nbsp + "is white" + narrow + "!\n", {nbsp, narrow + "!"}, {"house"}, {"casa"}},
      {"layout.txt", "  The house is white.\r\n\tThey go to Madrid.\tThe house.\r\nThe house \xE2\x80\x94 white.\r\n",
       {"  La casa es blanca.\r\n\t", ".\t", "\r\n", " \xE2\x80\x94 "}, {"house"}, {"casa", "Madrid"}},
      {"marked.txt", "\xEF\xBB\xBFThe house is white.\n", {"\xEF\xBB\xBFLa casa"}, {"?"}, {"casa"}},
      {"chars.html", "<p>They go to Madrid " + arrow + " now&#8239;!</p>\n", {arrow, "&#8239;!"}, {"?"}, {"Ellos"}},
      {"links.html",
       "<h2>The house<a class=\"headerlink\" href=\"#h\">\xC2\xB6</a></h2>\n"
       "<p>Use <a href=\"a\">ext2</a>/<a href=\"b\">ext3</a>/<a href=\"c\">ext4</a> in the house.</p>\n"
       "<pre>/* the house */\nsearch --no-floppy</pre>\n",
       {"<a href=\"a\">ext2</a>/<a href=\"b\">ext3</a>/<a href=\"c\">ext4</a>", "href=\"#h\">\xC2\xB6</a>",
        "<pre>/* the house */\nsearch --no-floppy</pre>"},
       {}, {"casa"}},
      // The full stop the target puts before the closing quote stays
      // outside neither: the link stays one; a comma that stood between
      // two bold words stays outside them.
      {"quoted.html",
       "<p>Read <a href=\"x\">\xE2\x80\x9CThe house is white\xE2\x80\x9D</a>.</p>\n"
       "<p><b>The house</b>, <b>the dog</b>.</p>\n",
       {"</b>, <b>"}, {"</a>.<a"}, {"casa"}},
      {"objects.html", "<p>The house<img src=\"a.png\"><br>is white.</p>\n", {"<img src=\"a.png\"><br>"}, {"house"},
       {"casa"}},
      {"objects.rtf", "{\\rtf1\\ansi\\f0 The house\\chftn\\line is white.\\par}", {"\\chftn\\line"}, {"house"},
       {"casa"}},
      {"spaces.html", "<p>The house&nbsp;is white&#8239;!</p>\n", {"&nbsp;", "&#8239;!"}, {"house"}, {"casa"}},
      {"spaces.rtf", "{\\rtf1\\ansi The house\\~is white.\\par\n}", {"\\~"}, {"house"}, {"casa"}},
      {"table.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Caf\\u233?e Sans;}}\\f0 The house is white.\\par\n}",
       {"Caf\\u233?e Sans;"}, {"house"}, {"casa"}},
      // Runs of blanks and a form feed where they stood, options and
      // symbols as written, quotes around a path with their spacing, and
      // the blank before an RTF \uc0 character.
      {"columns.txt", "|house       |white |\nThe house is white. Run ls -la now.\n\fThe house is white.\n",
       {"|house       |white |\n", " ls -la ", "\n\fLa casa"}, {"ls la"}, {"casa"}},
      {"columns.html", "<p>The house  is\n  white. Use // and C# in \"/\".</p>\n",
       {"casa  es\n  blanca", " // ", " C# ", " \"/\"."}, {"/ /", "C #"}, {"casa"}},
      {"arrow.rtf", "{\\rtf1\\ansi The house is white \\uc0 \\u8594 .\\par\n}", {"blanca \\uc0 \\u8594 ."}, {"house"},
       {"casa"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = std::string("out-") + c.name;
    ASSERT_TRUE(scratch_.WriteFile(c.name, c.source));
    EXPECT_EQ(Translate({c.name, target}), 0) << errors_;
    const std::string output = scratch_.ReadFile(target);
    for (const std::string& kept : c.kept) EXPECT_NE(output.find(kept), std::string::npos) << kept << "\n" << output;
    for (const std::string& gone : c.missing) EXPECT_EQ(output.find(gone), std::string::npos) << gone << "\n" << output;
    const std::vector<std::string> before = Facts(c.name);
    const std::vector<std::string> after = Facts(target);
    EXPECT_EQ(Targets(FactsNamed(after, "link ")), Targets(FactsNamed(before, "link ")));
    EXPECT_EQ(FactsNamed(after, "paragraphs"), FactsNamed(before, "paragraphs"));
    const std::vector<std::string> words = FactsNamed(after, "word ");
    for (const std::string& word : c.words) EXPECT_TRUE(Holds(words, word)) << word << "\n" << output;
    std::filesystem::remove(scratch_.FilePath(c.name));
    std::filesystem::remove(scratch_.FilePath(target));
  }
}

// The office formats carry characters Windows-1252 lacks through the
// translation too (no "?", no "¿" the input lacked), as read back by the
// outside reader, and the words around them are translated.
TEST_F(DocumentModeTest, OfficeDocumentsKeepWhatWindows1252Lacks) {
  const std::string text = "They go to Madrid \xE2\x86\x92 now in \xC5\x81\xC3\xB3" "d\xC5\xBA \xF0\x9F\x98\x80.";
  ASSERT_TRUE(office_fixtures::WriteOffice(
      scratch_.FilePathText("in.odt"), "odt", office_fixtures::OdtContent("<text:p>" + text + "</text:p>")));
  ASSERT_TRUE(office_fixtures::WriteOffice(
      scratch_.FilePathText("in.docx"), "docx",
      office_fixtures::DocxDocument("<w:p><w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>")));
  for (const std::string format : {"odt", "docx"}) {
    SCOPED_TRACE(format);
    EXPECT_EQ(Translate({"in." + format, "out." + format}), 0) << errors_;
    const std::vector<std::string> words = FactsNamed(Facts("out." + format), "word ");
    for (const std::string word : {"Ellos", "van", "\xC5\x81\xC3\xB3" "d\xC5\xBA"}) EXPECT_TRUE(Holds(words, word)) << word;
    std::string member;
    ASSERT_EQ(ReadOfficeText("out." + format, format, member), 0);
    for (const std::string kept : {"\xE2\x86\x92", "\xF0\x9F\x98\x80"}) {
      EXPECT_NE(member.find(kept), std::string::npos) << member;
    }
    // The body, past the declaration's "?".
    const std::string body = member.substr(member.find(format == "odt" ? "<office:body" : "<w:body"));
    for (const std::string gone : {"?", "\xC2\xBF"}) EXPECT_EQ(body.find(gone), std::string::npos) << body;
  }
}

// In the office formats a space of another kind is a blank to the words,
// as in plain text: a document with no-break and narrow spaces between
// its words translates as the one with blanks there, and each space comes
// back between the same translated words, in the format of the run it
// stood in.
TEST_F(DocumentModeTest, OfficeSpacesOfOtherKindsTranslateAsBlanks) {
  const std::string nbsp = "\xC2\xA0";
  const std::string narrow = "\xE2\x80\xAF";
  const std::vector<std::string> sentences = {"The white house is big.", "They go to Madrid with the big dog.",
                                              "The house is white and the dog is big."};
  for (const std::string format : {"odt", "docx"}) {
    for (const std::string& sentence : sentences) {
      SCOPED_TRACE(format + ": " + sentence);
      // Each blank but the first becomes a space of another kind.
      std::string spaced;
      size_t blanks = 0;
      for (const char c : sentence) {
        if (c == ' ' && blanks++ > 0) {
          spaced += blanks % 2 == 0 ? nbsp : narrow;
        } else {
          spaced += c;
        }
      }
      for (const auto& [leaf, text] : {std::pair{std::string("plain"), sentence}, std::pair{std::string("spaced"), spaced}}) {
        const std::string member =
            format == "odt" ? office_fixtures::OdtContent("<text:p>" + text + "</text:p>")
                            : office_fixtures::DocxDocument(
                                  "<w:p><w:r><w:rPr><w:i/></w:rPr><w:t xml:space=\"preserve\">" + text +
                                  "</w:t></w:r></w:p>");
        const std::string in = leaf + "." + format;
        ASSERT_TRUE(office_fixtures::WriteOffice(scratch_.FilePathText(in), format, member));
        std::filesystem::remove(scratch_.FilePath("out-" + in));
        EXPECT_EQ(Translate({in, "out-" + in}), 0) << errors_;
      }
      EXPECT_EQ(FactsNamed(Facts("out-spaced." + format), "word "), FactsNamed(Facts("out-plain." + format), "word "));
      std::string plain;
      std::string spacedOut;
      ASSERT_EQ(ReadOfficeText("out-plain." + format, format, plain), 0);
      ASSERT_EQ(ReadOfficeText("out-spaced." + format, format, spacedOut), 0);
      std::string text = rich_documents::OfficeBodyText(spacedOut);
      size_t spaces = 0;
      for (const std::string& space : {nbsp, narrow}) {
        for (size_t at = text.find(space); at != std::string::npos; at = text.find(space)) {
          text.replace(at, space.size(), " ");
          ++spaces;
        }
      }
      EXPECT_EQ(spaces, blanks - 1) << spacedOut;
      EXPECT_EQ(text, rich_documents::OfficeBodyText(plain)) << spacedOut;
      if (format == "docx") {
        for (size_t at = spacedOut.find("<w:r>"); at != std::string::npos; at = spacedOut.find("<w:r>", at + 1)) {
          EXPECT_EQ(spacedOut.compare(at, 26, "<w:r><w:rPr><w:i/></w:rPr>"), 0) << spacedOut.substr(at);
        }
      }
    }
  }
}

// A paragraph of a preformatted style (code, commands) is kept as it
// stands, its spacing and its words, in both office formats; the others
// are translated.
TEST_F(DocumentModeTest, OfficePreformattedParagraphsStayAsTheyAre) {
  const std::string code = "/* the  house */ search --no-floppy";
  const std::string odt = office_fixtures::OdtContent(
      "<text:p>The house is white.</text:p><text:p text:style-name=\"Preformatted_20_Text\">/* the <text:s/>house */ "
      "search --no-floppy</text:p>");
  const std::string docx = office_fixtures::DocxDocument(
      "<w:p><w:r><w:t>The house is white.</w:t></w:r></w:p><w:p><w:pPr><w:pStyle w:val=\"HTMLPreformatted\"/></w:pPr>"
      "<w:r><w:t xml:space=\"preserve\">" + code + "</w:t></w:r></w:p>");
  const std::string docxStyles =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:styles "
      "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:style w:type=\"paragraph\" "
      "w:styleId=\"HTMLPreformatted\"><w:name w:val=\"HTML Preformatted\"/></w:style></w:styles>";
  ASSERT_TRUE(office_fixtures::WriteOffice(scratch_.FilePathText("in.odt"), "odt", odt));
  ASSERT_TRUE(office_fixtures::WriteOffice(scratch_.FilePathText("in.docx"), "docx", docx, docxStyles));
  for (const std::string format : {"odt", "docx"}) {
    SCOPED_TRACE(format);
    EXPECT_EQ(Translate({"in." + format, "out." + format}), 0) << errors_;
    std::string before;
    std::string after;
    ASSERT_EQ(ReadOfficeText("in." + format, format, before), 0);
    ASSERT_EQ(ReadOfficeText("out." + format, format, after), 0);
    const std::string kept = format == "odt" ? "/* the <text:s/>house */ search --no-floppy" : code;
    EXPECT_NE(after.find(kept), std::string::npos) << after;
    EXPECT_NE(after.find("La casa es blanca."), std::string::npos) << after;
  }
}

// A run of a code character style inside a paragraph is kept as it
// stands, its spacing and its words, as HTML's code is; the words around
// it are translated.
TEST_F(DocumentModeTest, OfficeCodeRunsStayAsTheyAre) {
  const std::string code = "the  house --no-floppy";
  const struct {
    const char* format;
    std::string member;
    std::string kept;
  } cases[] = {
      {"odt",
       office_fixtures::OdtContent(
           "<text:p>The house is white and <text:span text:style-name=\"Source_20_Text\">the <text:s/>house "
           "--no-floppy</text:span> is big.</text:p>"),
       "<text:span text:style-name=\"Source_20_Text\">the <text:s/>house --no-floppy</text:span>"},
      {"docx",
       office_fixtures::DocxDocument(
           "<w:p><w:r><w:t xml:space=\"preserve\">The house is white and </w:t></w:r>"
           "<w:r><w:rPr><w:rStyle w:val=\"HTMLCode\"/></w:rPr><w:t xml:space=\"preserve\">" + code + "</w:t></w:r>"
           "<w:r><w:t xml:space=\"preserve\"> is big.</w:t></w:r></w:p>"),
       "<w:rStyle w:val=\"HTMLCode\"/></w:rPr><w:t xml:space=\"preserve\">" + code + "</w:t>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    const std::string format = c.format;
    ASSERT_TRUE(office_fixtures::WriteOffice(scratch_.FilePathText("in." + format), format, c.member));
    EXPECT_EQ(Translate({"in." + format, "out." + format}), 0) << errors_;
    std::string after;
    ASSERT_EQ(ReadOfficeText("out." + format, format, after), 0);
    EXPECT_NE(after.find(c.kept), std::string::npos) << after;
    EXPECT_NE(after.find("La casa es blanca"), std::string::npos) << after;
    const std::vector<std::string> words = FactsNamed(Facts("out." + format), "word ");
    for (const std::string word : {"house", "casa"}) EXPECT_TRUE(Holds(words, word)) << word;
    EXPECT_EQ(after.find("flexible"), std::string::npos) << after;
  }
}

// An object of a DOCX paragraph right before a line break stays before it.
TEST_F(DocumentModeTest, AnOfficeObjectBeforeALineBreakStaysBeforeIt) {
  const std::string bookmark = "<w:bookmarkStart w:id=\"1\" w:name=\"x\"/>";
  ASSERT_TRUE(office_fixtures::WriteOffice(
      scratch_.FilePathText("in.docx"), "docx",
      office_fixtures::DocxDocument("<w:p><w:r><w:t>The house</w:t></w:r>" + bookmark +
                                          "<w:r><w:br/><w:t>is white.</w:t></w:r></w:p>")));
  EXPECT_EQ(Translate({"in.docx", "out.docx"}), 0) << errors_;
  std::string member;
  ASSERT_EQ(ReadOfficeText("out.docx", "docx", member), 0);
  const size_t object = member.find(bookmark);
  ASSERT_NE(object, std::string::npos) << member;
  EXPECT_LT(object, member.find("<w:br/>")) << member;
  EXPECT_LT(member.find("casa"), object) << member;
}

// A run ended by SIGTERM while it translates removes what it made (the
// file beside the output, its work directories) and ends by the signal.
TEST_F(DocumentModeTest, ARunEndedBySignalLeavesNothingBehind) {
  const pid_t child = StartLongRun();
  ASSERT_GT(child, 0);
  ASSERT_TRUE(WaitUntilBegun(child)) << "the run never began";
  ASSERT_EQ(kill(child, SIGTERM), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exited with " << WEXITSTATUS(status) << ": ended before the signal";
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_EQ(Leaves(), std::vector<std::string>{"long.txt"});
  EXPECT_EQ(WorkDirectoriesOf(child), 0);
}

// What a run killed outright left (it had no say) goes at the next run's
// start: the file beside the output and the work directories.
TEST_F(DocumentModeTest, WhatAKilledRunLeftIsClearedByTheNextRun) {
  const pid_t child = StartLongRun();
  ASSERT_GT(child, 0);
  ASSERT_TRUE(WaitUntilBegun(child)) << "the run never began";
  ASSERT_EQ(kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_EQ(Leaves().size(), 2u) << "the killed run left its file beside the output";
  ASSERT_GT(WorkDirectoriesOf(child), 0) << "and its work directories";
  ASSERT_TRUE(scratch_.WriteFile("short.txt", "The house is white.\n"));
  EXPECT_EQ(Translate({"short.txt", "long-es.txt"}), 0) << errors_;
  EXPECT_EQ(Leaves(), (std::vector<std::string>{"long-es.txt", "long.txt", "short.txt"}));
  EXPECT_EQ(WorkDirectoriesOf(child), 0);
}

// What a run killed outright left beside its output goes with its work
// directory at the next run's start, whatever that run writes.
TEST_F(DocumentModeTest, WhatAKilledRunLeftBesideItsOutputGoesWhateverTheNextRunWrites) {
  const pid_t child = StartLongRun();
  ASSERT_GT(child, 0);
  ASSERT_TRUE(WaitUntilBegun(child)) << "the run never began";
  ASSERT_EQ(kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_EQ(Leaves().size(), 2u) << "the killed run left its file beside the output";
  ASSERT_TRUE(records_.WriteFile("short.txt", "The house is white.\n"));
  EXPECT_EQ(Translate({records_.FilePathText("short.txt"), records_.FilePathText("short-es.txt")}), 0) << errors_;
  EXPECT_EQ(Leaves(), std::vector<std::string>{"long.txt"});
  EXPECT_EQ(WorkDirectoriesOf(child), 0);
}

// Paths are the system's bytes: an installation, a working folder, a
// temporary folder and documents named in letters Windows-1252 lacks are
// used as they are, by the program's own installation and a named one, in
// both modes.
TEST_F(DocumentModeTest, FoldersAndFilesNamedOutside1252AreUsedAsTheyAre) {
  const std::string installation = scratch_.FilePathText("\xC5\x81ukasz/demo");
  const std::string working = "\xD0\x94\xD0\xBE\xD0\xBA\xD1\x83\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x82\xD1\x8B";
  const std::string temporary = scratch_.FilePathText("\xC5\x81tmp \xE6\x9D\xB1");
  const std::string input = "\xC5\x81\xC3\xB3" "d\xC5\xBA.txt";
  ASSERT_TRUE(scratch_.MakeDirectory("\xC5\x81ukasz/demo"));
  ASSERT_TRUE(scratch_.MakeDirectory("\xC5\x81tmp \xE6\x9D\xB1"));
  // The program's own directory is the installation: a copy of the
  // program beside links to the core installation's files.
  for (const auto& entry : std::filesystem::directory_iterator(WB_CORE_INSTALLATION)) {
    std::filesystem::create_symlink(entry.path(), installation + "/" + entry.path().filename().string());
  }
  const std::string program = installation + "/translate";
  std::filesystem::remove(program);
  std::filesystem::copy_file(WB_TRANSLATE_PROGRAM, program);
  ASSERT_TRUE(scratch_.WriteFile(working + "/" + input, "The house is white.\n"));
  for (const bool named : {false, true}) {
    SCOPED_TRACE(named ? "a named installation" : "the program's own installation");
    const std::string command = "cd '" + scratch_.FilePathText(working) + "' && TMPDIR='" + temporary +
                                "' TEMP= TMP= '" + program + "' --from eng --to spa" +
                                (named ? " --installation '" + installation + "'" : std::string()) + " '" + input +
                                "' w\xC3\xBDnik-\xC5\x81.txt 2> '" + records_.FilePathText("errors") + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << records_.ReadFile("errors");
    EXPECT_EQ(records_.ReadFile("errors"), "");
    EXPECT_EQ(scratch_.ReadFile(working + "/w\xC3\xBDnik-\xC5\x81.txt"), "La casa es blanca.\n");
    EXPECT_TRUE(std::filesystem::is_empty(temporary)) << "the work directories go";
    std::filesystem::remove(scratch_.FilePath(working + "/w\xC3\xBDnik-\xC5\x81.txt"));
  }
  const std::string text = "cd '" + scratch_.FilePathText(working) + "' && TMPDIR='" + temporary + "' '" + program +
                           "' --from eng --to spa < '" + input + "' > '" + records_.FilePathText("piped.txt") + "'";
  EXPECT_EQ(std::system(text.c_str()), 0);
  EXPECT_EQ(records_.ReadFile("piped.txt"), "La casa es blanca.\n");
  // What cannot be found is named as the system spells it.
  const std::string missing = "'" + program + "' --from eng --to spa --installation '" + installation +
                              "/gone' < /dev/null 2> '" + records_.FilePathText("errors") + "'";
  EXPECT_EQ(WEXITSTATUS(std::system(missing.c_str())), 3);
  EXPECT_NE(records_.ReadFile("errors").find(installation + "/gone/ does not exist"), std::string::npos)
      << records_.ReadFile("errors");
}

// An output that replaces a file keeps that file's permissions and, as the
// superuser writes it, its owner and group.
TEST_F(DocumentModeTest, AReplacedOutputKeepsItsPermissionsAndOwner) {
  ASSERT_TRUE(scratch_.WriteFile("in.txt", "The house is white.\n"));
  for (const std::string format : {"txt", "odt"}) {
    SCOPED_TRACE(format);
    const std::string source = format == "txt" ? "in.txt" : "in.odt";
    if (format == "odt") {
      ASSERT_TRUE(office_fixtures::WriteOffice(scratch_.FilePathText(source), "odt",
                                               office_fixtures::OdtContent("<text:p>The house is white.</text:p>")));
    }
    const std::string output = "private." + format;
    ASSERT_TRUE(scratch_.WriteFile(output, "what was there"));
    const std::string path = scratch_.FilePathText(output);
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    const bool root = geteuid() == 0;
    if (root) {
      ASSERT_EQ(chown(path.c_str(), 4321, 8765), 0);
    }
    EXPECT_EQ(Translate({source, output}), 0) << errors_;
    struct stat facts {};
    ASSERT_EQ(stat(path.c_str(), &facts), 0);
    EXPECT_EQ(facts.st_mode & 07777, 0600u);
    if (root) {
      EXPECT_EQ(facts.st_uid, 4321u);
      EXPECT_EQ(facts.st_gid, 8765u);
    }
    EXPECT_TRUE(Holds(FactsNamed(Facts(output), "word "), "casa"));
  }
}

// Outputs that are no plain name: a loop of symbolic links is refused and
// stays; standard output is written into, a pipe or a file; a name as long
// as the system takes is written; a full device is a full disk.
TEST_F(DocumentModeTest, OutputsThatAreNoPlainNameAreWrittenOrRefusedForWhatTheyAre) {
  ASSERT_TRUE(scratch_.WriteFile("in.txt", "The house is white.\n"));
  std::filesystem::create_symlink("loop-b.txt", scratch_.FilePath("loop-a.txt"));
  std::filesystem::create_symlink("loop-a.txt", scratch_.FilePath("loop-b.txt"));
  EXPECT_EQ(Translate({"in.txt", "loop-a.txt"}), 4);
  EXPECT_NE(errors_.find("\"loop-a.txt\" is a loop of symbolic links"), std::string::npos) << errors_;
  EXPECT_TRUE(std::filesystem::is_symlink(scratch_.FilePath("loop-a.txt")));
  EXPECT_EQ(Leaves(), (std::vector<std::string>{"in.txt", "loop-a.txt", "loop-b.txt"}));

  for (const char* into : {" | cat > ", " > "}) {
    SCOPED_TRACE(into);
    const std::string command = "cd '" + scratch_.PathText() + "' && '" WB_TRANSLATE_PROGRAM
                                "' --from eng --to spa --installation '" WB_CORE_INSTALLATION
                                "' in.txt /dev/stdout 2> '" + records_.FilePathText("errors") + "'" + into + "'" +
                                records_.FilePathText("out.txt") + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << records_.ReadFile("errors");
    EXPECT_EQ(records_.ReadFile("out.txt"), "La casa es blanca.\n");
  }

  const std::string longest = std::string(255 - 4, 'x') + ".txt";
  EXPECT_EQ(Translate({"in.txt", longest}), 0) << errors_;
  EXPECT_EQ(scratch_.ReadFile(longest), "La casa es blanca.\n");

  if (std::filesystem::exists("/dev/full")) {
    EXPECT_EQ(Translate({"in.txt", "/dev/full"}), 4);
    EXPECT_NE(errors_.find("\"/dev/full\" could not be written: the disk is full"), std::string::npos) << errors_;
  }
}

// A full disk is named as such: the output's, where a small file system
// can be mounted for the test (it takes the superuser), and the one of
// the temporary folder.
TEST_F(DocumentModeTest, AFullDiskIsNamed) {
  ASSERT_TRUE(scratch_.MakeDirectory("small"));
  const std::string small = scratch_.FilePathText("small");
  if (std::system(("mount -t tmpfs -o size=64k tmpfs '" + small + "' 2> /dev/null").c_str()) != 0) {
    GTEST_SKIP() << "no small file system can be mounted here";
  }
  struct SUnmount {
    std::string path;
    ~SUnmount() { (void)std::system(("umount '" + path + "'").c_str()); }
  } unmount{small};
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "They go to Madrid. The house is big.\n";
  ASSERT_TRUE(scratch_.WriteFile("long.txt", text));
  EXPECT_EQ(Translate({"long.txt", "small/long-es.txt"}), 4);
  EXPECT_NE(errors_.find("\"small/long-es.txt\" could not be written: the disk is full"), std::string::npos)
      << errors_;
  EXPECT_TRUE(std::filesystem::is_empty(small)) << "no half document";
  const std::string full = "cd '" + scratch_.PathText() + "' && TMPDIR='" + small + "' TEMP= TMP= '" WB_TRANSLATE_PROGRAM
                           "' --from eng --to spa --installation '" WB_CORE_INSTALLATION
                           "' long.txt long-es.txt 2> '" + records_.FilePathText("errors") + "'";
  EXPECT_EQ(WEXITSTATUS(std::system(full.c_str())), 4);
  EXPECT_NE(records_.ReadFile("errors").find("the disk of the temporary directory is full"), std::string::npos)
      << records_.ReadFile("errors");
}

// A file beside the output named as the file a run writes first, by a
// run that has ended, is the user's: no run removes it for its name, nor
// for a link naming it in a folder of the user's named as a work
// directory is.
TEST_F(DocumentModeTest, AUsersFileNamedAsAPartFileStays) {
  const pid_t ended = EndedProcess();
  ASSERT_GT(ended, 0);
  const std::string stamp = std::to_string(ended);
  ASSERT_TRUE(scratch_.WriteFile("in.txt", "The house is white.\n"));
  const std::vector<std::string> users = {".out.txt.part" + stamp + "-0.txt", ".out.txt.part" + stamp + "-1.txt",
                                          ".out.txt.part99999-0.txt"};
  for (const std::string& leaf : users) ASSERT_TRUE(scratch_.WriteFile(leaf, "mine"));
  const std::filesystem::path folder = TemporaryFolder() / ("mdf" + stamp + "-theirs");
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
  std::filesystem::create_symlink(scratch_.FilePath(users[1]), folder / "tied");
  struct SRemove {
    std::filesystem::path path;
    ~SRemove() {
      std::error_code error;
      std::filesystem::remove_all(path, error);
    }
  } remove{folder};
  EXPECT_EQ(Translate({"in.txt", "out.txt"}), 0) << errors_;
  EXPECT_EQ(scratch_.ReadFile("out.txt"), "La casa es blanca.\n");
  for (const std::string& leaf : users) EXPECT_EQ(scratch_.ReadFile(leaf), "mine") << leaf;
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "tied"));
}

// A file the user put in the place of what a killed run left, under its
// name, is the user's: the next run clears the killed run's work
// directories and leaves the file.
TEST_F(DocumentModeTest, AFileInTheNameAKilledRunLeftIsTheUsers) {
  const pid_t child = StartLongRun();
  ASSERT_GT(child, 0);
  ASSERT_TRUE(WaitUntilBegun(child)) << "the run never began";
  ASSERT_EQ(kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  std::string part;
  for (const std::string& leaf : Leaves()) {
    if (leaf.starts_with(".long-es.txt.part")) part = leaf;
  }
  ASSERT_FALSE(part.empty()) << "the killed run left its file beside the output";
  std::filesystem::remove(scratch_.FilePath(part));
  ASSERT_TRUE(scratch_.WriteFile(part, "mine"));
  ASSERT_TRUE(scratch_.WriteFile("short.txt", "The house is white.\n"));
  EXPECT_EQ(Translate({"short.txt", "short-es.txt"}), 0) << errors_;
  EXPECT_EQ(scratch_.ReadFile(part), "mine");
  EXPECT_EQ(WorkDirectoriesOf(child), 0);
}

// An output that is a file the user may not write is refused before
// anything is translated, with the reason, and left as it was, as a shell's
// redirection onto it would be: another user's file in a folder open to
// all (with and without the sticky bit), the user's own read-only file. A
// file the user may write is replaced. The run is an ordinary user's.
TEST_F(DocumentModeTest, AFileTheUserMayNotWriteIsNotReplaced) {
  namespace fs = std::filesystem;
  const bool root = geteuid() == 0;
  // The ordinary user root's children become (ChildOutcome.h).
  const uid_t user = root ? 65534 : geteuid();
  const gid_t group = root ? 65534 : getegid();
  ASSERT_TRUE(scratch_.WriteFile("in.txt", "The house is white.\n"));
  ASSERT_TRUE(scratch_.MakeDirectory("open"));
  ASSERT_TRUE(scratch_.MakeDirectory("sticky"));
  std::error_code error;
  for (const fs::path& folder : {scratch_.Path(), records_.Path(), scratch_.FilePath("open")}) {
    fs::permissions(folder, fs::perms::all, error);
  }
  fs::permissions(scratch_.FilePath("sticky"), fs::perms::all | fs::perms::sticky_bit, error);
  ASSERT_FALSE(error) << error.message();
  struct SCase {
    const char* output;
    bool others;  // another user's file (the test's own, when it runs as root)
    mode_t mode;
    int exitCode;
    const char* said;
  };
  const std::vector<SCase> cases = {
      {"open/theirs.txt", true, 0644, 6, "is another user's file: no permission to write it"},
      {"sticky/theirs.txt", true, 0644, 6, "is another user's file: no permission to write it"},
      {"open/mine.txt", false, 0444, 6, "is read-only: no permission to write it"},
      {"sticky/mine.txt", false, 0644, 0, ""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.output);
    if (c.others && !root) continue;
    const std::string path = scratch_.FilePathText(c.output);
    ASSERT_TRUE(scratch_.WriteFile(c.output, "what was there"));
    if (!c.others) {
      ASSERT_EQ(chown(path.c_str(), user, group), 0);
    }
    ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    int code = -1;
    CChildProcess child;
    ASSERT_TRUE(child.Start([&](const CChildChannel&) -> int {
      if (!RunAsOrdinaryUser()) return kChildNoUser;
      // The installation must be the ordinary user's to read.
      if (access(WB_CORE_INSTALLATION, R_OK | X_OK) != 0) return kChildNoUser;
      code = Translate({"in.txt", c.output});
      return code == -1 ? kChildStepFailed : kChildDone;
    }));
    const int outcome = ChildExitCode(child);
    if (outcome == kChildNoUser) GTEST_SKIP() << "no ordinary user who may read the installation";
    ASSERT_EQ(outcome, kChildDone);
    const std::string errors = records_.ReadFile("errors");
    EXPECT_EQ(std::atoi(records_.ReadFile("code").c_str()), c.exitCode) << errors;
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    if (c.exitCode == 0) {
      EXPECT_EQ(scratch_.ReadFile(c.output), "La casa es blanca.\n");
      EXPECT_EQ(errors, "");
    } else {
      EXPECT_NE(errors.find("the output \"" + std::string(c.output) + "\" " + c.said), std::string::npos) << errors;
      EXPECT_EQ(scratch_.ReadFile(c.output), "what was there");
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_uid, before.st_uid);
    }
    EXPECT_EQ(after.st_mode & 07777, c.mode);
  }
  // Nothing of the runs' stays beside the outputs.
  EXPECT_EQ(Leaves(), (std::vector<std::string>{"in.txt", "open", "sticky"}));
  for (const char* folder : {"open", "sticky"}) {
    for (const auto& entry : fs::directory_iterator(scratch_.FilePath(folder))) {
      EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
    }
  }
}

// A format stays on the words it held: the bold of the noun ends with the
// noun, not over the verb the rules give it ("La casa est\xE1 vendida" as
// "The house is ..."); and code stays as it stands, with its blanks, in
// the link and bold around it and in a code style of RTF.
TEST_F(DocumentModeTest, FormatsStayOnTheirWordsAndCodeAsItStands) {
  ASSERT_TRUE(scratch_.WriteFile("bold.html", "<p>La <b>casa</b> est\xC3\xA1 vendida.</p>"));
  ASSERT_EQ(TranslateFile("spa", "eng", "bold.html", "bold-out.html"), 0) << errors_;
  EXPECT_EQ(scratch_.ReadFile("bold-out.html"), "<p>The <b>house</b> is vendida.</p>");
  ASSERT_TRUE(office_fixtures::WriteOffice(
      scratch_.FilePathText("bold.docx"), "docx",
      office_fixtures::DocxDocument("<w:p><w:r><w:t xml:space=\"preserve\">La </w:t></w:r><w:r><w:rPr><w:b/>"
                                    "</w:rPr><w:t>casa</w:t></w:r><w:r><w:t xml:space=\"preserve\"> est\xC3\xA1 "
                                    "vendida.</w:t></w:r></w:p>")));
  ASSERT_EQ(TranslateFile("spa", "eng", "bold.docx", "bold-out.docx"), 0) << errors_;
  std::string member;
  ASSERT_EQ(ReadOfficeText("bold-out.docx", "docx", member), 0);
  EXPECT_NE(member.find("<w:b/></w:rPr><w:t xml:space=\"preserve\">house</w:t>"), std::string::npos) << member;
  EXPECT_NE(member.find(" is vendida."), std::string::npos) << member;

  ASSERT_TRUE(scratch_.WriteFile("code.html", "<p>Run <a href=\"x\"><code>apt-get</code> and <code>dpkg</code></a> now.</p>"));
  ASSERT_EQ(TranslateFile("eng", "spa", "code.html", "code-out.html"), 0) << errors_;
  EXPECT_NE(scratch_.ReadFile("code-out.html").find("<a href=\"x\"><code>apt-get</code> y <code>dpkg</code></a>"),
            std::string::npos)
      << scratch_.ReadFile("code-out.html");
  const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times;}{\\f6\\fmodern Courier New;}}{\\stylesheet"
                          "{\\s0 Normal;}{\\*\\cs18\\additive\\f6 Source Text;}}\\pard The house and "
                          "{\\cs18\\f6 apt-get} are here.\\par\n}";
  ASSERT_TRUE(scratch_.WriteFile("code.rtf", rtf));
  ASSERT_EQ(TranslateFile("eng", "spa", "code.rtf", "code-out.rtf"), 0) << errors_;
  EXPECT_NE(scratch_.ReadFile("code-out.rtf").find("casa y {\\cs18\\f6 apt-get} "), std::string::npos)
      << scratch_.ReadFile("code-out.rtf");
}


// The words the target's grammar makes of one source verb (an auxiliary, a
// participle moved to the clause's end, a separable prefix) stand in that
// verb's formats and link, not in the formats of the words around them.
TEST_F(DocumentModeTest, TheWordsOfAVerbGroupKeepTheVerbsFormats) {
  const std::vector<std::tuple<std::string, std::string, std::string, std::string>> cases = {
      {"spa", "deu", "<p>La casa <b>est\xC3\xA1 vendida</b>.</p>", "<p>Das Haus <b>ist vendida</b>.</p>"},
      {"eng", "deu", "<p>I <a href=\"x\">have seen the house</a>.</p>",
       "<p>Ich <a href=\"x\">habe das Haus gesehen</a>.</p>"},
      {"eng", "deu", "<p>The man <b>has seen</b> the house.</p>",
       "<p>Das man <b>hat</b> das Haus <b>gesehen</b>.</p>"},
  };
  for (const auto& [from, to, in, out] : cases) {
    ASSERT_TRUE(scratch_.WriteFile("verb.html", in));
    ASSERT_EQ(TranslateFile(from, to, "verb.html", "verb-out.html"), 0) << errors_;
    EXPECT_EQ(scratch_.ReadFile("verb-out.html"), out) << from << ">" << to << " " << in;
  }
}

}  // namespace

namespace {

// An emoji in an office document stays where it stood while the words
// around it move, a word joined of an elided article and a linked noun
// keeps the link, and RTF text set in a font of fixed pitch with no group
// of its own is code kept as it stands.
TEST_F(DocumentModeTest, EmojiElidedLinksAndBareCodeFontsStay) {
  ASSERT_TRUE(office_fixtures::WriteOffice(scratch_.FilePathText("emoji.odt"), "odt",
                                           office_fixtures::OdtContent("<text:p>The white \xF0\x9F\x98\x80 house is "
                                                                       "here.</text:p>")));
  ASSERT_EQ(TranslateFile("eng", "spa", "emoji.odt", "emoji-out.odt"), 0) << errors_;
  std::string member;
  ASSERT_EQ(ReadOfficeText("emoji-out.odt", "odt", member), 0);
  EXPECT_NE(member.find("<text:p>La \xF0\x9F\x98\x80 casa blanca est\xC3\xA1 aqu\xC3\xAD.</text:p>"), std::string::npos)
      << member;

  ASSERT_TRUE(scratch_.WriteFile("elided.html", "<p>I see the <a href=\"x\">animal</a>.</p>"));
  ASSERT_EQ(TranslateFile("eng", "fra", "elided.html", "elided-out.html"), 0) << errors_;
  EXPECT_NE(scratch_.ReadFile("elided-out.html").find("<a href=\"x\">l'animal</a>"), std::string::npos)
      << scratch_.ReadFile("elided-out.html");

  const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times;}{\\f6\\fmodern Courier New;}}\\pard ";
  ASSERT_TRUE(scratch_.WriteFile("bare.rtf", rtf + "The house and \\f6 apt-get install\\f0  are here.\\par\n}"));
  ASSERT_EQ(TranslateFile("eng", "spa", "bare.rtf", "bare-out.rtf"), 0) << errors_;
  EXPECT_NE(scratch_.ReadFile("bare-out.rtf").find("casa y \\f6 apt-get install\\f0  "), std::string::npos)
      << scratch_.ReadFile("bare-out.rtf");

  // A list item's dash and blank before a link stay apart from the word.
  ASSERT_TRUE(scratch_.WriteFile("dash.html", "<ul><li>- <a href=\"#h\">house</a></li></ul>"));
  ASSERT_EQ(TranslateFile("eng", "deu", "dash.html", "dash-out.html"), 0) << errors_;
  EXPECT_EQ(scratch_.ReadFile("dash-out.html"), "<ul><li>- <a href=\"#h\">Haus</a></li></ul>");
}

}  // namespace

namespace {

// A colour the RTF runs carry marks its words in their places when the
// translation moves a word out of its run, an option stays apart from the
// words around it in German, and code in a fixed font stays as it stands
// whatever format words come before its text.
TEST_F(DocumentModeTest, CarriedFormatsOptionsAndCodeAfterFormatWordsStay) {
  ASSERT_TRUE(scratch_.WriteFile("colour.rtf", "{\\rtf1\\ansi The white \\cf1 house is here.\\par}"));
  ASSERT_EQ(TranslateFile("eng", "spa", "colour.rtf", "colour-out.rtf"), 0) << errors_;
  EXPECT_NE(scratch_.ReadFile("colour-out.rtf").find("{\\rtf1\\ansi La \\cf1 casa\\plain  blanca \\cf1 est"),
            std::string::npos)
      << scratch_.ReadFile("colour-out.rtf");

  ASSERT_TRUE(scratch_.WriteFile("option.txt", "Run ls -la now.\nRun it then --help now.\n"));
  ASSERT_EQ(TranslateFile("eng", "deu", "option.txt", "option-out.txt"), 0) << errors_;
  const std::string options = scratch_.ReadFile("option-out.txt");
  EXPECT_NE(options.find(" ls -la "), std::string::npos) << options;
  EXPECT_NE(options.find(" --help "), std::string::npos) << options;

  const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times;}{\\f6\\fmodern Courier New;}}\\pard ";
  ASSERT_TRUE(scratch_.WriteFile("sized.rtf", rtf + "The house and \\f6\\fs20 apt-get install\\f0  are here.\\par\n}"));
  ASSERT_EQ(TranslateFile("eng", "spa", "sized.rtf", "sized-out.rtf"), 0) << errors_;
  EXPECT_NE(scratch_.ReadFile("sized-out.rtf").find("casa y \\f6\\fs20 apt-get install\\f0  "), std::string::npos)
      << scratch_.ReadFile("sized-out.rtf");
}

}  // namespace
