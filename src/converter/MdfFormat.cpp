#include "converter/MdfFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "converter/ZipXml.h"

namespace mdfconv {

namespace {

std::string FourDigits(int32_t value) {
  if (value < 0) value = 0;
  char digits[4];
  for (int i = 3; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  return std::string(digits, 4);
}

std::string SignedValue(int32_t value) {
  const int64_t magnitude = value < 0 ? -int64_t{value} : value;
  const std::string digits = std::to_string(100000000 + magnitude % 100000000).substr(1);
  return std::string("v") + (value < 0 ? '-' : '+') + digits;
}

}  // namespace

// The longest source path carried in a document's header.
constexpr size_t kMaxSourcePath = 4096;

std::string MdfStringValue(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c != '"' && c != '>' && c != '\0') out += c;
  }
  return out;
}

// ---- Writing ------------------------------------------------------------

void AppendBytesValue(const char* bytes, size_t length, std::string& out) {
  char digits[8];
  size_t value = length % 100000000;
  for (int i = 7; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  out.append(digits, 8);
  size_t start = 0;
  for (size_t i = 0; i < length; ++i) {
    const char c = bytes[i];
    const char* escape = c == '<' ? "\\060" : c == '>' ? "\\062" : c == '\\' ? "\\092" : c == '\0' ? "\\000" : nullptr;
    if (escape == nullptr) continue;
    out.append(bytes + start, i - start);
    out.append(escape, 4);
    start = i + 1;
  }
  out.append(bytes + start, length - start);
}

bool DecodeBytesValue(const std::string& text, size_t from, std::string& bytes) {
  bytes.clear();
  if (text.size() < from + 8) return false;
  size_t start = from + 8;
  for (size_t at = text.find('\\', start); at != std::string::npos; at = text.find('\\', start)) {
    if (at + 3 >= text.size()) return false;
    int code = 0;
    for (size_t k = at + 1; k <= at + 3; ++k) {
      if (text[k] < '0' || text[k] > '9') return false;
      code = code * 10 + (text[k] - '0');
    }
    bytes.append(text, start, at - start);
    bytes += static_cast<char>(code % 256);
    start = at + 4;
  }
  bytes.append(text, start, std::string::npos);
  return true;
}

// A declaration that comes once the body has begun goes into the body:
// the readers of MDF take it as the header's.
void CMdfWriter::Declare(const std::string& element) {
  if (headerWritten_) {
    Body().Put(element);
  } else {
    header_ += element;
  }
}

void CMdfWriter::DeclareFont(int32_t index, const std::string& name) {
  if (index < 0 || index >= kStyleFontNumber) return;
  Declare("<dh0n" + FourDigits(index) + "s\"" + MdfStringValue(name) + "\"s\"\"n0020s\"\">");
}

void CMdfWriter::DeclareStyle(int32_t number, int32_t basedOn, const std::string& name) {
  if (nextStyle_ > 9999 || styles_.count(number) != 0) return;
  const int32_t own = nextStyle_++;
  styles_[number] = own;
  const auto parent = styles_.find(basedOn);
  const int32_t base = parent != styles_.end() ? parent->second : own;
  // Every character format's default, so that a run the engine moves among
  // runs of other formats takes its own with it.
  Declare("<de0n" + FourDigits(own) + "n" + FourDigits(base) + "n0000s\"" + MdfStringValue(name) +
          "\"l1><ca1l0><cb1l0><cc1l0><cg1n9999><ci1n0000><co1n0000><cM1b00000000><df0>");
}

void CMdfWriter::DeclareProperty(char code, int32_t value) {
  header_ += std::string("<dt0s\"") + MdfStringValue(std::string(1, code)) + "\"" + SignedValue(value) + ">";
}

void CMdfWriter::DeclareSource(const std::string& path, const std::string& fingerprint) {
  // A path that an MDF string cannot hold whole is not carried: a cut one
  // could name another file.
  if (path.empty() || path.size() > kMaxSourcePath || MdfStringValue(path) != path) return;
  header_ += "<dy0s\"" + path + "\"s\"" + MdfStringValue(fingerprint) + "\">";
}

void CMdfWriter::StylesFollow() {
  if (headerWritten_ || held_ != nullptr) return;
  held_ = std::make_unique<CByteOutput>(CByteOutput::STemporary());
}

void CMdfWriter::StartBody() {
  if (held_ == nullptr) WriteHeader();
}

void CMdfWriter::WriteHeader() {
  if (headerWritten_) return;
  if (styles_.empty()) DeclareStyle(0, 0, kStyleNormal);
  headerWritten_ = true;
  output_.Put("<dx0s\"MDF file\"><da0s\"" + MdfStringValue(name_) + "\">");
  output_.Put(header_);
  // A text-free first group, so the document's first record is never one
  // to translate.
  output_.Put("<sv0n0001>");
  header_.clear();
  header_.shrink_to_fit();
}

int32_t CMdfWriter::StyleNumber(int32_t style) {
  const auto found = styles_.find(style);
  return found != styles_.end() ? found->second : kFirstMdfStyle;
}

void CMdfWriter::BeginParagraph(int32_t style) {
  // The formats a paragraph ends in are its own, even after its last text.
  if (inParagraph_) WriteFormatChanges();
  StartBody();
  Body().Put("<pa1n" + FourDigits(StyleNumber(style)) + ">");
  inParagraph_ = true;
  written_ = SCharFormat();
  pending_ = SCharFormat();
}

void CMdfWriter::ParagraphFormat(const SCharFormat& format) {
  OpenParagraph();
  pending_ = format;
  WriteFormatChanges();
  Body().Put("<eI1>");
}

void CMdfWriter::OpenParagraph() {
  if (!inParagraph_) BeginParagraph(styles_.empty() ? 0 : styles_.begin()->first);
}

void CMdfWriter::NumberElement(const char* start, int32_t value) {
  char digits[5];
  for (int i = 3; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  digits[4] = '>';
  Body().Put(start, 5);
  Body().Put(digits, 5);
}

void CMdfWriter::WriteFormatChanges() {
  if (pending_ == written_) return;
  CByteOutput& body = Body();
  if (pending_.bold != written_.bold) body.Put(pending_.bold ? "<ca1l1>" : "<ca1l0>");
  if (pending_.italic != written_.italic) body.Put(pending_.italic ? "<cb1l1>" : "<cb1l0>");
  if (pending_.underline != written_.underline) body.Put(pending_.underline ? "<cc1l1>" : "<cc1l0>");
  if (pending_.font != written_.font) {
    const bool own = pending_.font >= 0 && pending_.font < kStyleFontNumber;
    NumberElement("<cg1n", own ? pending_.font : kStyleFontNumber);
  }
  if (pending_.size != written_.size) NumberElement("<ci1n", pending_.size > 0 && pending_.size <= 9999 ? pending_.size : 0);
  if (pending_.anchor != written_.anchor && pending_.anchor >= 0 && pending_.anchor <= 9999) {
    NumberElement("<co1n", pending_.anchor);
  }
  if (pending_.markup != written_.markup) CarriedPieces("cM1", -1, pending_.markup.data(), pending_.markup.size(), true);
  written_ = pending_;
}

namespace {

// The bytes text and bytes values escape: '<', '>', the backslash and NUL.
constexpr CByteSet kMdfEscaped("<>\\", 4, false);

}  // namespace

// Text and bytes values escape the same characters; text drops NUL bytes,
// which a bytes value keeps as "\000".
void CMdfWriter::Escaped(const char* bytes, size_t length, bool keepNul) {
  // Runs without a character to escape go out in one piece.
  CByteOutput& body = Body();
  size_t start = 0;
  for (size_t i = 0; i < length; ++i) {
    const char c = bytes[i];
    if (!kMdfEscaped.Has(c)) [[likely]] continue;
    body.Put(bytes + start, i - start);
    start = i + 1;
    if (c == '<') body.Put("\\060", 4);
    if (c == '>') body.Put("\\062", 4);
    if (c == '\\') body.Put("\\092", 4);
    if (c == '\0' && keepNul) body.Put("\\000", 4);
  }
  body.Put(bytes + start, length - start);
}

void CMdfWriter::Text(const char* bytes, size_t length) {
  if (length == 0) return;
  OpenParagraph();
  WriteFormatChanges();
  Escaped(bytes, length, false);
}

void CMdfWriter::CarriedPieces(const char* name, int32_t number, const char* bytes, size_t length, bool whole) {
  CByteOutput& body = Body();
  char digits[8];
  size_t at = 0;
  do {
    const size_t piece = whole ? length : std::min(length - at, kMaxCarriedPiece);
    body.Put('<');
    body.Put(name);
    if (number >= 0) {
      body.Put('n');
      body.Put(FourDigits(number));
    }
    if (piece > 0 || whole) {
      size_t value = piece;
      for (int i = 7; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + value % 10);
        value /= 10;
      }
      body.Put('b');
      body.Put(digits, 8);
      Escaped(bytes + at, piece, true);
    }
    body.Put('>');
    at += piece;
  } while (at < length);
}

void CMdfWriter::LineBreak(const std::string& markup) {
  OpenParagraph();
  // The objects told before the break stand before it: their anchor goes
  // in front of it (the other formats start with the text after it).
  if (pending_.anchor != written_.anchor && pending_.anchor >= 0 && pending_.anchor <= 9999) {
    NumberElement("<co1n", pending_.anchor);
    written_.anchor = pending_.anchor;
  }
  CarriedPieces("pL1", -1, markup.data(), std::min(markup.size(), kMaxCarriedPiece), false);
}

void CMdfWriter::SectionBreak() {
  StartBody();
  Body().Put("<es1>");
}

void CMdfWriter::Markup(const char* bytes, size_t length) {
  if (length == 0) return;
  if (inParagraph_) WriteFormatChanges();
  StartBody();
  CarriedPieces("sZ1", -1, bytes, length, false);
  inParagraph_ = false;
}

void CMdfWriter::Object(int32_t index, const char* bytes, size_t length) {
  if (index < 1 || index > 9999) return;
  OpenParagraph();
  WriteFormatChanges();
  CarriedPieces("eO1", index, bytes, length, false);
}

void CMdfWriter::ObjectBlank(int32_t index, bool after) {
  if (index < 1 || index > 9999 || !inParagraph_) return;
  WriteFormatChanges();
  NumberElement(after ? "<eA1n" : "<eB1n", index);
}

// The context as one bytes value: a digit of the formats (bold 1, italic
// 2, underline 4), then the carried markup.
void CMdfWriter::ObjectContext(int32_t index, const SCharFormat& format) {
  if (index < 1 || index > 9999) return;
  OpenParagraph();
  WriteFormatChanges();
  std::string bytes(1, static_cast<char>('0' + (format.bold ? 1 : 0) + (format.italic ? 2 : 0) +
                                         (format.underline ? 4 : 0)));
  bytes += format.markup;
  CarriedPieces("eC1", index, bytes.data(), bytes.size(), true);
}

void CMdfWriter::ObjectText(int32_t index, const std::string& text) {
  if (index < 1 || index > 9999 || !inParagraph_) return;
  WriteFormatChanges();
  Body().Put("<pO1n" + FourDigits(index) + ">");
  Escaped(text.data(), text.size(), false);
}

int CMdfWriter::End() {
  if (inParagraph_) WriteFormatChanges();
  WriteHeader();
  if (held_ != nullptr) {
    const bool moved = held_->MoveInto(output_);
    held_.reset();
    if (!moved) {
      (void)output_.Close();
      return kOutputUnwritable;
    }
  }
  return output_.Close() ? kOk : kOutputUnwritable;
}

// ---- Reading ------------------------------------------------------------

namespace {

struct SValue {
  char type = 0;
  int32_t number = 0;
  std::string text;
};

// Parses the values after the three name characters; false when one does
// not follow its type's form.
bool ParseValues(const std::string& element, std::vector<SValue>& values) {
  size_t i = 3;
  auto digits = [&](size_t count, int32_t& out) {
    int64_t value = 0;
    for (size_t k = 0; k < count; ++k, ++i) {
      if (i >= element.size() || element[i] < '0' || element[i] > '9') return false;
      value = value * 10 + (element[i] - '0');
    }
    out = static_cast<int32_t>(value);
    return true;
  };
  while (i < element.size()) {
    SValue value;
    value.type = element[i++];
    switch (value.type) {
      case 'n':
        if (!digits(4, value.number)) return false;
        break;
      case 'v': {
        if (i >= element.size() || (element[i] != '+' && element[i] != '-')) return false;
        const bool negative = element[i++] == '-';
        if (!digits(8, value.number)) return false;
        if (negative) value.number = -value.number;
        break;
      }
      case 's': {
        if (i >= element.size() || element[i] != '"') return false;
        const size_t close = element.find('"', i + 1);
        if (close == std::string::npos) return false;
        value.text = element.substr(i + 1, close - i - 1);
        i = close + 1;
        break;
      }
      case 'b':
        value.text = element.substr(i);
        i = element.size();
        break;
      case 'l':
        if (i >= element.size() || (element[i] != '0' && element[i] != '1')) return false;
        value.number = element[i++] - '0';
        break;
      default:
        return false;
    }
    values.push_back(std::move(value));
  }
  return true;
}

// The value of an element of one number ("n" and four digits) or one
// logical ("l" and a digit) after its name; false for any other form.
bool OneValue(const std::string& e, int32_t& number) {
  number = 0;
  if (e.size() == 8 && e[3] == 'n') {
    for (size_t i = 4; i < 8; ++i) {
      if (e[i] < '0' || e[i] > '9') return false;
      number = number * 10 + (e[i] - '0');
    }
    return true;
  }
  if (e.size() == 5 && e[3] == 'l' && (e[4] == '0' || e[4] == '1')) {
    number = e[4] - '0';
    return true;
  }
  return false;
}

int32_t NumberAt(const std::vector<SValue>& values, size_t i) { return i < values.size() ? values[i].number : 0; }
std::string TextAt(const std::vector<SValue>& values, size_t i) {
  return i < values.size() ? values[i].text : std::string();
}

}  // namespace

int CMdfEventReader::ReadElement(std::string& element) {
  element.clear();
  for (;;) {
    const uint8_t* bytes = nullptr;
    const size_t available = input_.Buffered(bytes);
    if (available == 0) return kMalformed;
    const void* const close = std::memchr(bytes, '>', available);
    const size_t length = close != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(close) - bytes) : available;
    if (element.size() + length > kMaxMdfElement) return kPastLimit;
    element.append(reinterpret_cast<const char*>(bytes), length);
    if (close != nullptr) {
      input_.Take(length + 1);
      return element.size() >= 3 ? kOk : kMalformed;
    }
    input_.Take(length);
  }
}

void CMdfEventReader::FlushText() {
  if (text_.empty()) return;
  if (objectText_ != 0) {
    objectTextBytes_ += text_;
  } else {
    events_.Text(text_.data(), text_.size());
  }
  text_.clear();
}

void CMdfEventReader::Element(const std::string& e) {
  const char category = e[0];
  const char code = e[1];
  // Declarations were told before the body; a style definition's own
  // elements are passed over.
  if (category == 'd') {
    if (code == 'e') inStyle_ = true;
    if (code == 'f') inStyle_ = false;
    return;
  }
  if (inStyle_) return;
  // What carries bytes of the origin's markup, and ends an object's text.
  const bool carried = (category == 'c' && code == 'M') || (category == 'p' && (code == 'L' || code == 'O')) ||
                       (category == 's' && code == 'Z') ||
                       (category == 'e' && (code == 'O' || code == 'A' || code == 'B' || code == 'C'));
  if (objectText_ != 0 && category != 'c') {
    events_.ObjectText(objectText_, objectTextBytes_);
    objectText_ = 0;
    objectTextBytes_.clear();
  }
  if (carried) {
    CarriedElement(category, code, e);
    return;
  }
  // A body's elements are mostly one-value formats and paragraphs, read
  // in place; the rest go through the value parser.
  if (category == 'c' || category == 'p' || category == 'e') {
    int32_t number = 0;
    if (!OneValue(e, number)) {
      std::vector<SValue> values;
      if (!ParseValues(e, values)) {
        result_ = kMalformed;
        return;
      }
      number = NumberAt(values, 0);
    }
    BodyElement(category, code, number);
  }
}

void CMdfEventReader::Declaration(const std::string& e) {
  std::vector<SValue> values;
  if (!ParseValues(e, values)) {
    result_ = kMalformed;
    return;
  }
  switch (e[1]) {
    case 'a':
      events_.DocumentName(TextAt(values, 0));
      break;
    case 'h':
      events_.DeclareFont(NumberAt(values, 0), TextAt(values, 1));
      break;
    case 'e':
      events_.DeclareStyle(NumberAt(values, 0), NumberAt(values, 1), TextAt(values, 3));
      break;
    case 'y':
      events_.DeclareSource(TextAt(values, 0), TextAt(values, 1));
      break;
    case 'l':
      events_.Languages(TextAt(values, 0), TextAt(values, 1));
      break;
    case 't': {
      const std::string name = TextAt(values, 0);
      if (!name.empty()) events_.DeclareProperty(name[0], NumberAt(values, 1));
      break;
    }
    default:
      break;
  }
}

// The carried elements have one form each: an optional number ("n" and
// four digits), then an optional bytes value, read in place.
void CMdfEventReader::CarriedElement(char category, char code, const std::string& e) {
  size_t at = 3;
  int32_t number = 0;
  if (at < e.size() && e[at] == 'n') {
    if (e.size() < at + 5) {
      result_ = kMalformed;
      return;
    }
    for (size_t k = at + 1; k < at + 5; ++k) {
      if (e[k] < '0' || e[k] > '9') {
        result_ = kMalformed;
        return;
      }
      number = number * 10 + (e[k] - '0');
    }
    at += 5;
  }
  // A context goes straight into the format it is part of.
  std::string& bytes = category == 'c' ? format_.markup : bytes_;
  bytes.clear();
  if (at < e.size()) {
    if (e[at] != 'b' || !DecodeBytesValue(e, at + 1, bytes)) {
      result_ = kMalformed;
      return;
    }
  }
  if (category == 'c') {
    if (objectText_ == 0) events_.Format(format_);
  } else if (category == 's') {
    events_.Markup(bytes.data(), bytes.size());
  } else if (category == 'e' && code == 'O') {
    events_.Object(number, bytes.data(), bytes.size());
  } else if (category == 'e' && code == 'C') {
    if (bytes.empty() || bytes[0] < '0' || bytes[0] > '7') {
      result_ = kMalformed;
      return;
    }
    SCharFormat context;
    context.bold = ((bytes[0] - '0') & 1) != 0;
    context.italic = ((bytes[0] - '0') & 2) != 0;
    context.underline = ((bytes[0] - '0') & 4) != 0;
    context.markup = bytes.substr(1);
    events_.ObjectContext(number, context);
  } else if (category == 'e') {
    events_.ObjectBlank(number, code == 'A');
  } else if (code == 'L') {
    events_.LineBreak(bytes);
  } else {
    objectText_ = number > 0 ? number : 0;
  }
}

void CMdfEventReader::BodyElement(char category, char code, int32_t number) {
  if (category == 'p' && code == 'a') {
    events_.BeginParagraph(number);
    format_ = SCharFormat();
    return;
  }
  if (category == 'c') {
    switch (code) {
      case 'a':
        format_.bold = number != 0;
        break;
      case 'b':
        format_.italic = number != 0;
        break;
      case 'c':
        format_.underline = number != 0;
        break;
      case 'g':
        format_.font = number == kStyleFontNumber ? -1 : number;
        break;
      case 'i':
        format_.size = number;
        break;
      case 'o':
        format_.anchor = number;
        break;
      default:
        return;
    }
    // The formats of an object's text are its paragraph's.
    if (objectText_ == 0) events_.Format(format_);
    return;
  }
  if (category == 'e' && code == 'b') events_.LineBreak(std::string());
  if (category == 'e' && code == 's') events_.SectionBreak();
  if (category == 'e' && code == 'I') events_.ParagraphFormat(format_);
}

void CMdfEventReader::Finish() {
  ended_ = true;
  if (input_.HasFailed()) {
    result_ = kInputUnreadable;
    return;
  }
  if (inStyle_) {
    result_ = kMalformed;
    return;
  }
  FlushText();
  if (objectText_ != 0) events_.ObjectText(objectText_, objectTextBytes_);
  objectText_ = 0;
  result_ = events_.End();
}

// Every document element and style definition, wherever it stands in the
// file, is told before the body: a writer that needs the styles ahead of
// the paragraphs (RTF's style sheet, a paragraph's tag) has them all.
void CMdfEventReader::TellDeclarations() {
  declarationsTold_ = true;
  for (;;) {
    const uint8_t* bytes = nullptr;
    const size_t available = input_.Buffered(bytes);
    if (available == 0) break;
    const void* const open = std::memchr(bytes, '<', available);
    if (open == nullptr) {
      input_.Take(available);
      continue;
    }
    input_.Take(static_cast<size_t>(static_cast<const uint8_t*>(open) - bytes) + 1);
    if (input_.Peek() != 'd') continue;
    const int read = ReadElement(element_);
    if (read != kOk) {
      result_ = read;
      return;
    }
    Declaration(element_);
    if (result_ != kOk) return;
  }
  if (input_.HasFailed() || !input_.Rewind()) result_ = kInputUnreadable;
}

bool CMdfEventReader::Step() {
  if (ended_ || result_ != kOk) return false;
  if (!declarationsTold_) {
    TellDeclarations();
    if (result_ != kOk) return false;
  }
  for (;;) {
    // Text without markup or escapes goes in one piece.
    const uint8_t* bytes = nullptr;
    const size_t available = input_.Buffered(bytes);
    size_t plain = 0;
    static constexpr CByteSet kStops("<\\", 2, false);
    while (plain < available && !kStops.Has(static_cast<char>(bytes[plain]))) ++plain;
    // A whole text that ends at an element in the buffer goes out from
    // there, uncopied.
    if (plain > 0 && plain < available && bytes[plain] == '<' && text_.empty() && objectText_ == 0) {
      events_.Text(reinterpret_cast<const char*>(bytes), plain);
      input_.Take(plain);
      return true;
    }
    if (plain > 0) {
      text_.append(reinterpret_cast<const char*>(bytes), plain);
      input_.Take(plain);
      if (text_.size() >= 4096) {
        // A character code is never cut between two runs: the writers read
        // each run's codes whole. An open one (an odd count of marks, the
        // last close to the end) waits for the next run.
        const size_t mark = text_.rfind(kCodeMark);
        std::string open;
        if (mark != std::string::npos && mark > 0 && text_.size() - mark < 16 &&
            std::count(text_.begin(), text_.end(), kCodeMark) % 2 == 1) {
          open = text_.substr(mark);
          text_.resize(mark);
        }
        FlushText();
        text_ = std::move(open);
        return true;
      }
      continue;
    }
    const int c = input_.Get();
    if (c < 0) {
      Finish();
      return false;
    }
    if (c == '<') {
      FlushText();
      const int read = ReadElement(element_);
      if (read != kOk) {
        result_ = read;
        return false;
      }
      Element(element_);
      return result_ == kOk;
    }
    if (c == '\\') {
      char digits[3];
      size_t count = 0;
      while (count < 3 && input_.Peek() >= '0' && input_.Peek() <= '9') digits[count++] = static_cast<char>(input_.Get());
      if (count == 3) {
        text_ += static_cast<char>(((digits[0] - '0') * 100 + (digits[1] - '0') * 10 + (digits[2] - '0')) % 256);
      } else {
        // Not an escape: the backslash and the digits it had are text.
        text_ += '\\';
        text_.append(digits, count);
      }
    } else {
      text_ += static_cast<char>(c);
    }
    if (text_.size() >= 4096) {
      FlushText();
      return true;
    }
  }
}

int ReadMdf(CByteInput& input, IDocumentEvents& events) {
  CMdfEventReader reader(input, events);
  while (reader.Step()) {
  }
  return reader.Result();
}

bool LooksLikeMdf(CByteInput& input) {
  const char kStart[] = "<dx0";
  bool matches = true;
  for (int i = 0; i < 4 && matches; ++i) matches = input.Get() == kStart[i];
  (void)input.Rewind();
  return matches;
}

}  // namespace mdfconv
