// Small OpenDocument and Office Open XML documents for the document tests,
// written with the same zip library the converter reads them with.
#pragma once

#include <string>
#include <vector>

#include "converter/ZipXml.h"

namespace office_fixtures {

inline std::string OdtContent(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content "
         "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
         "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
         "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
         "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
         "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\">"
         "<office:automatic-styles>"
         "<style:style style:name=\"P1\" style:family=\"paragraph\" style:parent-style-name=\"Text_20_body\"/>"
         "<style:style style:name=\"T1\" style:family=\"text\"><style:text-properties fo:font-weight=\"bold\"/>"
         "</style:style>"
         "<style:style style:name=\"T2\" style:family=\"text\"><style:text-properties fo:font-style=\"italic\"/>"
         "</style:style>"
         "</office:automatic-styles><office:body><office:text>" +
         body + "</office:text></office:body></office:document-content>";
}

inline std::string DocxDocument(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document "
         "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
         body + "</w:body></w:document>";
}

// The MDF without the runs' carried contexts (the source's own run
// markup), to compare what the converter maps.
inline std::string WithoutContexts(std::string mdf) {
  for (size_t at = mdf.find("<cM1"); at != std::string::npos; at = mdf.find("<cM1", at)) {
    mdf.erase(at, mdf.find('>', at) + 1 - at);
  }
  return mdf;
}

inline bool WriteOdt(const std::string& path, const std::string& body) {
  return mdfconv::WriteZip(path.c_str(), {{"mimetype", "application/vnd.oasis.opendocument.text", true},
                                          {"content.xml", OdtContent(body), false},
                                          {"Pictures/logo.png", std::string(64, '\x89'), false}});
}

inline bool WriteDocx(const std::string& path, const std::string& document) {
  return mdfconv::WriteZip(path.c_str(), {{"[Content_Types].xml", "<Types/>", false},
                                          {"word/document.xml", document, false}});
}

// Writes an archive of the format ("odt" or "docx") around its main
// member as given (content.xml or word/document.xml), with DOCX's style
// member when one is given.
inline bool WriteOffice(const std::string& path, const std::string& format, const std::string& member,
                        const std::string& docxStyles = "") {
  if (format == "odt") {
    return mdfconv::WriteZip(path.c_str(), {{"mimetype", "application/vnd.oasis.opendocument.text", true},
                                            {"content.xml", member, false}});
  }
  std::vector<mdfconv::SZipMember> members = {{"[Content_Types].xml", "<Types/>", false},
                                              {"word/document.xml", member, false}};
  if (!docxStyles.empty()) members.push_back({"word/styles.xml", docxStyles, false});
  return mdfconv::WriteZip(path.c_str(), members);
}

// A heading, a paragraph of a named style with bold and italic runs, tabs,
// repeated blanks and a line break, two list items and a table cell.
inline const char* OdtBody() {
  return "<text:h text:outline-level=\"2\">A title</text:h>"
         "<text:p text:style-name=\"P1\">Some <text:span text:style-name=\"T1\">bold</text:span> and "
         "<text:span text:style-name=\"T2\">italic</text:span> caf\xC3\xA9<text:tab/>x<text:s text:c=\"2\"/>y"
         "<text:line-break/>z</text:p>"
         "<text:list><text:list-item><text:p>one</text:p></text:list-item>"
         "<text:list-item><text:p>two</text:p></text:list-item></text:list>"
         "<table:table><table:table-row><table:table-cell><text:p>cell</text:p></table:table-cell>"
         "</table:table-row></table:table>";
}

inline const char* DocxBody() {
  return "<w:p><w:pPr><w:pStyle w:val=\"Heading2\"/></w:pPr><w:r><w:t>A title</w:t></w:r></w:p>"
         "<w:p><w:pPr><w:pStyle w:val=\"BodyText\"/></w:pPr><w:r><w:t xml:space=\"preserve\">Some </w:t></w:r>"
         "<w:r><w:rPr><w:b/></w:rPr><w:t>bold</w:t></w:r><w:r><w:t xml:space=\"preserve\"> and </w:t></w:r>"
         "<w:r><w:rPr><w:i/><w:b w:val=\"0\"/></w:rPr><w:t>italic</w:t></w:r>"
         "<w:r><w:t xml:space=\"preserve\"> caf\xC3\xA9</w:t><w:tab/><w:t>x  y</w:t><w:br/><w:t>z</w:t></w:r></w:p>"
         "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/></w:numPr></w:pPr><w:r><w:t>one</w:t></w:r></w:p>"
         "<w:p><w:pPr><w:pStyle w:val=\"ListBullet\"/></w:pPr><w:r><w:t>two</w:t></w:r></w:p>"
         "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>cell</w:t></w:r></w:p></w:tc></w:tr></w:tbl>";
}

}  // namespace office_fixtures
