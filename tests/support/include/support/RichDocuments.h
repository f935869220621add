// One small document per format that holds every part a translation must
// keep: a heading, links, an image with its alt text, spans with classes,
// emphasis, a line break inside a paragraph, protected code, notes, text
// boxes, headers, content controls, fields, lists and tables, as far as
// the format has them. Written
// with the zip library the converter reads archives with; a suite that
// includes this links the converter's core library.
#pragma once

#include <fstream>
#include <string>

#include "converter/ZipXml.h"

namespace rich_documents {

// The text of an office member's body (ODT's content.xml, DOCX's
// document.xml): its characters with the markup left out.
inline std::string OfficeBodyText(const std::string& member) {
  // The first "body>" ends the opening <office:body> or <w:body> tag, so the styles before it are
  // passed over. The 5 added below is the length of "body>". A member without that text is read
  // from its start.
  const size_t body = member.find("body>");
  std::string text;
  bool inTag = false;
  for (size_t i = body == std::string::npos ? 0 : body + 5; i < member.size(); ++i) {
    // The order of the three tests keeps both brackets out: '<' sets the flag before the copy, '>'
    // clears it after. So "<w:t>A</w:t>" gives "A". Nothing is put in place of a tag, so
    // paragraphs and line breaks run together: the DOCX body below reads "A houseSee the red
    // house" and "herenext line.". Entities stay as written.
    if (member[i] == '<') inTag = true;
    if (!inTag) text += member[i];
    if (member[i] == '>') inTag = false;
  }
  return text;
}

// The plain-text form: a heading line, an empty line, then one paragraph over two lines. "red
// house" stands in it twice, once after "the" and once after "a".
inline const char kText[] =
    "A house\n\nSee the red house and a red house here.\nNext line with words, a span.\n";

// Text that is not prose sits beside text that is: the style rule, the comment and the script,
// whose string holds a <p> that is no element, because script content is raw up to its end tag.
// The code element and the translate="no" span are the protected parts. The href writes its
// ampersand as an entity, and a single blank separates the em and strong elements.
inline const char kHtml[] =
    "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>The house</title>"
    "<style>p { color: red }</style></head>\n<body>\n<h1 class=\"top\">A house</h1>\n"
    "<p>See <a href=\"http://example.com/a?x=1&amp;y=2\">the red house</a> and <img src=\"house.png\" "
    "alt=\"a red house\"> here.<br>Next line <em>with</em> <strong>words</strong>, <span class=\"x\">a span</span>.</p>\n"
    "<p>Run <code>print value</code> and <span translate=\"no\">Keep Me</span> now.</p>\n"
    "<ul><li>one item</li></ul><table><tr><td>cell text</td></tr></table>\n"
    "<!-- a comment --><script>var a = \"<p>not text</p>\";</script>\n</body></html>\n";

// In RTF the blank after a control word only ends that word, so "\cf1  red" needs two blanks to
// read "bold red". The colour table opens with an empty entry 0, which makes \cf1 the red one.
// Groups that begin with \* may be skipped by a reader that does not know them. The footnote and
// the text box stand inside the body text, and the empty bookmark splits "here" from its full
// stop.
inline const char kRtf[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Georgia;}}{\\colortbl;\\red255\\green0\\blue0;}"
    "{\\stylesheet{\\s0 Normal;}{\\s1\\sbasedon0 heading 1;}}\n"
    "{\\header \\pard\\plain\\fs20 The house header\\par}\n"
    "\\pard\\plain\\s1\\qc A house\\par\n"
    "\\pard\\plain See {\\field{\\*\\fldinst HYPERLINK \"http://example.com/a\"}{\\fldrslt the red house}} and "
    "{\\b bold\\cf1  red} words{\\footnote \\pard\\plain {\\up6\\chftn} A small house note.\\par}.\\line Next line\\par\n"
    "{\\shp{\\*\\shpinst\\shpleft0{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt \\pard A boxed house\\par}}}\n"
    "\\trowd\\cellx2000 cell text\\cell\\row\n"
    "\\pard {\\f1 mono} here{\\*\\bkmkstart b1}{\\*\\bkmkend b1}.\\par}";

// Paragraphs nest here: the note body and the text box each hold a text:p inside an outer text:p,
// so the first closing tag is not the end of the outer paragraph. The note's citation "1" and its
// text are part of the body, so OfficeBodyText returns them too, as "bold words.1A small note".
inline std::string OdtContent() {
  return std::string(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content "
      "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
      "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
      "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
      "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
      "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\">"
      "<office:automatic-styles><style:style style:name=\"P1\" style:family=\"paragraph\">"
      "<style:paragraph-properties fo:text-align=\"center\"/></style:style>"
      "<style:style style:name=\"T1\" style:family=\"text\"><style:text-properties "
      "fo:font-weight=\"bold\" fo:color=\"#ff0000\"/></style:style></office:automatic-styles>"
      "<office:body><office:text><text:h text:outline-level=\"1\">A house</text:h>"
      "<text:p text:style-name=\"P1\">See <text:a xlink:type=\"simple\" xlink:href=\"http://example.com/a\">"
      "the red house</text:a> and <text:span text:style-name=\"T1\">bold words</text:span>."
      "<text:note text:id=\"n1\" text:note-class=\"footnote\"><text:note-citation>1</text:note-citation>"
      "<text:note-body><text:p>A small note</text:p></text:note-body></text:note></text:p>"
      "<text:p>Look <draw:frame draw:name=\"f\"><draw:text-box><text:p>A boxed caption</text:p>"
      "</draw:text-box></draw:frame> here<text:line-break/>next line.</text:p>"
      "</office:text></office:body></office:document-content>");
}

// The hyperlink's rId9 and the footnote's id 1 are resolved in other members, which
// WriteRichDocument adds; change an id in both places. The note's text is therefore not in this
// body. The text box puts a whole w:p inside a run of the outer paragraph. xml:space="preserve"
// marks the runs whose outer blanks count, such as "See ".
inline std::string DocxDocument() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document "
         "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
         "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\"><w:body>"
         "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/><w:jc w:val=\"center\"/></w:pPr><w:r><w:t>A house</w:t></w:r></w:p>"
         "<w:p><w:r><w:rPr><w:color w:val=\"FF0000\"/></w:rPr><w:t xml:space=\"preserve\">See </w:t></w:r>"
         "<w:hyperlink r:id=\"rId9\"><w:r><w:rPr><w:rStyle w:val=\"Hyperlink\"/></w:rPr><w:t>the red house</w:t></w:r>"
         "</w:hyperlink><w:r><w:t xml:space=\"preserve\"> and </w:t></w:r><w:r><w:rPr><w:b/></w:rPr>"
         "<w:t>bold words</w:t></w:r><w:r><w:t>.</w:t></w:r><w:r><w:footnoteReference w:id=\"1\"/></w:r></w:p>"
         "<w:p><w:r><w:t xml:space=\"preserve\">Look </w:t></w:r><w:r><w:drawing><wps:txbx><w:txbxContent><w:p><w:r>"
         "<w:t>A boxed caption</w:t></w:r></w:p></w:txbxContent></wps:txbx></w:drawing></w:r>"
         "<w:fldSimple w:instr=\" TITLE \"><w:r><w:t>field text</w:t></w:r></w:fldSimple>"
         "<w:sdt><w:sdtPr><w:alias w:val=\"Place\"/></w:sdtPr><w:sdtContent><w:r><w:t xml:space=\"preserve\"> "
         "the red house</w:t></w:r></w:sdtContent></w:sdt>"
         "<w:r><w:t xml:space=\"preserve\"> here</w:t><w:br/><w:t>next line.</w:t></w:r></w:p>"
         "<w:sectPr/></w:body></w:document>";
}

// Writes the document of the format ("txt", "html", "rtf", "odt" or
// "docx") as the file; false for another format or a failed write.
inline bool WriteRichDocument(const std::string& path, const std::string& format) {
  if (format == "odt") {
    // The OpenDocument package rules want mimetype as the first member and uncompressed, so keep
    // it at the head of the list. The picture is 100 equal bytes, not a real PNG, and content.xml
    // does not refer to it.
    return mdfconv::WriteZip(path.c_str(), {{"mimetype", "application/vnd.oasis.opendocument.text", true},
                                            {"content.xml", OdtContent(), false},
                                            {"Pictures/logo.png", std::string(100, '\x89'), false}});
  }
  if (format == "docx") {
    // The relationship Id must equal the r:id in DocxDocument, and the footnote's w:id its
    // reference there. The notes and the header have text of their own, which is not in
    // word/document.xml.
    return mdfconv::WriteZip(
        path.c_str(),
        {{"[Content_Types].xml", "<Types/>", false},
         {"word/document.xml", DocxDocument(), false},
         {"word/_rels/document.xml.rels",
          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
          "Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink\" "
          "Target=\"http://example.com/a\" TargetMode=\"External\"/></Relationships>",
          false},
         {"word/footnotes.xml",
          "<w:footnotes xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:footnote "
          "w:id=\"1\"><w:p><w:r><w:t>A small note</w:t></w:r></w:p></w:footnote></w:footnotes>",
          false},
         {"word/endnotes.xml",
          "<w:endnotes xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:endnote "
          "w:id=\"2\"><w:p><w:r><w:t>An end note on the house</w:t></w:r></w:p></w:endnote></w:endnotes>",
          false},
         {"word/header1.xml",
          "<w:hdr xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:p><w:r>"
          "<w:t>The house header</w:t></w:r></w:p></w:hdr>",
          false}});
  }
  // An unknown format ends here, before the file is opened, so an existing file at that path is
  // left as it was.
  const char* text = format == "txt" ? kText : format == "html" ? kHtml : format == "rtf" ? kRtf : nullptr;
  if (text == nullptr) return false;
  std::ofstream file(path, std::ios::binary);
  file << text;
  // Flushing first lets a failure of the buffered write show in the result. A file that could not
  // be opened also gives false, since the stream is already in a failed state.
  return static_cast<bool>(file.flush());
}

}  // namespace rich_documents
