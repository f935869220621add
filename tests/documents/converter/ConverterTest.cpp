#include "converter/Convert.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "converter/DocumentEvents.h"
#include "converter/HtmlMarkup.h"
#include "converter/ZipXml.h"
#include "ConverterFixture.h"

namespace converter_test {

class ConverterTest : public converter_fixture::CConverterFixture {
 protected:
  // Import, export to the same format, import again: the document that
  // came back, and the second MDF's body equals the first's.
  std::string RoundTrip(const std::string& extension, const std::string& name, const std::string& content) {
    const std::string first = Import(name + "." + extension, content);
    const std::string written = Export(first, name + "-back." + extension);
    const std::string again = Import(name + "-again." + extension, written);
    EXPECT_EQ(Body(again), Body(first)) << name;
    return written;
  }

};

TEST_F(ConverterTest, PlainTextComesBackByteForByte) {
  const std::vector<std::string> texts = {
      "One line.\nTwo lines.\n",
      "Windows lines\r\nkeep their ends\r\n\r\nand blank ones\r\n",
      "no final line end\n\nafter a blank line",
      "UTF-8: caf\xC3\xA9 \xE2\x82\xAC 5\n",
      "beyond Windows-1252: \"/var/run\" \xE2\x86\x92 \"/run\", \xC5\x81\xC3\xB3" "d\xC5\xBA,\xCE\xB1\xCE\xB2 \xE4\xB8\xAD\xF0\x9F\x98\x80 end\n\xE2\x86\x92 first\n",
      "Windows-1252: caf\xE9 \x80 5\n",
      "\xC2\xA0no-break\xC2\xA0\xC2\xA0spaces, narrow\xE2\x80\xAF! thin\xE2\x80\x89; \xE2\x80\xAF\n",
      "markup <b> & back\\slash\n",
      "",
  };
  for (size_t i = 0; i < texts.size(); ++i) {
    const std::string mdf = Import("plain" + std::to_string(i) + ".txt", texts[i]);
    EXPECT_EQ(Export(mdf, "back" + std::to_string(i) + ".txt"), texts[i]) << i;
  }
}

// UTF-16 in either byte order (behind its mark) and UTF-8 behind its mark:
// the text reaches the document as the same characters as plain UTF-8, and
// comes back in its encoding, mark first, byte for byte.
TEST_F(ConverterTest, MarkedTextComesBackInItsEncoding) {
  const std::string text = "caf\xC3\xA9 \xE2\x86\x92 \xF0\x9F\x98\x80 ok\r\nsecond\r\n";
  // The same text as UTF-16 code units, an emoji as a pair of halves.
  auto utf16 = [](bool big) {
    std::string out = big ? std::string("\xFE\xFF") : std::string("\xFF\xFE");
    for (const uint32_t unit : {0x63u, 0x61u, 0x66u, 0xE9u, 0x20u, 0x2192u, 0x20u, 0xD83Du, 0xDE00u, 0x20u,
                                0x6Fu, 0x6Bu, 0x0Du, 0x0Au, 0x73u, 0x65u, 0x63u, 0x6Fu, 0x6Eu, 0x64u, 0x0Du, 0x0Au}) {
      const char high = static_cast<char>(unit >> 8);
      const char low = static_cast<char>(unit & 0xFF);
      out += big ? high : low;
      out += big ? low : high;
    }
    return out;
  };
  const std::string plain = Import("plain.txt", text);
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"mark8", "\xEF\xBB\xBF" + text},
      {"little", utf16(false)},
      {"big", utf16(true)},
  };
  for (const auto& c : cases) {
    const std::string mdf = Import(std::string(c.name) + ".txt", c.bytes);
    EXPECT_EQ(Body(mdf), Body(plain)) << c.name;
    EXPECT_EQ(Export(mdf, std::string(c.name) + "-back.txt"), c.bytes) << c.name;
  }
  // HTML the same way.
  const std::string page = "<p>caf\xC3\xA9 \xE2\x86\x92</p>\n";
  const std::string marked = "\xEF\xBB\xBF" + page;
  EXPECT_EQ(Export(Import("page.html", marked), "page-back.html"), marked);
}

// Text with zero bytes and no mark (UTF-16 without it, UTF-32) cannot be
// read as text: refused, nothing written.
TEST_F(ConverterTest, TextInAnEncodingThatCannotBeReadIsRefused) {
  // UTF-16 without its mark, UTF-32 without and with its marks (the
  // little-endian one begins as UTF-16's does).
  for (const std::string& bytes : {std::string("h\0i\0\n\0", 6), std::string("\0\0\xFE\xFFx", 5),
                                   std::string("\xFF\xFE\0\0h\0\0\0", 8), std::string("\0\0\xFE\xFF\0\0\0h", 8)}) {
    ASSERT_TRUE(scratch_.WriteFile("odd.txt", bytes));
    std::string out;
    EXPECT_EQ(Run("odd.txt", "odd.mdf", out), mdfconv::kUnknownEncoding);
    EXPECT_FALSE(scratch_.Exists("odd.mdf"));
  }
}

// UTF-16 that breaks its rules (a half of a pair alone, an odd byte at the
// end) is damaged, as a file of any format that breaks its rules is.
TEST_F(ConverterTest, DamagedUtf16IsRefused) {
  for (const std::string& bytes : {std::string("\xFF\xFEh\0\x3D\xD8i\0", 8), std::string("\xFF\xFEh\0\x00\xDE", 6),
                                   std::string("\xFE\xFF\0h\xD8\x3D", 6), std::string("\xFF\xFEh\0i", 5)}) {
    ASSERT_TRUE(scratch_.WriteFile("damaged.txt", bytes));
    std::string out;
    EXPECT_EQ(Run("damaged.txt", "damaged.mdf", out), mdfconv::kMalformed);
    EXPECT_FALSE(scratch_.Exists("damaged.mdf"));
  }
}

// A letter Windows-1252 lacks stays in its word in every text format: the
// document's text holds the word whole (the letter as its code), and the
// document comes back as it was.
TEST_F(ConverterTest, LettersWindows1252LacksStayInTheirWords) {
  std::string word = "Wroc";
  mdfconv::AppendCharacterCode(0x142, word);
  word += "aw";
  const struct {
    const char* name;
    std::string content;
  } cases[] = {
      {"w.txt", "Is Wroc\xC5\x82" "aw big?\n"},
      {"w.html", "<p>Is Wroc\xC5\x82" "aw big?</p>\n"},
      {"entity.html", "<p>Is Wroc&#322;aw big?</p>\n"},
      {"w.rtf", "{\\rtf1\\ansi Is Wroc\\u322?aw big?\\par}"},
      {"cjk.rtf", "{\\rtf1\\ansi Is Wroc\\u322?aw \\u26481?\\u20140? \\u-21504? big?\\par}"},
  };
  for (const auto& c : cases) {
    const std::string mdf = Import(c.name, c.content);
    EXPECT_NE(Body(mdf).find("Is " + word + " "), std::string::npos) << c.name << "\n" << mdf;
    const std::string back = Export(mdf, std::string("back-") + c.name);
    if (std::string(c.name) == "entity.html") {
      EXPECT_EQ(back, "<p>Is Wroc\xC5\x82" "aw big?</p>\n");
    } else {
      EXPECT_EQ(back, c.content) << c.name;
    }
  }
  // A page in Windows-1252 writes what it lacks as a reference.
  const std::string page = "<p>Is Wroc&#322;aw caf\xE9?</p>\n";
  EXPECT_EQ(Export(Import("cp.html", page), "cp-back.html"), page);
}

// RTF: the no-break and other spaces, whether \~, \u with its fallback,
// the byte A0 escaped or as it is, part the words they stand between
// (the text holds a blank) and come back where they stood.
TEST_F(ConverterTest, RtfSpacesOfEveryKindPartWords) {
  for (const std::string& space : {std::string("\\~"), std::string("\\u160?"), std::string("\\u8239?"),
                                   std::string("\\'a0"), std::string("\xA0")}) {
    const std::string source = "{\\rtf1\\ansi The house" + space + "is big.\\par}";
    const std::string mdf = Import("space.rtf", source);
    EXPECT_NE(Body(mdf).find("The house <eO1"), std::string::npos) << space << "\n" << mdf;
    EXPECT_EQ(Export(mdf, "space-back.rtf"), source) << space;
  }
}

// Every named reference HTML 4 defines (and HTML's later ones) is read as
// its character: one Windows-1252 has is text, any other is kept as it
// was written; none is text of its own ("&amp;rarr;").
TEST_F(ConverterTest, EveryNamedReferenceIsReadAsItsCharacter) {
  const char* const kHtml4[] = {
      "AElig", "Aacute", "Acirc", "Agrave", "Alpha", "Aring", "Atilde", "Auml", "Beta", "Ccedil", "Chi",
      "Dagger", "Delta", "ETH", "Eacute", "Ecirc", "Egrave", "Epsilon", "Eta", "Euml", "Gamma", "Iacute",
      "Icirc", "Igrave", "Iota", "Iuml", "Kappa", "Lambda", "Mu", "Ntilde", "Nu", "OElig", "Oacute", "Ocirc",
      "Ograve", "Omega", "Omicron", "Oslash", "Otilde", "Ouml", "Phi", "Pi", "Prime", "Psi", "Rho", "Scaron",
      "Sigma", "THORN", "Tau", "Theta", "Uacute", "Ucirc", "Ugrave", "Upsilon", "Uuml", "Xi", "Yacute", "Yuml",
      "Zeta", "aacute", "acirc", "acute", "aelig", "agrave", "alefsym", "alpha", "amp", "and", "ang", "aring",
      "asymp", "atilde", "auml", "bdquo", "beta", "brvbar", "bull", "cap", "ccedil", "cedil", "cent", "chi",
      "circ", "clubs", "cong", "copy", "crarr", "cup", "curren", "dArr", "dagger", "darr", "deg", "delta",
      "diams", "divide", "eacute", "ecirc", "egrave", "empty", "emsp", "ensp", "epsilon", "equiv", "eta", "eth",
      "euml", "euro", "exist", "fnof", "forall", "frac12", "frac14", "frac34", "frasl", "gamma", "ge", "gt",
      "hArr", "harr", "hearts", "hellip", "iacute", "icirc", "iexcl", "igrave", "image", "infin", "int", "iota",
      "iquest", "isin", "iuml", "kappa", "lArr", "lambda", "lang", "laquo", "larr", "lceil", "ldquo", "le",
      "lfloor", "lowast", "loz", "lrm", "lsaquo", "lsquo", "lt", "macr", "mdash", "micro", "middot", "minus",
      "mu", "nabla", "nbsp", "ndash", "ne", "ni", "not", "notin", "nsub", "ntilde", "nu", "oacute", "ocirc",
      "oelig", "ograve", "oline", "omega", "omicron", "oplus", "or", "ordf", "ordm", "oslash", "otilde",
      "otimes", "ouml", "para", "part", "permil", "perp", "phi", "pi", "piv", "plusmn", "pound", "prime",
      "prod", "prop", "psi", "quot", "rArr", "radic", "rang", "raquo", "rarr", "rceil", "rdquo", "real", "reg",
      "rfloor", "rho", "rlm", "rsaquo", "rsquo", "sbquo", "scaron", "sdot", "sect", "shy", "sigma", "sigmaf",
      "sim", "spades", "sub", "sube", "sum", "sup", "sup1", "sup2", "sup3", "supe", "szlig", "tau", "there4",
      "theta", "thetasym", "thinsp", "thorn", "tilde", "times", "trade", "uArr", "uacute", "uarr", "ucirc",
      "ugrave", "uml", "upsih", "upsilon", "uuml", "weierp", "xi", "yacute", "yen", "yuml", "zeta", "zwj",
      "zwnj",
  };
  EXPECT_EQ(sizeof kHtml4 / sizeof kHtml4[0], 252u);
  std::string page = "<p>";
  for (const char* name : kHtml4) {
    uint32_t code = 0;
    EXPECT_TRUE(mdfconv::DecodeHtmlEntity(name, code)) << name;
    page += std::string(" &") + name + ";";
  }
  page += " &hearts; &NotEqualTilde; &fjlig; end</p>\n";
  const std::string mdf = Import("entities.html", page);
  const std::string back = Export(mdf, "entities-back.html");
  // "&amp;" once, for the ampersand's own reference.
  EXPECT_EQ(back.find("&amp;"), back.rfind("&amp;")) << back;
  EXPECT_NE(back.find(" &rarr; "), std::string::npos) << back;
  EXPECT_NE(back.find(" \xCE\xB1 "), std::string::npos) << back;  // &alpha; as its character
  EXPECT_NE(back.find("\xC2\xA3"), std::string::npos) << back;  // &pound; as its character
  EXPECT_NE(back.find("&NotEqualTilde; &fjlig;"), std::string::npos) << back;
  EXPECT_EQ(Body(Import("entities-again.html", back)), Body(mdf));
}

// An image's alt text is read in the page's encoding: UTF-8 in a UTF-8
// page, Windows-1252 in another; a letter Windows-1252 lacks is coded.
TEST_F(ConverterTest, AltTextIsReadInThePagesEncoding) {
  const std::vector<std::string> pages = {
      "<p><img src=\"a.png\" alt=\"The caf\xC3\xA9 \xC5\x81\xC3\xB3" "d\xC5\xBA\"> is big.</p>\n",
      "<p><img src=\"a.png\" alt=\"Das Haus ist gro\xDF und sch\xF6n.\"> x</p>\n",
  };
  for (const std::string& page : pages) {
    const std::string mdf = Import("alt.html", page);
    EXPECT_EQ(mdf.find("\xC3\x83"), std::string::npos) << mdf;
    EXPECT_EQ(Export(mdf, "alt-back.html"), page);
  }
  EXPECT_NE(Import("alt8.html", pages[0]).find("The caf\xE9 "), std::string::npos);
  EXPECT_NE(Import("alt1252.html", pages[1]).find("gro\xDF und sch\xF6n."), std::string::npos);
}

// Each line keeps its own end: LF, CR LF or CR alone, the first line's
// end told once for all and a line with another end telling its own.
TEST_F(ConverterTest, EachLineKeepsItsOwnEnd) {
  const std::vector<std::string> texts = {
      "The house is big.\rThe dog sleeps.\r", "The house is big.\r\nThe dog sleeps.\nThe cat is small.\r\n",
      "a\nb\r\nc\rd", "a\r\rb\n\n", "\r", "one\rtwo\r\n",
  };
  for (size_t i = 0; i < texts.size(); ++i) {
    const std::string mdf = Import("ends" + std::to_string(i) + ".txt", texts[i]);
    EXPECT_EQ(Export(mdf, "ends-back" + std::to_string(i) + ".txt"), texts[i]) << i;
  }
  // A carriage return alone ends a line: two paragraphs, not one.
  const std::string body = Body(Import("cr.txt", "The house is big.\rThe dog sleeps.\r"));
  EXPECT_NE(body.find("big.<pa1"), std::string::npos) << body;
}

// A no-break space in a page in Windows-1252 (the byte A0) takes the place
// of the blank the text holds for it, as one in UTF-8 or a reference does.
TEST_F(ConverterTest, NoBreakSpaceByteOfWindows1252StaysInItsPlace) {
  const std::string page = "<p>The house\xA0is big, caf\xE9.</p>\n";
  EXPECT_EQ(Export(Import("nbsp.html", page), "nbsp-back.html"), page);
}

// A style sheet after the text still names the styles the text uses.
TEST_F(ConverterTest, RtfStyleSheetAfterTheTextNamesItsStyles) {
  const std::string mdf = Import("late.rtf", "{\\rtf1\\ansi Early text.\\par{\\stylesheet{\\s0 heading 1;}}"
                                             "\\pard\\s0 Late text.\\par}");
  EXPECT_NE(mdf.find("s\"heading 1\""), std::string::npos) << mdf;
  EXPECT_EQ(mdf.find("s\"Normal\""), std::string::npos) << mdf;
  const std::string html = Export(mdf, "late.html");
  EXPECT_NE(html.find("<h1>Late text.</h1>"), std::string::npos) << html;
}

// A character Windows-1252 lacks is no "?" in the document: a symbol is
// carried as an object of its line, with the blanks around it; a letter is
// coded into its word, which the text holds whole.
TEST_F(ConverterTest, PlainTextCarriesWhatWindows1252Lacks) {
  const std::string mdf = Import("arrows.txt", "a \xE2\x86\x92 b\xCE\xB1" "c\n");
  EXPECT_EQ(mdf.find('?'), std::string::npos) << mdf;
  EXPECT_NE(mdf.find("\xE2\x86\x92"), std::string::npos) << mdf;
  std::string word = "b";
  mdfconv::AppendCharacterCode(0x3B1, word);
  EXPECT_NE(mdf.find(word + "c"), std::string::npos) << mdf;
}

// The spaces of other kinds part the words around them as blanks do (the
// text holds a blank in their place) and stand as objects where they were.
TEST_F(ConverterTest, PlainTextSpacesOfOtherKindsAreBlanksToTheText) {
  const std::string mdf = Import("spaces.txt", "Un\xC2\xA0informe y una\xE2\x80\xAF" "carta.\n");
  const std::string body = Body(mdf);
  EXPECT_NE(body.find("Un <"), std::string::npos) << body;
  EXPECT_NE(body.find("una <"), std::string::npos) << body;
  EXPECT_NE(body.find("\xC2\xA0"), std::string::npos) << body;
  EXPECT_NE(body.find("\xE2\x80\xAF"), std::string::npos) << body;
}

// In RTF the no-break space (\~ or \'a0) is the same.
TEST_F(ConverterTest, RtfNoBreakSpacesAreBlanksToTheText) {
  const std::string document = "{\\rtf1\\ansi Un\\~informe y una\\'a0carta \\~!\\par\n}";
  const std::string mdf = Import("spaces.rtf", document);
  const std::string body = Body(mdf);
  EXPECT_NE(body.find("Un <"), std::string::npos) << body;
  EXPECT_NE(body.find("una <"), std::string::npos) << body;
  EXPECT_EQ(Export(mdf, "spaces-back.rtf"), document);
}

// In HTML too, written as a character or a reference, and it comes back as
// it was written.
TEST_F(ConverterTest, HtmlSpacesOfOtherKindsAreBlanksToTheText) {
  const std::string page = "<p>Un&nbsp;informe y una\xE2\x80\xAF" "carta &#160;!</p>\n";
  const std::string mdf = Import("spaces.html", page);
  const std::string body = Body(mdf);
  EXPECT_NE(body.find("Un <"), std::string::npos) << body;
  EXPECT_NE(body.find("una <"), std::string::npos) << body;
  EXPECT_EQ(Export(mdf, "spaces-back.html"), page);
}

TEST_F(ConverterTest, PlainTextBecomesParagraphsOfEscapedText) {
  const std::string mdf = Import("escapes.txt", "a<b>c\\d\ncaf\xC3\xA9\n");
  EXPECT_EQ(mdf.rfind("<dx0s\"MDF file\"><da0s\"escapes.txt\">", 0), 0u) << mdf;
  EXPECT_NE(mdf.find("<de0n1024n1024n0000s\"Normal\"l1>"), std::string::npos);
  EXPECT_EQ(Body(mdf), "<pa1n1024>a\\060b\\062c\\092d<pa1n1024>caf\xE9");
}

// ---- HTML ------------------------------------------------------------------

// Every construct the reader accepts comes back byte for byte: the markup
// around and between the paragraphs is carried, and the text is written as
// it was read.
TEST_F(ConverterTest, HtmlComesBackByteForByte) {
  const std::vector<std::string> pages = {
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>A title</title>\n"
      "<style>p > b { color: red }</style><script>if (a < b) { x = \"<p>no</p>\"; }</script></head>\n"
      "<body class=\"main\">\n<h1 id=\"top\">The heading</h1>\n</body></html>\n",
      "<p class=\"intro\" style=\"margin:0\">See <a href=\"x.html?a=1&amp;b=2\" title=\"go\">the link</a>, "
      "<em>emphasis</em>, <strong>strong</strong>, <span class=\"a b\">a span</span> and <i><b>both</b></i>.</p>",
      "<p>An image <img src=\"a.png\" alt=\"A red house\" width=\"10\"> in the text, "
      "<img src=\"b.png\"> one without.</p>",
      "<p>The house<br>is big.<br/>\n  Next line</p>",
      "<pre>  keep   these\n    blanks\n</pre>",
      "<p>Code <code>x = f(y)</code> and <span translate=\"no\">Brand</span> and "
      "<span class=\"notranslate\">Other</span> stay.</p>",
      "<ul>\n  <li>one</li>\n  <li>two <a name=\"anchor\"></a>items</li>\n</ul>\n"
      "<table><tr><td>a cell</td><th>a head</th></tr></table>",
      "<div>Text straight in a div <custom-element data-x=\"1\">with an element of its own</custom-element>.</div>",
      "<p>Unclosed <b>bold</p><p>next</p>",
      "<p>Characters \xE2\x82\xAC, \xE4\xB8\xAD\xE6\x96\x87 and \xF0\x9F\x98\x80 in a line.</p>",
      "<p><!-- a note --> before <?php echo 1; ?> after</p>",
      "<p>A <a href=\"#x\"><img src=\"icon.png\" alt=\"Home\"></a> link of an image.</p>",
      "<p>Windows-1252 text: caf\xE9 na\xEFve</p>",
      "<p><b>a</b> <b><i>b</i></b> <i><b>c</b></i> <strong><b>d</b></strong> <u><i><b>e</b></i></u> "
      "<b><a href=\"x\">f</a></b> <a href=\"x\"><b>g</b></a> <B>h</B> <b class=\"k\">i</b> <b><b>j</b></b></p>",
  };
  for (size_t i = 0; i < pages.size(); ++i) {
    EXPECT_EQ(RoundTrip("html", "page" + std::to_string(i), pages[i]), pages[i]) << i;
  }
}

// Entities are read as their characters, as a browser shows them, and a
// run of blanks is one blank to the words but comes back as written: the
// document written back shows the same and reads as the same MDF.
TEST_F(ConverterTest, HtmlBlanksAndEntitiesComeBackAsTheyShow) {
  const std::string written =
      RoundTrip("html", "blanks", "<p>The  two\n   lines &amp; caf&eacute; &lt;tag&gt; &nbsp;x &#8364; &#x4E2D;</p>");
  EXPECT_EQ(written, "<p>The  two\n   lines &amp; caf\xC3\xA9 &lt;tag&gt; &nbsp;x \xE2\x82\xAC \xE4\xB8\xAD</p>");
}

// What the reader maps: paragraphs by their blocks' styles, the inline
// elements as the runs' context with bold, italic and underline, objects
// and their texts, breaks; the rest between the paragraphs as markup.
TEST_F(ConverterTest, HtmlParagraphsCarryTheirContextsObjectsAndBreaks) {
  const std::string mdf = Import(
      "map.html", "<title>T</title><h2>Head</h2><p>A <b>bold</b> <a href=\"u\">link</a> and "
                  "<img src=\"i.png\" alt=\"Alt text\"> image.<br>Line</p>");
  EXPECT_EQ(Body(mdf),
            "<sZ1b00000007\\060title\\062><pa1n1034>T<sZ1b00000012\\060/title\\062\\060h2\\062>"
            "<pa1n1026>Head<sZ1b00000008\\060/h2\\062\\060p\\062><pa1n1024>A "
            "<ca1l1>bold<ca1l0> <cM1b00000012\\060a href=\"u\"\\062>link"
            "<cM1b00000000> and <eB1n0001><eA1n0001><eC1n0001b000000010>"
            "<eO1n0001b00000023\\060img src=\"i.png\" alt=\\000\\062>"
            "<co1n0001> image.<pL1b00000004\\060br\\062>Line<pO1n0001>Alt text<sZ1b00000004\\060/p\\062>");
}

// The language attributes that named the source language name the target's
// when the document says the languages of its translation.
TEST_F(ConverterTest, HtmlTakesTheTargetLanguage) {
  const std::string mdf =
      Import("lang.html", "<html lang=\"en-GB\"><body><p xml:lang='en'>Text <q lang=fr>cite</q>.</p></body></html>");
  std::string translated = mdf;
  translated.insert(translated.find("<da0"), "<dl0s\"en\"s\"es\">");
  EXPECT_EQ(Export(translated, "lang-out.html"),
            "<html lang=\"es\"><body><p xml:lang=\"es\">Text <q lang=fr>cite</q>.</p></body></html>");
}

// Documents from another format are written as new HTML from their styles
// and formats, and come back the same.
TEST_F(ConverterTest, OtherFormatsBecomeNewHtml) {
  const std::string rtf = Import("in.rtf",
                                 "{\\rtf1{\\stylesheet{\\s0 Normal;}{\\s1\\sbasedon0 heading 1;}}"
                                 "\\pard\\s1 Title\\par\\pard Some {\\b bold {\\i both}} and {\\ul under}.\\line next\\par}");
  const std::string html = Export(rtf, "new.html");
  EXPECT_NE(html.find("<h1>Title</h1>"), std::string::npos) << html;
  EXPECT_NE(html.find("<p>Some <b>bold </b><b><i>both</i></b> and <u>under</u>.<br>next</p>"), std::string::npos)
      << html;
  const std::string again = Import("again.html", html);
  EXPECT_NE(Body(again).find("<pa1n1025>Title"), std::string::npos) << again;
}

// ---- RTF -------------------------------------------------------------------

// Every construct the reader accepts comes back: the markup between the
// paragraphs byte for byte, everything inside them that is no text where
// it stood, and the text in its formats; the file read again gives the
// same MDF.
TEST_F(ConverterTest, RtfComesBackWithEveryPart) {
  struct SCase {
    std::string rtf;
    std::vector<std::string> kept;  // pieces of the file written back
  };
  const std::vector<SCase> cases = {
      // Paragraph formats, a style sheet, a default font and size set after
      // a group, a group closed at the paragraph's end.
      {"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Times;}}{\\stylesheet{\\s0 Normal;}"
       "{\\s1\\sbasedon0 heading 1;}}\n\\pard\\plain\\s1\\qc\\sb240 Title\\par\n{\\f1 A dog}\\fs28  is "
       "{\\b big}.\\par\n\\pard {\\b closing}\\par}",
       {"{\\stylesheet{\\s0 Normal;}{\\s1\\sbasedon0 heading 1;}}\n\\pard\\plain\\s1\\qc\\sb240 Title\\par\n",
        "{\\f1 A dog}\\fs28  is \\b big\\b0 .\\par\n\\pard {\\b closing}\\par}"}},
      // A style sheet after the body.
      {"{\\rtf1 \\pard\\s2 Late styles\\par{\\stylesheet{\\s0 Normal;}{\\s2 heading 2;}}}",
       {"{\\rtf1 \\pard\\s2 Late styles\\par{\\stylesheet{\\s0 Normal;}{\\s2 heading 2;}}}"}},
      // Fields, bookmarks, a picture with binary data, a note, colours.
      {"{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\pard See {\\field{\\*\\fldinst HYPERLINK \"http://x\"}"
       "{\\fldrslt the link}} and {\\*\\bkmkstart b}{\\*\\bkmkend b}{\\pict\\pngblip\\bin4 {}\\}}"
       "{\\cf1 red}{\\footnote \\pard a note\\par} done.\\par}",
       {"{\\colortbl;\\red255\\green0\\blue0;}", "{\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt the link}}",
        "{\\*\\bkmkstart b}{\\*\\bkmkend b}{\\pict\\pngblip\\bin4 {}\\}}", "\\cf1 red",
        "{\\footnote \\pard a note\\par}"}},
      // Tables, breaks, tabs, characters by number and name.
      {"{\\rtf1\\trowd\\cellx1000 one\\cell two\\cell\\row\\pard a\\line b\\tab c \\'e9\\u8364?\\u20013?"
       "\\emdash .\\par\n\\sect\\pard next\\par}",
       {"{\\rtf1\\trowd\\cellx1000 one\\cell two\\cell\\row\\pard a\\line b\\tab c \\'e9\\'80\\u20013?\\'97.\\par\n"
        "\\sect\\pard next\\par}"}},
      // Unknown control words and destinations inside and between paragraphs.
      {"{\\rtf1{\\*\\unknown skipped {nested}}\\pard\\qj\\li720 Text\\foo12 more{\\*\\bar x}\\par}",
       {"{\\rtf1{\\*\\unknown skipped {nested}}\\pard\\qj\\li720 Text\\foo12 more{\\*\\bar x}\\par}"}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::string written = RoundTrip("rtf", "file" + std::to_string(i), cases[i].rtf);
    for (const std::string& piece : cases[i].kept) EXPECT_NE(written.find(piece), std::string::npos) << piece << "\n" << written;
  }
}

// Every character of an MDF text upper-cased, its elements untouched: a
// translation as far as the converter can tell.
std::string UpperText(const std::string& mdf) {
  std::string out = mdf;
  bool inElement = false;
  for (char& c : out) {
    if (c == '<') inElement = true;
    if (!inElement && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == '>') inElement = false;
  }
  return out;
}

// The text of headers and footers, notes, comments and text boxes (new
// shapes and old drawing objects) is the document's to translate: between
// paragraphs a paragraph of its own, inside one an object's text; what
// is no text in those groups (a note's mark, a comment's author, a
// shape's properties) stays as it was, and untranslated the file comes
// back byte for byte.
TEST_F(ConverterTest, RtfNotesHeadersAndTextBoxesAreTranslated) {
  const std::string source =
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\header \\pard\\plain\\fs20 Page header\\par}"
      "{\\footerr \\pard Right footer\\par}\n"
      "\\pard Body text{\\footnote \\pard\\plain {\\up6\\chftn} A note with caf\\'e9.\\par} goes on"
      "{\\*\\annotation{\\*\\atnid AB}\\pard A comment\\par}.\\par\n"
      "{\\shp{\\*\\shpinst\\shpleft0{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt \\pard Boxed words\\par}}"
      "{\\shprslt{\\*\\do\\dobxcolumn{\\*\\dptxbxtext\\pard Old box\\par}}}}\n"
      "\\pard {\\pict\\pngblip 89504e}after\\par}";
  const std::string mdf = Import("parts.rtf", source);
  const std::string body = Body(mdf);
  for (const char* piece : {"<pa1n1024><eI1>Page header", "<pa1n1024><eI1>Right footer", "<pa1n1024><eI1>Boxed words",
                            "<pa1n1024><eI1>Old box", "<pO1n0001>A note with caf\xE9.", "<pO1n0002>A comment"}) {
    EXPECT_NE(body.find(piece), std::string::npos) << piece << "\n" << body;
  }
  EXPECT_EQ(RoundTrip("rtf", "parts", source), source);

  const std::string translated = Export(UpperText(mdf), "parts-out.rtf");
  for (const char* piece :
       {"{\\header \\pard\\plain\\fs20 PAGE HEADER\\par}", "{\\footerr \\pard RIGHT FOOTER\\par}",
        "\\pard BODY TEXT{\\footnote \\pard\\plain {\\up6\\chftn} A NOTE WITH CAF\\'e9.\\par} GOES ON",
        "{\\*\\annotation{\\*\\atnid AB}\\pard A COMMENT\\par}", "{\\sp{\\sn shapeType}{\\sv 202}}",
        "{\\shptxt \\pard BOXED WORDS\\par}", "{\\*\\dptxbxtext\\pard OLD BOX\\par}", "{\\pict\\pngblip 89504e}AFTER"}) {
    EXPECT_NE(translated.find(piece), std::string::npos) << piece << "\n" << translated;
  }
}

// A group of formats and text only inside a paragraph needs no braces:
// its formats are explicit; a group that holds more keeps its braces, so
// every group the file opens is closed in the output as in the source.
// In the font table and the style sheet a \u character keeps the
// fallback after it, which other readers read in its place.
TEST_F(ConverterTest, RtfTableNamesKeepTheirFallbacks) {
  const std::vector<std::string> documents = {
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Caf\\u233?e Sans;}}\\f0 Text.\\par\n}",
      "{\\rtf1\\ansi{\\stylesheet{\\s0 Nor\\u233?mal;}}Text.\\par\n}",
      "{\\rtf1\\ansi\\uc2{\\fonttbl{\\f0 \\u8364\\'80E Sans;}}\\f0 Text.\\par\n}",
  };
  for (size_t i = 0; i < documents.size(); ++i) {
    const std::string mdf = Import("table" + std::to_string(i) + ".rtf", documents[i]);
    EXPECT_EQ(Export(mdf, "table-back" + std::to_string(i) + ".rtf"), documents[i]) << i;
  }
}

TEST_F(ConverterTest, RtfGroupsInsideParagraphsStayBalanced) {
  const std::string mdf = Import("groups.rtf", "{\\rtf1\\pard Some {\\b bold {\\i and} words}, {\\b a {\\*\\x y} b}.\\par}");
  EXPECT_NE(Body(mdf).find("Some <ca1l1>bold <cb1l1>and<cb1l0> words<ca1l0>, "), std::string::npos) << mdf;
  EXPECT_NE(Body(mdf).find("<eO1n0001b00000001{>"), std::string::npos) << mdf;
  // The words moved over the braces in a translation: still balanced, the
  // formats still on their words.
  std::string moved = mdf;
  const std::string words = "<ca1l1>bold <cb1l1>and<cb1l0> words<ca1l0>";
  moved.replace(moved.find(words), words.size(), "<cb1l1>AND<cb1l0> <ca1l1>WORDS BOLD<ca1l0>");
  const std::string rtf = Export(moved, "moved.rtf");
  int depth = 0;
  for (size_t i = 0; i < rtf.size(); ++i) {
    if (rtf[i] == '\\') ++i;
    else if (rtf[i] == '{') ++depth;
    else if (rtf[i] == '}') --depth;
    EXPECT_GE(depth, 0) << rtf;
  }
  EXPECT_EQ(depth, 0) << rtf;
  EXPECT_NE(rtf.find("\\i AND\\i0  \\b WORDS BOLD\\b0"), std::string::npos) << rtf;
}

// Import, export and import again give the same MDF across formats: the
// written HTML or RTF holds every paragraph, style, format and character
// the MDF held.
TEST_F(ConverterTest, HtmlAndRtfSurviveTheWayBack) {
  const std::string html =
      Import("page.html", "<html><head><title>Report</title></head><body><h1>The title</h1>"
                          "<p>Plain <b>bold <i>both</i></b> and <u>under</u> &amp; caf&eacute;.</p>"
                          "<ul><li>first</li><li>second<br>line</li></ul></body></html>");
  const std::string rtf = Import("html.rtf", Export(html, "html.rtf"));
  EXPECT_EQ(Body(Import("rtf-again.rtf", Export(rtf, "rtf-again.rtf"))), Body(rtf));
  EXPECT_NE(Body(rtf).find("<ca1l1>bold <cb1l1>both"), std::string::npos) << rtf;
}

// Styles an MDF file defines after its body has begun are there for every
// writer, whose header needs them before the first paragraph.
TEST_F(ConverterTest, StylesDefinedLateReachEveryWriter) {
  const std::string mdf =
      "<dx0s\"MDF file\"><da0s\"late\"><de0n1024n1024n0000s\"Normal\"l1><df0><sv0n0001><pa1n1024>first"
      "<de0n1025n1024n0000s\"heading 2\"l1><df0><pa1n1025>Late heading";
  EXPECT_NE(Export(mdf, "late.html").find("<h2>Late heading</h2>"), std::string::npos);
  EXPECT_NE(Export(mdf, "late.rtf").find("heading 2;}"), std::string::npos);
  EXPECT_NE(Body(Import("late-again.rtf", Export(mdf, "late2.rtf"))).find("<pa1n1025><eI1>Late heading"),
            std::string::npos);
}

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST_F(ConverterTest, RefusesBrokenOrOverDeepInputAndLeavesNoOutput) {
  struct SCase {
    const char* name;
    std::string content;
    int result;
  };
  const std::vector<SCase> cases = {
      {"open.rtf", "{\\rtf1 text {\\b unclosed}", mdfconv::kMalformed},
      {"deep.rtf", "{\\rtf1 " + std::string(300, '{') + "x" + std::string(300, '}') + "}", mdfconv::kPastLimit},
      {"unicode.rtf", "{\\rtf1 \\u99999 x}", mdfconv::kPastLimit},
      {"bin.rtf", "{\\rtf1 \\bin99999 x}", mdfconv::kMalformed},
      {"hex.rtf", "{\\rtf1 \\'zz}", mdfconv::kMalformed},
      {"deep.html", "<p>" + Repeat("<b>", 300) + "x</p>", mdfconv::kPastLimit},
  };
  for (const SCase& c : cases) {
    ASSERT_TRUE(scratch_.WriteFile(c.name, c.content));
    std::string bytes;
    EXPECT_EQ(Run(c.name, std::string(c.name) + ".mdf", bytes), c.result) << c.name;
    EXPECT_FALSE(scratch_.Exists(std::string(c.name) + ".mdf")) << c.name;
  }
  ASSERT_TRUE(scratch_.WriteFile("broken.mdf", "<dx0s\"MDF file\"><pa1n1024>text<ca1"));
  std::string bytes;
  EXPECT_EQ(Run("broken.mdf", "broken.txt", bytes), mdfconv::kMalformed);
  EXPECT_FALSE(scratch_.Exists("broken.txt"));
  EXPECT_EQ(Run("missing.txt", "missing.mdf", bytes), mdfconv::kInputUnreadable);
  EXPECT_EQ(mdfconv::Convert("", "x"), mdfconv::kPathRefused);
}

// An output whose ending says no format gets the format the document came
// from; an input whose ending says none is known by its content.
TEST_F(ConverterTest, FormatsWithoutEndingsComeFromTheDocument) {
  const std::string mdf = Import("page.html", "<p>Hello <b>there</b></p>");
  EXPECT_EQ(Export(mdf, "page.out"), "<p>Hello <b>there</b></p>");
  ASSERT_TRUE(scratch_.WriteFile("letter", "{\\rtf1 \\pard Dear\\par}"));
  std::string bytes;
  ASSERT_EQ(Run("letter", "letter.mdf", bytes), 0);
  EXPECT_NE(bytes.find("<dt0s\"o\"v+00000003>"), std::string::npos) << bytes;
}

// The text of an MDF body without its elements, its escapes ("\060")
// read as their bytes.
std::string BodyText(const std::string& body) {
  std::string text;
  for (size_t at = 0; at < body.size();) {
    if (body[at] == '<') {
      const size_t close = body.find('>', at);
      at = close == std::string::npos ? body.size() : close + 1;
    } else if (body[at] == '\\' && at + 3 < body.size()) {
      text += static_cast<char>(std::stoi(body.substr(at + 1, 3)) % 256);
      at += 4;
    } else {
      text += body[at++];
    }
  }
  return text;
}

// References written without their semicolon are read as browsers read
// them: HTML's legacy names (the longest one the text begins with) and
// numbers are their characters in the text, none of them an '&' of its
// own; an attribute's "&name" before a letter, a digit or '=' is text.
// The page comes back byte for byte; where the translation changed the
// character, it is written as any other.
TEST_F(ConverterTest, ReferencesWithoutTheirSemicolonAreTheirCharacters) {
  const struct {
    const char* name;
    std::string page;
    std::string text;  // the MDF body's text (a pre element's is its markup)
  } cases[] = {
      {"copy", "<p>&copy 2024 Acme, &reg and &COPY.</p>\n", "\xA9 2024 Acme, \xAE and \xA9."},
      {"markup", "<p>Tom &amp Jerry: a &lt 5 &gt 3, &quotq&quot.</p>\n", "Tom & Jerry: a < 5 > 3, \"q\"."},
      {"letters", "<p>Un caf&eacute au lait, gro&szlig und sch&oumln.</p>\n",
       "Un caf\xE9 au lait, gro\xDF und sch\xF6n."},
      {"longest", "<p>&notit; &ampx &copyright</p>\n", "\xACit; &x \xA9right"},
      {"numbers", "<p>&#169 2024, &#xE9t&#233 and Wroc&#322aw</p>\n", ""},
      {"space", "<p>10&nbspkm, <b>&frac12 cup</b></p>\n", "10 km, \xBD cup"},
      {"pre", "<pre>if (a &lt 5 &amp&amp b)\n  x = &copy</pre>\n", ""},
      {"attribute", "<p><a href=\"x?a=1&copy=2&amp;b=3\" title=\"&copy 2024\">the &amp link</a></p>\n",
       "the & link"},
      {"windows-1252", "<p>caf&eacute &amp cr\xE8me &copy 2024</p>\n", "caf\xE9 & cr\xE8me \xA9 2024"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string mdf = Import(std::string(c.name) + ".html", c.page);
    const std::string text = BodyText(Body(mdf));
    EXPECT_NE(text.find(c.text), std::string::npos) << text;
    EXPECT_EQ(text.find("&amp"), std::string::npos) << text;
    EXPECT_EQ(Export(mdf, std::string(c.name) + "-back.html"), c.page);
  }
  // Numbers: the characters, one Windows-1252 lacks as its code.
  std::string word = "Wroc";
  mdfconv::AppendCharacterCode(0x142, word);
  const std::string numbers = BodyText(Body(Import("numbers2.html", cases[4].page)));
  EXPECT_NE(numbers.find("\xA9 2024, \xE9t\xE9 and " + word + "aw"), std::string::npos) << numbers;
  // An attribute's text (an image's alt text) reads them as browsers do.
  const std::string alt = Import("alt.html", "<p><img src=\"a.png\" alt=\"&copy 2024 &copy=1 &ampx &amp\"> x</p>\n");
  EXPECT_NE(alt.find("\xA9 2024 &copy=1 &ampx &"), std::string::npos) << alt;
  // A translation that changed the words: the character it left in its
  // place comes back as written, a changed one as the page writes any.
  std::string changed = Import("changed.html", "<p>Un caf&eacute, &copy Acme</p>\n");
  const size_t word1 = changed.find("caf\xE9");
  ASSERT_NE(word1, std::string::npos) << changed;
  changed.replace(word1, 4, "CAF\xC9");
  EXPECT_EQ(Export(changed, "changed-back.html"), "<p>Un CAF\xC3\x89, &copy Acme</p>\n");
}

}  // namespace converter_test
