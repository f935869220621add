// The code pages a document declares (HTML's meta element, RTF's
// \ansicpgN and its fonts' \fcharsetN), RTF's unicode skip (\ucN) and its
// binary data (\binN): each document comes back byte for byte untranslated,
// its text reaches the translation as the characters it shows, and what a
// translation adds is written in the document's own code page, or as a
// reference where the page lacks it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "converter/CodePages.h"
#include "converter/Convert.h"
#include "converter/DocumentEvents.h"
#include "converter/ZipXml.h"
#include "ConverterFixture.h"

namespace converter_encoding_test {

class ConverterEncodingTest : public converter_fixture::CConverterFixture {
 protected:
  // An MDF body's text without its tags (formats, objects, markup).
  static std::string Words(const std::string& body) {
    std::string words;
    bool tag = false;
    for (const char c : body) {
      if (c == '<' || c == '>') {
        tag = c == '<';
      } else if (!tag) {
        words += c;
      }
    }
    return words;
  }
  // The MDF with the first `from` of its text replaced, as a translation
  // would replace it.
  static std::string Translated(const std::string& mdf, const std::string& from, const std::string& to) {
    std::string out = mdf;
    const size_t at = out.find(from, out.find("<sv0n0001>"));
    EXPECT_NE(at, std::string::npos) << from << "\n" << mdf;
    if (at != std::string::npos) out.replace(at, from.size(), to);
    return out;
  }

};

// Characters as the document's text holds them: Windows-1252's bytes, a
// letter it lacks as its code.
std::string Text(const std::vector<uint32_t>& codes) {
  std::string text;
  for (const uint32_t code : codes) {
    const int byte = mdfconv::UnicodeToCp1252(code);
    if (byte >= 0 && !mdfconv::IsCodeByte(static_cast<char>(byte))) {
      text += static_cast<char>(byte);
    } else {
      mdfconv::AppendCharacterCode(code, text);
    }
  }
  return text;
}

// Every byte of every page reads as a character of its own that writes
// back as the byte.
TEST(CodePages, EveryByteComesBackAsItself) {
  for (const int32_t number : {1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 874, 28592, 28593, 28594,
                               28595, 28596, 28597, 28598, 28599, 28600, 28603, 28604, 28605, 20866, 21866}) {
    const mdfconv::SCodePage* page = mdfconv::CodePageNumbered(number);
    ASSERT_NE(page, nullptr) << number;
    for (int byte = 0; byte < 256; ++byte) {
      const uint32_t code = mdfconv::PageToUnicode(*page, static_cast<uint8_t>(byte));
      EXPECT_EQ(mdfconv::UnicodeToPage(*page, code), byte) << number << " " << byte;
    }
  }
  struct SKnown {
    int32_t page;
    uint8_t byte;
    uint32_t code;
  };
  for (const SKnown& known : {SKnown{1251, 0xED, 0x043D}, SKnown{1250, 0xB9, 0x0105}, SKnown{1253, 0xE1, 0x03B1},
                              SKnown{1254, 0xFD, 0x0131}, SKnown{1257, 0xE8, 0x010D}, SKnown{20866, 0xC1, 0x0430},
                              SKnown{21866, 0xA4, 0x0454}, SKnown{28595, 0xBD, 0x041D}, SKnown{28605, 0xA4, 0x20AC},
                              SKnown{1252, 0x80, 0x20AC}}) {
    EXPECT_EQ(mdfconv::PageToUnicode(*mdfconv::CodePageNumbered(known.page), known.byte), known.code) << known.page;
  }
  EXPECT_EQ(mdfconv::CodePageNumbered(932), nullptr);
}

// Labels as browsers read them.
TEST(CodePages, HtmlLabelsNameTheirPages) {
  const struct {
    const char* label;
    int32_t page;  // 0: none; -1: UTF-8
  } cases[] = {
      {"windows-1251", 1251}, {" Windows-1250 ", 1250}, {"cp1253", 1253},     {"x-cp1257", 1257},
      {"ISO-8859-5", 28595},  {"iso_8859-2:1987", 28592}, {"iso8859-15", 28605}, {"latin2", 28592},
      {"iso-8859-1", 1252},   {"us-ascii", 1252},       {"ISO-8859-9", 1254},  {"koi8-r", 20866},
      {"KOI8-U", 21866},      {"tis-620", 874},         {"utf-8", -1},         {"UTF8", -1},
      {"shift_jis", 0},       {"", 0},
  };
  for (const auto& c : cases) {
    bool utf8 = false;
    const mdfconv::SCodePage* page = mdfconv::CodePageLabelled(c.label, utf8);
    EXPECT_EQ(utf8, c.page == -1) << c.label;
    EXPECT_EQ(page != nullptr ? page->number : (utf8 ? -1 : 0), c.page) << c.label;
  }
}

// A page is read in the code page it declares (meta charset, or http-equiv
// content-type) and comes back byte for byte; what a translation adds that
// the page lacks is a reference, never another page's byte. A page whose
// text is all ASCII (and so UTF-8 too) is no exception.
TEST_F(ConverterEncodingTest, HtmlPagesKeepTheCodePageTheyDeclare) {
  const struct {
    const char* name;
    std::string page;
    std::string text;       // what the document's text holds
    std::string translated; // the page with "jardín pequeño" for "garden"
  } cases[] = {
      {"meta1251",
       "<html><head><meta charset=\"windows-1251\"></head><body><p>\xD1\xE0\xE4 garden</p></body></html>\n",
       Text({0x421, 0x430, 0x434}) + " garden",
       "<p>\xD1\xE0\xE4 jard&#237;n peque&#241;o</p>"},
      {"ascii1251", "<meta charset=windows-1251><p>The garden is small.</p>\n", "The garden is small.",
       "<p>The jard&#237;n peque&#241;o is small.</p>"},
      {"equiv8859-2",
       "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-2\"></head>"
       "<p>\xA3\xF3\x64\xBC garden</p>\n",
       Text({0x141, 0xF3, 'd', 0x17A}) + " garden", "<p>\xA3\xF3\x64\xBC jard\xEDn peque&#241;o</p>"},
      {"koi8",
       "<meta http-equiv=content-type content='text/html;charset=KOI8-R'><p>\xF3\xC1\xC4 garden</p>\n",
       Text({0x421, 0x430, 0x434}) + " garden", "<p>\xF3\xC1\xC4 jard&#237;n peque&#241;o</p>"},
      {"greek", "<meta charset=\"windows-1253\"><p>\xEA\xE7\xF0\xEF\xF2 garden</p>\n",
       Text({0x3BA, 0x3B7, 0x3C0, 0x3BF, 0x3C2}) + " garden", "<p>\xEA\xE7\xF0\xEF\xF2 jard&#237;n peque&#241;o</p>"},
      {"latin1", "<meta charset=\"iso-8859-1\"><p>caf\xE9 garden</p>\n", "caf\xE9 garden",
       "<p>caf\xE9 jard\xEDn peque\xF1o</p>"},
  };
  for (const auto& c : cases) {
    const std::string mdf = Import(std::string(c.name) + ".html", c.page);
    EXPECT_NE(Body(mdf).find(c.text), std::string::npos) << c.name << "\n" << mdf;
    EXPECT_EQ(Export(mdf, std::string(c.name) + "-back.html"), c.page) << c.name;
    const std::string out =
        Export(Translated(mdf, "garden", "jard\xEDn peque\xF1o"), std::string(c.name) + "-out.html");
    EXPECT_NE(out.find(c.translated), std::string::npos) << c.name << "\n" << out;
  }
  // A page that declares an encoding not known here: read when all its
  // bytes are ASCII, every other character then a reference; refused
  // otherwise, nothing written.
  const std::string ascii = "<meta charset=\"shift_jis\"><p>The garden</p>\n";
  const std::string read = Import("ascii.html", ascii);
  EXPECT_EQ(Export(read, "ascii-back.html"), ascii);
  EXPECT_NE(Export(Translated(read, "garden", "jard\xEDn"), "ascii-out.html").find("<p>The jard&#237;n</p>"),
            std::string::npos);
  ASSERT_TRUE(scratch_.WriteFile("sjis.html", "<meta charset=\"shift_jis\"><p>\x82\xA0 garden</p>\n"));
  std::string bytes;
  EXPECT_EQ(Run("sjis.html", "sjis.mdf", bytes), mdfconv::kUnknownEncoding);
  EXPECT_FALSE(scratch_.Exists("sjis.mdf"));
  // A byte-order mark says more than the meta element.
  const std::string marked = "\xEF\xBB\xBF<meta charset=\"windows-1251\"><p>caf\xC3\xA9</p>\n";
  const std::string mdf = Import("marked.html", marked);
  EXPECT_NE(Body(mdf).find("caf\xE9"), std::string::npos) << mdf;
  EXPECT_EQ(Export(mdf, "marked-back.html"), marked);
}

// RTF: the document's code page (\ansicpgN) and each font's character set
// (\fcharsetN) read the \'hh bytes of the text in that font; the document
// comes back byte for byte, and a translation's letters are the font's
// bytes where it has them, \u with its fallback where it lacks them.
TEST_F(ConverterEncodingTest, RtfTextIsReadInItsFontsCodePage) {
  const struct {
    const char* name;
    std::string rtf;
    std::string text;
    std::string translated;
  } cases[] = {
      {"ansicpg", "{\\rtf1\\ansi\\ansicpg1251 \\pard \\'d1\\'e0\\'e4 garden\\par}",
       Text({0x421, 0x430, 0x434}) + " garden", "\\'d1\\'e0\\'e4 jard\\u237?n peque\\u241?o\\par"},
      {"cyrillic",
       "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fcharset204 Arial;}{\\f1\\fcharset0 Times;}}"
       "\\pard \\'d1\\'e0\\'e4 garden \\par\\pard\\f1 caf\\'e9\\par}",
       Text({0x421, 0x430, 0x434}) + " garden ", "\\'d1\\'e0\\'e4 jard\\u237?n peque\\u241?o "},
      {"central",
       "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset238 Arial CE;}}"
       "\\pard caf\\'e9\\par\\pard\\f1 \\'b3\\'f3d\\'9f garden\\par}",
       Text({0x142, 0xF3, 'd', 0x17A}) + " garden", "\\'b3\\'f3d\\'9f jard\\'edn peque\\u241?o"},
      {"greek", "{\\rtf1\\ansi{\\fonttbl{\\f2\\fcharset161 Arial Greek;}}\\pard\\f2 \\'ea\\'e1\\'e9 garden\\par}",
       Text({0x3BA, 0x3B1, 0x3B9}) + " garden", "\\'ea\\'e1\\'e9 jard\\u237?n peque\\u241?o"},
      {"turkish", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset162 Arial Tur;}}\\pard\\f0 \\'fd\\'f0 garden\\par}",
       Text({0x131, 0x11F}) + " garden", "\\'fd\\'f0 jard\\'edn peque\\'f1o"},
      {"baltic", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset186 Arial Baltic;}}\\pard\\f0 \\'e8\\'fe garden\\par}",
       Text({0x10D, 0x17E}) + " garden", "\\'e8\\'fe jard\\u237?n peque\\u241?o"},
      // The texts of notes and headers, inside a paragraph and between
      // paragraphs, in the fonts in force in them.
      {"note",
       "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset204 Arial Cyr;}}\\pard\\f0 Body"
       "{\\footnote \\pard {\\f1 \\'d1\\'e0\\'e4 garden}\\par} text\\par}",
       Text({0x421, 0x430, 0x434}) + " garden", "{\\f1 \\'d1\\'e0\\'e4 jard\\u237?n peque\\u241?o}"},
      {"header",
       "{\\rtf1\\ansi\\ansicpg1251{\\header \\pard \\'d1\\'e0\\'e4 garden\\par}\\pard Body\\par}",
       Text({0x421, 0x430, 0x434}) + " garden", "{\\header \\pard \\'d1\\'e0\\'e4 jard\\u237?n peque\\u241?o\\par}"},
      {"footer",
       "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset204 Arial Cyr;}}"
       "{\\footer \\pard\\plain\\f1\\uc0 \\'d1\\'e0\\'e4 garden\\par}\\pard Caf\\'e9\\par}",
       Text({0x421, 0x430, 0x434}) + " garden", "\\'d1\\'e0\\'e4 jard\\u237 n peque\\u241 o\\par}\\pard Caf\\'e9\\par}"},
  };
  for (const auto& c : cases) {
    const std::string mdf = Import(std::string(c.name) + ".rtf", c.rtf);
    EXPECT_NE(Body(mdf).find(c.text), std::string::npos) << c.name << "\n" << mdf;
    EXPECT_EQ(Export(mdf, std::string(c.name) + "-back.rtf"), c.rtf) << c.name;
    const std::string out = Export(Translated(mdf, "garden", "jard\xEDn peque\xF1o"), std::string(c.name) + "-out.rtf");
    EXPECT_NE(out.find(c.translated), std::string::npos) << c.name << "\n" << out;
  }
}

// \ucN: the reader skips exactly N fallback characters after each \u (a
// \'hh, a control word or a control symbol each counting one; a group's
// brace ends the fallback); the writer writes exactly N, and keeps the
// skip of each group.
TEST_F(ConverterEncodingTest, RtfUnicodeSkipCountsEveryFallback) {
  const std::string lukasz = Text({0x141}) + "ukasz";
  const struct {
    const char* name;
    std::string rtf;
    std::vector<std::string> text;  // pieces of the document's text
    std::string back;               // empty: the document itself
  } cases[] = {
      {"uc0", "{\\rtf1\\ansi\\uc0 \\pard \\u321 ukasz and \\u321  x\\par}", {lukasz + " and " + Text({0x141}) + " x"}, ""},
      {"uc1", "{\\rtf1\\ansi \\pard \\u321?ukasz\\par}", {lukasz}, ""},
      {"uc2", "{\\rtf1\\ansi\\uc2 \\pard \\u321??ukasz\\par}", {lukasz}, ""},
      {"uc2bytes", "{\\rtf1\\ansi\\uc2 \\pard \\u321\\'a3\\'a3ukasz\\par}", {lukasz},
       "{\\rtf1\\ansi\\uc2 \\pard \\u321??ukasz\\par}"},
      {"uc2word", "{\\rtf1\\ansi\\uc2 \\pard \\u321\\'a3\\loch ukasz\\par}", {lukasz},
       "{\\rtf1\\ansi\\uc2 \\pard \\u321??ukasz\\par}"},
      {"uc2symbol", "{\\rtf1\\ansi\\uc2 \\pard \\u321\\-\\'a3ukasz\\par}", {lukasz},
       "{\\rtf1\\ansi\\uc2 \\pard \\u321??ukasz\\par}"},
      {"nested", "{\\rtf1\\ansi\\uc2 \\pard a{\\uc0 \\u321 ukasz} b\\u322??c\\par}",
       {"a", lukasz, " b" + Text({0x142}) + "c"}, "{\\rtf1\\ansi\\uc2 \\pard a\\uc0 \\u321 ukasz\\uc2  b\\u322??c\\par}"},
      {"note", "{\\rtf1\\ansi\\pard Body{\\footnote \\pard {\\uc2 \\u321??ukasz}\\par} text\\par}", {lukasz}, ""},
      {"plain", "{\\rtf1\\ansi\\uc0 \\pard \\b \\u321 \\plain ukasz\\par}", {Text({0x141}), "ukasz"},
       "{\\rtf1\\ansi\\uc0 \\pard \\b \\u321\\b0 ukasz\\par}"},
  };
  for (const auto& c : cases) {
    const std::string mdf = Import(std::string(c.name) + ".rtf", c.rtf);
    for (const std::string& piece : c.text) EXPECT_NE(Body(mdf).find(piece), std::string::npos) << c.name << "\n" << mdf;
    const std::string back = Export(mdf, std::string(c.name) + "-back.rtf");
    EXPECT_EQ(back, c.back.empty() ? c.rtf : c.back) << c.name;
    EXPECT_EQ(Body(Import(std::string(c.name) + "-again.rtf", back)), Body(mdf)) << c.name;
  }
  // A translation's letters take the fallbacks of the group they land in.
  const std::string mdf = Import("moved.rtf", "{\\rtf1\\ansi\\uc2 \\pard a{\\uc0 \\u321 ukasz} b\\u322??c\\par}");
  std::string moved = Translated(mdf, "ukasz", "ukasz " + Text({0x142}));
  moved = Translated(moved, " b", " " + Text({0x141}) + "b");
  const std::string out = Export(moved, "moved-out.rtf");
  EXPECT_NE(out.find("\\uc0 \\u321 ukasz \\u322\\uc2  \\u321??b\\u322??c"), std::string::npos) << out;
}

// \binN data passes through byte for byte, NUL bytes included, between
// paragraphs and inside one, beside a group's text to translate.
TEST_F(ConverterEncodingTest, RtfBinaryDataComesBackWhole) {
  const std::string data("\0\x01{\0}\\\0", 7);
  const std::vector<std::string> documents = {
      "{\\rtf1{\\*\\blob\\bin7 " + data + "}\\pard text\\par}",
      "{\\rtf1\\pard See {\\pict\\pngblip\\bin7 " + data + "} here\\par}",
      "{\\rtf1\\pard Body{\\footnote \\pard a note{\\*\\blob\\bin7 " + data + "} more\\par} text\\par}",
  };
  for (size_t i = 0; i < documents.size(); ++i) {
    const std::string name = "bin" + std::to_string(i);
    const std::string mdf = Import(name + ".rtf", documents[i]);
    EXPECT_EQ(Export(mdf, name + "-back.rtf"), documents[i]) << i;
    std::string upper = mdf;
    for (const char* word : {"text", "here", "a note", "more", "Body"}) {
      const size_t at = upper.find(word, upper.find("<sv0n0001>"));
      if (at == std::string::npos) continue;
      for (size_t k = at; k < at + std::string(word).size(); ++k) upper[k] = static_cast<char>(std::toupper(upper[k]));
    }
    const std::string out = Export(upper, name + "-out.rtf");
    EXPECT_NE(out.find("\\bin7 " + data + "}"), std::string::npos) << i << "\n" << out;
  }
  const std::string out = Export(
      [&] {
        std::string mdf = Import("note.rtf", documents[2]);
        return Translated(mdf, "a note", "A NOTE");
      }(),
      "note-out.rtf");
  EXPECT_NE(out.find("{\\footnote \\pard A NOTE{\\*\\blob\\bin7 " + data + "} more\\par}"), std::string::npos) << out;
  // Data shorter than its count would break the file written: refused,
  // nothing left behind.
  std::string shortData = Import("short.rtf", "{\\rtf1\\pard See {\\pict\\bin2 ab} here\\par}");
  const size_t count = shortData.find("bin2");
  ASSERT_NE(count, std::string::npos) << shortData;
  shortData[count + 3] = '9';
  ASSERT_TRUE(scratch_.WriteFile("short.mdf", shortData));
  std::string bytes;
  EXPECT_EQ(Run("short.mdf", "short-out.rtf", bytes), mdfconv::kMalformed);
  EXPECT_FALSE(scratch_.Exists("short-out.rtf"));
}

// A character Windows-1252 lacks is written under the unicode skip it was
// read with: the \ucN right before it stays with it, and where the
// translation puts a run of another skip before it, its own goes before it
// (else a reader takes the text after it as its fallback, or its fallback
// as text).
TEST_F(ConverterEncodingTest, RtfCharacterKeepsTheSkipItWasReadWith) {
  const std::string documents[] = {
      "{\\rtf1\\ansi\\pard The dog sleeps \\uc0 \\u8594 .\\par The dog sleeps \\uc0\\u8594 , the cat eats.\\par}",
      "{\\rtf1\\ansi\\pard A \\uc2\\u8594\\'3f\\'3f b \\uc1\\u8594? c\\uc0 \\u8594  d\\par}",
      "{\\rtf1\\ansi\\uc0\\pard A\\uc1 \\u8594? b {\\uc2 \\u8594??}\\u8594  c\\par}",
  };
  for (size_t i = 0; i < std::size(documents); ++i) {
    const std::string name = "kept" + std::to_string(i);
    EXPECT_EQ(Export(Import(name + ".rtf", documents[i]), name + "-back.rtf"), documents[i]) << i;
  }
  const struct {
    std::string rtf;
    std::string word;  // put in a run of no unicode skip's own (1) or of \uc2
    std::string markup;
    std::string out;
  } moved[] = {
      {"{\\rtf1\\ansi\\pard The big \\uc0 house\\u8594 is old.\\par}", "house", "<cM1b00000000>",
       "{\\rtf1\\ansi\\pard The big house\\uc0\\u8594 \\uc1 is old.\\par}"},
      {"{\\rtf1\\ansi\\pard The big house\\u8594? is old.\\par}", "house", "<cM1b00000004\\092uc2>",
       "{\\rtf1\\ansi\\pard The big \\uc2 house\\uc1\\u8594?\\uc2  is old.\\par}"},
  };
  for (size_t i = 0; i < std::size(moved); ++i) {
    const std::string name = "moved" + std::to_string(i);
    const std::string mdf =
        Translated(Import(name + ".rtf", moved[i].rtf), moved[i].word, moved[i].markup + moved[i].word);
    const std::string out = Export(mdf, name + "-out.rtf");
    EXPECT_EQ(out, moved[i].out) << i;
    // Read back, the text around the character is whole.
    EXPECT_EQ(Words(Body(Import(name + "-again.rtf", out))), Words(Body(mdf))) << i;
  }
}

}  // namespace converter_encoding_test
