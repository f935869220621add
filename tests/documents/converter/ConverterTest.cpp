#include "converter/Convert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/DocumentEvents.h"
#include "support/ScratchDir.h"

namespace converter_test {

class ConverterTest : public ::testing::Test {
 protected:
  // Converts the named scratch file into another; the result and the
  // output's bytes (empty when there is none).
  int Run(const std::string& in, const std::string& out, std::string& bytes) {
    const int result = mdfconv::Convert(scratch_.FilePathText(in).c_str(), scratch_.FilePathText(out).c_str());
    bytes.clear();
    if (scratch_.Exists(out)) {
      EXPECT_TRUE(scratch_.ReadFile(out, bytes));
    }
    return result;
  }
  std::string Import(const std::string& name, const std::string& content) {
    EXPECT_TRUE(scratch_.WriteFile(name, content));
    std::string mdf;
    EXPECT_EQ(Run(name, name + ".mdf", mdf), 0) << name;
    return mdf;
  }
  std::string Export(const std::string& mdf, const std::string& target) {
    EXPECT_TRUE(scratch_.WriteFile("work.mdf", mdf));
    std::string bytes;
    EXPECT_EQ(Run("work.mdf", target, bytes), 0) << target;
    return bytes;
  }
  // The body of an MDF text: what follows the text-free first group.
  static std::string Body(const std::string& mdf) {
    const size_t at = mdf.find("<sv0n0001>");
    return at == std::string::npos ? std::string() : mdf.substr(at + 10);
  }

  CScratchDir scratch_;
};

TEST_F(ConverterTest, PlainTextComesBackByteForByte) {
  const std::vector<std::string> texts = {
      "One line.\nTwo lines.\n",
      "Windows lines\r\nkeep their ends\r\n\r\nand blank ones\r\n",
      "no final line end\n\nafter a blank line",
      "UTF-8: caf\xC3\xA9 \xE2\x82\xAC 5\n",
      "Windows-1252: caf\xE9 \x80 5\n",
      "markup <b> & back\\slash\n",
      "",
  };
  for (size_t i = 0; i < texts.size(); ++i) {
    const std::string mdf = Import("plain" + std::to_string(i) + ".txt", texts[i]);
    EXPECT_EQ(Export(mdf, "back" + std::to_string(i) + ".txt"), texts[i]) << i;
  }
}

TEST_F(ConverterTest, PlainTextBecomesParagraphsOfEscapedText) {
  const std::string mdf = Import("escapes.txt", "a<b>c\\d\ncaf\xC3\xA9\n");
  EXPECT_EQ(mdf.rfind("<dx0s\"MDF file\"><da0s\"escapes.txt\">", 0), 0u) << mdf;
  EXPECT_NE(mdf.find("<de0n1024n1024n0000s\"Normal\"l1>"), std::string::npos);
  EXPECT_EQ(Body(mdf), "<pa1n1024>a\\060b\\062c\\092d<pa1n1024>caf\xE9");
}

const char kHtml[] =
    "<!DOCTYPE html>\n<html><head><title>Report</title><style>p { color: red }</style>"
    "<script>if (a < b) { x = \"<p>not text</p>\"; }</script></head>\n<body>\n"
    "<h1>The  title</h1>\n"
    "<p>Plain <b>bold <i>both</i></b> and <u>under</u> &amp; &lt;tag&gt; caf&eacute; &#8364; &#x41;.</p>\n"
    "<ul><li>first</li><li>second<br>line</li></ul>\n"
    "<table><tr><td>cell one</td><td>cell two</td></tr></table>\n"
    "<!-- a comment <p>hidden</p> -->\n"
    "<p>\xC3\xBC" "ber</p></body></html>\n";

TEST_F(ConverterTest, HtmlKeepsStylesFormatsAndCharacters) {
  const std::string mdf = Import("page.html", kHtml);
  EXPECT_NE(mdf.find("<da0s\"Report\">"), std::string::npos);
  EXPECT_EQ(Body(mdf),
            "<pa1n1025>The title"
            "<pa1n1024>Plain <ca1l1>bold <cb1l1>both<ca1l0><cb1l0> and <cc1l1>under<cc1l0> & "
            "\\060tag\\062 caf\xE9 \x80 A."
            "<pa1n1031>first<pa1n1031>second<eb1>line"
            "<pa1n1033>cell one<pa1n1033>cell two"
            "<pa1n1024>\xFC" "ber");
}

// Import, export and import again give the same MDF: the written HTML or
// RTF holds every paragraph, style, format and character the MDF held.
TEST_F(ConverterTest, HtmlAndRtfSurviveTheWayBack) {
  const std::string html = Import("page.html", kHtml);
  const std::string htmlAgain = Import("again.html", Export(html, "out.html"));
  EXPECT_EQ(Body(htmlAgain), Body(html));
  const std::string rtf = Import("html.rtf", Export(html, "html.rtf"));
  EXPECT_EQ(Body(Import("rtf-again.rtf", Export(rtf, "rtf-again.rtf"))), Body(rtf));
  EXPECT_NE(Body(rtf).find("<ca1l1>bold <cb1l1>both"), std::string::npos) << rtf;
}

const char kRtf[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}"
    "{\\colortbl;\\red255\\green0\\blue0;}"
    "{\\stylesheet{\\s0 Normal;}{\\s1\\sbasedon0 heading 1;}{\\*\\cs10 Default Paragraph Font;}}"
    "{\\info{\\title Not body text}}\n"
    "\\pard\\plain\\s1 Caf\\'e9 title\\par\n"
    "\\pard\\plain Plain {\\b bold} and {\\i\\ul both\\ulnone  plain} \\u8364?\\u-3913 x\\tab y\\line z\\par\n"
    "{\\*\\unknowndest skipped}{\\pict\\bin4 }}}}\\par}"
    "\\f1\\fs28 \\{braces\\}\\par\n"
    "\\sect Next section\\par}";

TEST_F(ConverterTest, RtfKeepsFontsStylesFormatsAndCharacters) {
  const std::string mdf = Import("letter.rtf", kRtf);
  EXPECT_NE(mdf.find("<dh0n0000s\"Times New Roman\""), std::string::npos) << mdf;
  EXPECT_NE(mdf.find("<dh0n0001s\"Arial\""), std::string::npos);
  EXPECT_NE(mdf.find("<de0n1025n1024n0000s\"heading 1\"l1>"), std::string::npos);
  EXPECT_EQ(mdf.find("Default Paragraph Font"), std::string::npos);
  EXPECT_EQ(Body(mdf),
            "<pa1n1025>Caf\xE9 title"
            "<pa1n1024>Plain <ca1l1>bold<ca1l0> and <cb1l1><cc1l1>both<cc1l0> plain<cb1l0> \x80?\ty<eb1>z"
            "<pa1n1024><cg1n0001><ci1n0028>{braces}"
            "<es1><pa1n1024><cg1n0001><ci1n0028>Next section");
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
      {"entity.html", "<p>&#99999999;</p>", mdfconv::kPastLimit},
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

}  // namespace converter_test
