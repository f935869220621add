#include "converter/MdfFormat.h"

#include <cstring>
#include <vector>

namespace mdfconv {

namespace {

std::string FourDigits(int32_t value) {
  if (value < 0) value = 0;
  std::string digits = std::to_string(10000 + value % 10000);
  return digits.substr(1);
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

void CMdfWriter::DeclareFont(int32_t index, const std::string& name) {
  if (index < 0 || index > 9999) return;
  header_ += "<dh0n" + FourDigits(index) + "s\"" + MdfStringValue(name) + "\"s\"\"n0020s\"\">";
}

void CMdfWriter::DeclareStyle(int32_t number, int32_t basedOn, const std::string& name) {
  if (nextStyle_ > 9999 || styles_.count(number) != 0) return;
  const int32_t own = nextStyle_++;
  styles_[number] = own;
  const auto parent = styles_.find(basedOn);
  const int32_t base = parent != styles_.end() ? parent->second : own;
  header_ += "<de0n" + FourDigits(own) + "n" + FourDigits(base) + "n0000s\"" + MdfStringValue(name) +
             "\"l1><ca1l0><cb1l0><cc1l0><df0>";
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
  headerWritten_ = true;
  if (styles_.empty()) DeclareStyle(0, 0, kStyleNormal);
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
  StartBody();
  Body().Put("<pa1n" + FourDigits(StyleNumber(style)) + ">");
  inParagraph_ = true;
  written_ = SCharFormat();
}

void CMdfWriter::WriteFormatChanges() {
  if (pending_ == written_) return;
  if (pending_.bold != written_.bold) Body().Put(pending_.bold ? "<ca1l1>" : "<ca1l0>");
  if (pending_.italic != written_.italic) Body().Put(pending_.italic ? "<cb1l1>" : "<cb1l0>");
  if (pending_.underline != written_.underline) Body().Put(pending_.underline ? "<cc1l1>" : "<cc1l0>");
  if (pending_.font != written_.font && pending_.font >= 0 && pending_.font <= 9999) {
    Body().Put("<cg1n" + FourDigits(pending_.font) + ">");
  }
  if (pending_.size != written_.size && pending_.size > 0 && pending_.size <= 9999) {
    Body().Put("<ci1n" + FourDigits(pending_.size) + ">");
  }
  if (pending_.anchor != written_.anchor && pending_.anchor >= 0 && pending_.anchor <= 9999) {
    Body().Put("<co1n" + FourDigits(pending_.anchor) + ">");
  }
  written_ = pending_;
}

void CMdfWriter::Text(const char* bytes, size_t length) {
  if (length == 0) return;
  if (!inParagraph_) BeginParagraph(styles_.empty() ? 0 : styles_.begin()->first);
  WriteFormatChanges();
  // Runs without a character to escape go out in one piece.
  size_t start = 0;
  for (size_t i = 0; i < length; ++i) {
    const char c = bytes[i];
    if (c != '\0' && c != '<' && c != '>' && c != '\\') continue;
    Body().Put(bytes + start, i - start);
    start = i + 1;
    if (c == '<') Body().Put("\\060", 4);
    if (c == '>') Body().Put("\\062", 4);
    if (c == '\\') Body().Put("\\092", 4);
  }
  Body().Put(bytes + start, length - start);
}

void CMdfWriter::LineBreak() {
  if (!inParagraph_) BeginParagraph(styles_.empty() ? 0 : styles_.begin()->first);
  Body().Put("<eb1>");
}

void CMdfWriter::SectionBreak() {
  StartBody();
  Body().Put("<es1>");
}

int CMdfWriter::End() {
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
  if (!text_.empty()) events_.Text(text_.data(), text_.size());
  text_.clear();
}

void CMdfEventReader::Element(const std::string& e) {
  const char category = e[0];
  const char code = e[1];
  if (inStyle_) {
    if (category == 'd' && code == 'f') inStyle_ = false;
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
    return;
  }
  std::vector<SValue> values;
  if (!ParseValues(e, values)) {
    result_ = kMalformed;
    return;
  }
  if (category == 'd') {
    switch (code) {
      case 'a':
        events_.DocumentName(TextAt(values, 0));
        break;
      case 'h':
        events_.DeclareFont(NumberAt(values, 0), TextAt(values, 1));
        break;
      case 'e':
        events_.DeclareStyle(NumberAt(values, 0), NumberAt(values, 1), TextAt(values, 3));
        inStyle_ = true;
        break;
      case 'y':
        events_.DeclareSource(TextAt(values, 0), TextAt(values, 1));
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
        format_.font = number;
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
    events_.Format(format_);
    return;
  }
  if (category == 'e' && code == 'b') events_.LineBreak();
  if (category == 'e' && code == 's') events_.SectionBreak();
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
  result_ = events_.End();
}

bool CMdfEventReader::Step() {
  if (ended_ || result_ != kOk) return false;
  for (;;) {
    // Text without markup or escapes goes in one piece.
    const uint8_t* bytes = nullptr;
    const size_t available = input_.Buffered(bytes);
    size_t plain = 0;
    while (plain < available && bytes[plain] != '<' && bytes[plain] != '\\') ++plain;
    if (plain > 0) {
      text_.append(reinterpret_cast<const char*>(bytes), plain);
      input_.Take(plain);
      if (text_.size() >= 4096) {
        FlushText();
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
