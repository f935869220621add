/*
 * Turns the XML events of an office document's text member into a stream of paragraph, wrapper,
 * run, text and object callbacks, which subclasses override. Start and End keep a depth counter
 * and a stack of open paragraphs; each frame on it remembers the depth at which its run, wrappers
 * and current unit began, so an end tag is matched by depth and not by name. While a unit is open,
 * whatever comes below it belongs to that unit, except a paragraph or content control inside an
 * object, which pushes a frame of its own. Outside paragraphs the ODT walk also collects the
 * styles that mean code, so these must be read before the spans that name them. Helpers beside the
 * walk choose the text members, fingerprint them and recognise code styles and fonts.
 */
#include "converter/OfficeWalk.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "converter/Formats.h"
#include "converter/TextEncoding.h"

namespace mdfconv {

const char* TextMember(EKind kind) { return kind == EKind::kOdt ? "content.xml" : "word/document.xml"; }

bool IsTextMember(EKind kind, const char* member) {
  if (kind == EKind::kOdt) return std::strcmp(member, "content.xml") == 0 || std::strcmp(member, "styles.xml") == 0;
  static const char* const kFixed[] = {"word/document.xml", "word/footnotes.xml", "word/endnotes.xml",
                                       "word/comments.xml"};
  for (const char* fixed : kFixed) {
    if (std::strcmp(member, fixed) == 0) return true;
  }
  // word/header1.xml, word/footer2.xml and the like.
  for (const char* part : {"word/header", "word/footer"}) {
    const size_t length = std::strlen(part);
    if (std::strncmp(member, part, length) != 0) continue;
    const char* rest = member + length;
    while (*rest >= '0' && *rest <= '9') ++rest;
    // At least one digit is needed: "word/header12.xml" passes, while "word/header.xml" and
    // "word/header1.xml.rels" do not.
    if (rest != member + length && std::strcmp(rest, ".xml") == 0) return true;
  }
  return false;
}

std::string DecodeOdfName(std::string name) {
  // The search resumes at the blank just written, which cannot begin another match, so the loop
  // moves on: "Heading_20_1" becomes "Heading 1".
  for (size_t at = name.find("_20_"); at != std::string::npos; at = name.find("_20_", at)) {
    name.replace(at, 4, " ");
  }
  return name;
}

const char* GeneratedDocxRun(bool bold, bool italic, bool underline) {
  // By the formats' code: bold 1, italic 2, underline 4.
  static constexpr const char* kRuns[8] = {
      "<w:r>",
      "<w:r><w:rPr><w:b/></w:rPr>",
      "<w:r><w:rPr><w:i/></w:rPr>",
      "<w:r><w:rPr><w:b/><w:i/></w:rPr>",
      "<w:r><w:rPr><w:u w:val=\"single\"/></w:rPr>",
      "<w:r><w:rPr><w:b/><w:u w:val=\"single\"/></w:rPr>",
      "<w:r><w:rPr><w:i/><w:u w:val=\"single\"/></w:rPr>",
      "<w:r><w:rPr><w:b/><w:i/><w:u w:val=\"single\"/></w:rPr>",
  };
  // Bold with underline gives 1 | 4 = 5, the sixth entry. The order of the table is therefore tied
  // to these bits. Each entry leaves w:r open for the caller to close.
  return kRuns[(bold ? 1 : 0) | (italic ? 2 : 0) | (underline ? 4 : 0)];
}

std::string EncodeOdfName(std::string name) {
  for (size_t at = name.find(' '); at != std::string::npos; at = name.find(' ', at)) {
    name.replace(at, 1, "_20_");
  }
  return name;
}

std::string FingerprintOf(EKind kind, const CZipReader& archive) {
  if (!archive.Has(TextMember(kind))) return std::string();
  std::string fingerprint;
  const int64_t count = archive.Count();
  for (int64_t i = 0; i < count; ++i) {
    const char* const name = archive.NameAt(static_cast<uint64_t>(i));
    uint32_t crc = 0;
    uint64_t size = 0;
    // Members are taken in the archive's own order, so the same members stored in another order
    // give another fingerprint.
    if (name == nullptr || !IsTextMember(kind, name) || !archive.Fingerprint(name, crc, size)) continue;
    // The longest entry is 8 hex digits, a dash, 20 decimal digits, a semicolon and the final
    // null, 31 bytes in all.
    char text[48];
    std::snprintf(text, sizeof text, "%08x-%llu;", crc, static_cast<unsigned long long>(size));
    fingerprint += text;
  }
  return fingerprint;
}

bool IsCodeCharacterStyle(const std::string& name) {
  static constexpr const char* kNames[] = {"code",         "codechar",    "inlinecode",     "htmlcode",
                                           "htmlkeyboard", "htmlsample",  "htmltypewriter", "htmlvariable",
                                           "sourcetext",   "verbatimchar", "teletype"};
  std::string lower;
  // Blanks, underscores and ASCII case are dropped before comparing, so "Source_20_Text" and
  // "SourceText" both become "sourcetext". The whole name must then match, not a part of it.
  for (const char c : DecodeOdfName(name)) {
    if (c == ' ' || c == '_') continue;
    lower += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  for (const char* known : kNames) {
    if (lower == known) return true;
  }
  return false;
}

bool IsMonospaceFontName(const std::string& name) {
  std::string lower;
  for (const char c : name) {
    if (c == ',') break;
    if (c == '\'' || c == '"') continue;
    lower += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  while (!lower.empty() && lower.front() == ' ') lower.erase(0, 1);
  while (!lower.empty() && lower.back() == ' ') lower.pop_back();
  if (lower.empty()) return false;
  // A family that says so in its name ("DejaVu Sans Mono", "Noto Mono",
  // "Liberation Mono", "monospace"), and the common faces that do not.
  const std::string words = " " + lower + " ";
  // The added blanks make this a match on whole words, even at either end of the name: "noto mono"
  // matches, "monotype corsiva" does not.
  if (words.find(" mono ") != std::string::npos || words.find(" monospace ") != std::string::npos ||
      words.find(" monospaced ") != std::string::npos) {
    return true;
  }
  static constexpr const char* kFaces[] = {"courier",  "consolas",    "lucida console", "lucida sans typewriter",
                                           "monaco",   "menlo",       "inconsolata",    "source code pro",
                                           "fira code", "cousine",    "andale mono",    "letter gothic",
                                           "typewriter", "fixedsys",  "terminal",       "ocr a"};
  for (const char* face : kFaces) {
    // A match at the start is enough, so "courier new" is found through "courier".
    if (lower.rfind(face, 0) == 0) return true;
  }
  return false;
}

bool COfficeWalk::IsWrapper(const SXmlElement& element) const {
  if (kind_ == EKind::kOdt) return element.Is("text", "span") || element.Is("text", "a") || element.Is("text", "meta");
  return element.Is("w", "hyperlink") || element.Is("w", "fldSimple") || element.Is("w", "smartTag") ||
         element.Is("w", "customXml") || element.Is("w", "ins") || element.Is("w", "moveTo") ||
         element.Is("w", "dir") || element.Is("w", "bdo");
}

void COfficeWalk::BeginUnit(EUnit unit, const SXmlElement& element) {
  SFrame& frame = frames_.back();
  frame.unit = unit;
  frame.unitDepth = depth_;
  if (unit == EUnit::kObject) {
    // Counted before ObjectBegins, so Objects() and Anchor() already include this object when the
    // subclass is told of it.
    ++frame.objects;
    frame.control = kind_ == EKind::kDocx && element.Is("w", "sdt");
    // The only span that is an object is one of code.
    frame.code = kind_ == EKind::kOdt && element.Is("text", "span");
    ObjectBegins();
  }
  // Text and skipped elements are told through Text, Tab, Spaces or LineBreak instead. End leaves
  // out UnitEnd for the same two units, which keeps the calls paired.
  if (unit != EUnit::kText && unit != EUnit::kSkip) UnitStart(unit, element);
}

void COfficeWalk::BeginParagraph(const SXmlElement& element) {
  // Growing the vector can move the frames, so a reference to a frame taken before this call must
  // not be used after it.
  frames_.emplace_back();
  frames_.back().paragraphDepth = depth_;
  ParagraphStart(element);
}

// Inside an object a paragraph (of a text box, a note) is one of its own,
// and so is the content of a content control among the runs, whose
// properties stay the object's; anything else is the object's.
void COfficeWalk::StartInObject(const SXmlElement& element) {
  const SFrame& frame = frames_.back();
  // Only a direct child of the control counts: with w:sdt at depth 5, w:sdtContent must be at
  // depth 6.
  const bool controlContent =
      frame.control && depth_ == frame.unitDepth + 1 && element.Is("w", "sdtContent");
  // Once the nesting limit is reached, a further paragraph is not opened but told as plain markup
  // of the object around it.
  if ((IsParagraph(element) || controlContent) && frames_.size() < kMaxParagraphNesting) {
    BeginParagraph(element);
    return;
  }
  UnitStart(frames_.back().unit, element);
}

void COfficeWalk::StartInOdtParagraph(const SXmlElement& element) {
  if (element.Is("text", "span")) {
    // This test comes before IsWrapper, which would take every span as a wrapper. The style is
    // code either by its own name or because NoteOdtStyle put it in the list.
    const std::string style = element.Attribute("text", "style-name");
    bool code = IsCodeCharacterStyle(style);
    for (const std::string& known : codeStyles_) code = code || known == style;
    if (code) {
      BeginUnit(EUnit::kObject, element);
      return;
    }
  }
  if (IsWrapper(element)) {
    frames_.back().wrapperDepths.push_back(depth_);
    WrapperStart(element);
    return;
  }
  if (element.Is("text", "s")) {
    // The unit is opened even though the element is told at once, so that its end tag and anything
    // inside it are swallowed.
    BeginUnit(EUnit::kSkip, element);
    // An empty count reads as 0 and so gives one blank, as does any number below 1.
    const int32_t count = std::atoi(element.Attribute("text", "c").c_str());
    Spaces(count < 1 ? 1 : count);
    return;
  }
  if (element.Is("text", "tab")) {
    BeginUnit(EUnit::kSkip, element);
    Tab();
    return;
  }
  if (element.Is("text", "line-break")) {
    BeginUnit(EUnit::kSkip, element);
    LineBreak();
    return;
  }
  BeginUnit(EUnit::kObject, element);
}

void COfficeWalk::StartInDocxParagraph(const SXmlElement& element) {
  SFrame& frame = frames_.back();
  if (frame.runDepth == 0) {
    // Only a direct child of the paragraph is its head; the same element deeper down, as in a
    // wrapper, becomes an object.
    if (depth_ == frame.paragraphDepth + 1 && element.Is("w", "pPr")) {
      BeginUnit(EUnit::kHead, element);
    } else if (element.Is("w", "r")) {
      frame.runDepth = depth_;
      // Reset for each run and set again while its w:rPr is read, so the properties must come
      // before the run's text to have an effect on it.
      frame.codeRun = false;
      RunStart(element);
    } else if (IsWrapper(element)) {
      frame.wrapperDepths.push_back(depth_);
      WrapperStart(element);
    } else {
      BeginUnit(EUnit::kObject, element);
    }
    return;
  }
  if (element.Is("w", "rPr")) {
    BeginUnit(EUnit::kRunProperties, element);
    return;
  }
  // A field's result is text; its code (instrText) and marks are objects,
  // and so is the text of a run of code.
  if (element.Is("w", "t")) {
    BeginUnit(frame.codeRun ? EUnit::kObject : EUnit::kText, element);
    return;
  }
  if (element.Is("w", "tab")) {
    BeginUnit(EUnit::kSkip, element);
    Tab();
    return;
  }
  // A break of another type, such as a page break, is not a line break and falls through to become
  // an object.
  const bool lineBreak = element.Is("w", "cr") ||
                         (element.Is("w", "br") && (element.Attribute("w", "type").empty() ||
                                                    element.Attribute("w", "type") == "textWrapping"));
  if (lineBreak) {
    BeginUnit(EUnit::kSkip, element);
    LineBreak();
    return;
  }
  BeginUnit(EUnit::kObject, element);
}

void COfficeWalk::Start(const SXmlElement& element) {
  // The outermost element has depth 1, which leaves 0 free to mean "no run open" in runDepth.
  ++depth_;
  if (frames_.empty()) {
    if (IsParagraph(element)) {
      BeginParagraph(element);
    } else {
      if (kind_ == EKind::kOdt) NoteOdtStyle(element);
      OutsideStart(element);
    }
    return;
  }
  const EUnit unit = frames_.back().unit;
  if (unit == EUnit::kObject) {
    StartInObject(element);
  } else if (unit != EUnit::kNone) {
    if (unit == EUnit::kRunProperties && element.Is("w", "rStyle") &&
        IsCodeCharacterStyle(element.Attribute("w", "val"))) {
      frames_.back().codeRun = true;
    }
    // A run set in a font of fixed pitch for its Latin text.
    if (unit == EUnit::kRunProperties && element.Is("w", "rFonts") &&
        (IsMonospaceFontName(element.Attribute("w", "ascii")) ||
         (element.Attribute("w", "ascii").empty() && IsMonospaceFontName(element.Attribute("w", "hAnsi"))))) {
      // The ascii font decides; hAnsi is looked at only when ascii is empty.
      frames_.back().codeRun = true;
    }
    if (unit != EUnit::kText && unit != EUnit::kSkip) UnitStart(unit, element);
  } else if (kind_ == EKind::kOdt) {
    StartInOdtParagraph(element);
  } else {
    StartInDocxParagraph(element);
  }
}

// The ODF styles of text that are code: those whose parent is a style of
// code, and those set in a font of fixed pitch (a font face declared with
// that pitch, or known by its family).
void COfficeWalk::NoteOdtStyle(const SXmlElement& element) {
  if (element.Is("style", "font-face")) {
    if ((element.Attribute("style", "font-pitch") == "fixed" ||
         IsMonospaceFontName(element.Attribute("svg", "font-family"))) &&
        monospaceFonts_.size() < 1000) {
      monospaceFonts_.push_back(element.Attribute("style", "name"));
    }
    return;
  }
  if (element.Is("style", "style")) {
    textStyle_.clear();
    // Clearing textStyle_ first means that a style passed over here cannot lend its predecessor's
    // name to the text properties that follow.
    if (element.Attribute("style", "family") != "text" || codeStyles_.size() >= 1000) return;
    if (IsCodeCharacterStyle(element.Attribute("style", "parent-style-name"))) {
      codeStyles_.push_back(element.Attribute("style", "name"));
      return;
    }
    // The parent did not settle it, so the name is held until the style's own text properties show
    // the font.
    textStyle_ = element.Attribute("style", "name");
    textStyleDepth_ = depth_;
    return;
  }
  // Only a direct child of the remembered style is considered.
  if (textStyle_.empty() || depth_ != textStyleDepth_ + 1 || !element.Is("style", "text-properties")) return;
  const std::string font = element.Attribute("style", "font-name");
  bool code = IsMonospaceFontName(font) || IsMonospaceFontName(element.Attribute("fo", "font-family"));
  // Fonts are matched by declared name as they stand at this moment, so a font face must be
  // declared before the style that uses it. An empty font name matches none.
  for (const std::string& known : monospaceFonts_) code = code || (!font.empty() && known == font);
  if (code) codeStyles_.push_back(textStyle_);
  textStyle_.clear();
}

void COfficeWalk::End(const char* prefix, const char* local) {
  // The local keeps the depth of the element being closed, while depth_ already stands at its
  // parent.
  const int depth = depth_--;
  if (frames_.empty()) {
    // The style closed without settling whether it is code, so its name is forgotten.
    if (depth == textStyleDepth_) textStyle_.clear();
    OutsideEnd(prefix, local);
    return;
  }
  SFrame& frame = frames_.back();
  if (depth == frame.paragraphDepth) {
    // The frame goes before ParagraphEnd is told, so Nesting() and Objects() there speak of the
    // enclosing paragraph. That frame's object is still open, and later nodes continue it.
    frames_.pop_back();
    ParagraphEnd(prefix, local);
    return;
  }
  if (frame.unit != EUnit::kNone) {
    const EUnit unit = frame.unit;
    const bool ends = depth == frame.unitDepth;
    if (ends) frame.unit = EUnit::kNone;
    // Both fields are cleared ahead of the callbacks, so ObjectIsCode() is already false in the
    // object's last UnitEnd and in ObjectEnds. A subclass that needs the answer must ask earlier.
    if (ends) frame.code = false;
    if (unit != EUnit::kText && unit != EUnit::kSkip) UnitEnd(unit, prefix, local);
    if (ends && unit == EUnit::kObject) ObjectEnds();
    return;
  }
  if (depth == frame.runDepth) {
    frame.runDepth = 0;
    RunEnd();
    return;
  }
  if (!frame.wrapperDepths.empty() && depth == frame.wrapperDepths.back()) {
    frame.wrapperDepths.pop_back();
    WrapperEnd();
  }
}

void COfficeWalk::Characters(const char* utf8, size_t length) {
  if (frames_.empty()) {
    OutsideCharacters(utf8, length);
    return;
  }
  const EUnit unit = frames_.back().unit;
  if (unit == EUnit::kText) {
    TextWithSpaces(utf8, length);
  } else if (unit == EUnit::kSkip) {
  } else if (unit != EUnit::kNone) {
    UnitCharacters(unit, utf8, length);
  } else if (kind_ == EKind::kOdt) {
    // DOCX holds its text in text elements only; between them is layout.
    TextWithSpaces(utf8, length);
  }
}

void COfficeWalk::TextWithSpaces(const char* utf8, size_t length) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(utf8);
  size_t start = 0;
  size_t i = 0;
  while (i < length) {
    if (bytes[i] < 0x80) {
      ++i;
      continue;
    }
    size_t used = 1;
    const int32_t code = DecodeUtf8(bytes + i, length - i, used);
    // A byte that does not decode is stepped over singly and stays in the surrounding text, so
    // nothing is lost and the loop always advances.
    if (code < 0 || used == 0) used = 1;
    const bool space = code >= 0 && IsUnicodeSpace(static_cast<uint32_t>(code));
    if (code < 0 || (!space && !IsObjectCharacter(static_cast<uint32_t>(code)))) {
      i += used;
      continue;
    }
    // Pending text goes out first to keep the order. For "ab", a three-byte space and "c": Text
    // gets "ab", the space is told as a blank and an object, start moves to 5, and the last line
    // sends "c".
    if (i > start) Text(utf8 + start, i - start);
    if (space) BlankBeforeSpace(utf8 + i, used);
    SFrame& frame = frames_.back();
    // Counted here and not through BeginUnit, because no element opens: the unit stays as it was,
    // and the text after the character goes on as text.
    ++frame.objects;
    ObjectBegins();
    SpaceObject(utf8 + i, used);
    ObjectEnds();
    i += used;
    start = i;
  }
  if (start < length) Text(utf8 + start, length - start);
}

void COfficeWalk::Other(const std::string& markup) {
  if (frames_.empty()) {
    OutsideOther(markup);
    return;
  }
  const EUnit unit = frames_.back().unit;
  // Other markup directly between runs, or within text and skipped elements, is dropped; only
  // units whose nodes are told pass it on.
  if (unit == EUnit::kObject || unit == EUnit::kHead || unit == EUnit::kRunProperties) UnitOther(unit, markup);
}

}  // namespace mdfconv
