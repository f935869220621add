#include <cstring>
#include <string>
#include <vector>

#include "converter/Formats.h"
#include "converter/TextEncoding.h"
#include "converter/ZipXml.h"

namespace mdfconv {

namespace {

// Properties the plain-text writer takes back.
constexpr char kPropertyCrLf = 'l';
constexpr char kPropertyUtf8 = 'u';
constexpr char kPropertyFinalEnd = 'f';

// The line ends, as the property names them.
enum ELineEnd : int32_t { kLf = 0, kCrLf = 1, kCr = 2 };

const char* LineEndBytes(int32_t end) { return end == kCrLf ? "\r\n" : end == kCr ? "\r" : "\n"; }

struct STextFacts {
  bool utf8 = true;
  // The first line's end, which the writer gives every line; a line that
  // ended otherwise tells its own end as markup after it.
  ELineEnd lineEnd = kLf;
  bool finalEnd = false;
};

// One pass over the file before the real one: the header must name the
// line ends and the code page before the first paragraph.
STextFacts Survey(CByteInput& input) {
  STextFacts facts;
  bool sawLineEnd = false;
  // The byte before was a carriage return, whose line end the next byte
  // tells: a line feed makes it CR LF.
  bool carriageReturn = false;
  int previous = -1;
  for (;;) {
    const uint8_t* bytes = nullptr;
    const size_t available = input.Buffered(bytes);
    if (available == 0) break;
    // Up to the next byte that UTF-8 must check, in one piece.
    size_t plain = 0;
    if (facts.utf8) {
      plain = AsciiPrefix(bytes, available);
    } else {
      plain = available;
    }
    for (size_t i = 0; i < plain && !sawLineEnd; ++i) {
      if (carriageReturn || bytes[i] == '\n') {
        sawLineEnd = true;
        facts.lineEnd = !carriageReturn ? kLf : bytes[i] == '\n' ? kCrLf : kCr;
      }
      carriageReturn = bytes[i] == '\r';
    }
    if (plain > 0) {
      previous = bytes[plain - 1];
      input.Take(plain);
      continue;
    }
    if (carriageReturn && !sawLineEnd) {
      sawLineEnd = true;
      facts.lineEnd = kCr;
    }
    const int c = input.Get();
    if (ReadUtf8(c, input) < 0) facts.utf8 = false;
    previous = c;
  }
  if (carriageReturn && !sawLineEnd) facts.lineEnd = kCr;
  facts.finalEnd = previous == '\n' || previous == '\r';
  (void)input.Rewind();
  return facts;
}

// Whether an object's bytes are one such space in UTF-8.
bool IsSpaceObject(const std::string& bytes) {
  size_t length = 0;
  const int32_t code = bytes.empty() ? -1
                                     : DecodeUtf8(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), length);
  return code >= 0 && length == bytes.size() && IsUnicodeSpace(static_cast<uint32_t>(code));
}

// A character Windows-1252 lacks, carried as an inline object: its UTF-8
// bytes, and whether a blank stood on either side of it.
struct STextObject {
  std::string bytes;
  // A space of its own kind (no-break, narrow, thin ...) that stands for a
  // blank of the text: it takes the place of the blank before it.
  bool space = false;
  bool told = false;
  bool blankBefore = false;
  bool blankAfter = false;
};

class CPlainTextWriter final : public IDocumentEvents {
 public:
  explicit CPlainTextWriter(CByteOutput& output) : output_(output) {}

  void DocumentName(const std::string&) override {}
  void DeclareFont(int32_t, const std::string&) override {}
  void DeclareStyle(int32_t, int32_t, const std::string&) override {}
  void DeclareProperty(char code, int32_t value) override {
    if (code == kPropertyCrLf) lineEnd_ = value;
    if (code == kPropertyUtf8) utf8_ = value != 0;
    if (code == kPropertyFinalEnd) finalEnd_ = value != 0;
    if (code == kPropertyOrigin) origin_ = value;
  }
  void BeginParagraph(int32_t) override {
    EndParagraph();
    if (paragraphs_++ > 0 && !lineEnded_) LineEnd();
    lineEnded_ = false;
  }
  // The end of a line that ended otherwise than the first (only a document
  // read from text has such markup).
  void Markup(const char* bytes, size_t length) override {
    if (origin_ != kFormatText || paragraphs_ == 0) return;
    EndParagraph();
    FlushBlank();
    output_.Put(bytes, length);
    lineEnded_ = true;
  }
  void Format(const SCharFormat& format) override { anchor_ = format.anchor; }
  void Text(const char* bytes, size_t length) override {
    if (paragraphs_ == 0) paragraphs_ = 1;
    if (items_.empty() && Arrived() >= static_cast<size_t>(anchor_)) {
      Place(static_cast<size_t>(anchor_));
      Put(bytes, length);
      return;
    }
    SCharFormat format;
    format.anchor = anchor_;
    AddWaitingText(items_, format, bytes, length);
  }
  void LineBreak(const std::string&) override {
    if (items_.empty()) {
      LineEnd();
    } else {
      items_.push_back({true, SCharFormat(), std::string()});
    }
  }
  void SectionBreak() override {}
  void Object(int32_t index, const char* bytes, size_t length) override {
    STextObject* const object = ObjectAt(index);
    if (object == nullptr) return;
    object->bytes.append(bytes, length);
    object->told = true;
    object->space = IsSpaceObject(object->bytes);
  }
  void ObjectBlank(int32_t index, bool after) override {
    STextObject* const object = ObjectAt(index);
    if (object != nullptr) (after ? object->blankAfter : object->blankBefore) = true;
  }
  int End() override {
    EndParagraph();
    if (finalEnd_ && paragraphs_ > 0 && !lineEnded_) LineEnd();
    return output_.Close() ? kOk : kOutputUnwritable;
  }

 private:
  STextObject* ObjectAt(int32_t index) {
    if (index < 1 || index > 9999) return nullptr;
    if (objects_.size() < static_cast<size_t>(index)) objects_.resize(static_cast<size_t>(index));
    return &objects_[static_cast<size_t>(index) - 1];
  }
  // How many objects from the first on have come.
  size_t Arrived() const {
    size_t arrived = 0;
    while (arrived < objects_.size() && objects_[arrived].told) ++arrived;
    return arrived;
  }
  // Writes the objects up to number `upTo` that are not out yet.
  void Place(size_t upTo) {
    for (; placed_ < upTo && placed_ < objects_.size(); ++placed_) {
      const STextObject& object = objects_[placed_];
      if (object.space) {
        heldBlank_ = false;
      } else {
        if (object.blankBefore && wroteText_ && !lastBlank_) heldBlank_ = true;
        FlushBlank();
      }
      output_.Put(object.bytes);
      wroteText_ = true;
      lastBlank_ = false;
      blankNeeded_ = object.blankAfter;
    }
  }
  void EndParagraph() {
    for (const SWaitingItem& item : items_) {
      Place(static_cast<size_t>(item.format.anchor));
      if (item.lineBreak) {
        LineEnd();
      } else {
        Put(item.bytes.data(), item.bytes.size());
      }
    }
    Place(objects_.size());
    FlushBlank();
    items_.clear();
    objects_.clear();
    placed_ = 0;
    anchor_ = 0;
    wroteText_ = false;
    lastBlank_ = false;
    blankNeeded_ = false;
  }
  void FlushBlank() {
    if (heldBlank_) output_.Put(' ');
    heldBlank_ = false;
  }
  void Put(const char* bytes, size_t length) {
    if (length == 0) return;
    FlushBlank();
    if (blankNeeded_ && bytes[0] != ' ') output_.Put(' ');
    blankNeeded_ = false;
    wroteText_ = true;
    lastBlank_ = bytes[length - 1] == ' ';
    // The last blank waits: a space object after it takes its place.
    if (lastBlank_) {
      heldBlank_ = true;
      --length;
    }
    if (!utf8_) {
      output_.Put(bytes, length);
      return;
    }
    size_t start = 0;
    std::string encoded;
    for (size_t i = 0; i < length; ++i) {
      const uint8_t byte = static_cast<uint8_t>(bytes[i]);
      if (byte < 0x80) continue;
      output_.Put(bytes + start, i - start);
      uint32_t code = Cp1252ToUnicode(byte);
      if (const size_t coded = ReadCharacterCode(bytes + i, length - i, code); coded != 0) i += coded - 1;
      start = i + 1;
      encoded.clear();
      AppendUtf8(code, encoded);
      output_.Put(encoded);
    }
    output_.Put(bytes + start, length - start);
  }
  void LineEnd() {
    FlushBlank();
    output_.Put(LineEndBytes(lineEnd_));
  }

  CByteOutput& output_;
  int32_t lineEnd_ = kLf;
  int32_t origin_ = kFormatUnknown;
  // The line's end was written with the markup that told it.
  bool lineEnded_ = false;
  bool utf8_ = true;
  bool finalEnd_ = true;
  int paragraphs_ = 0;
  // The paragraph: its objects by number, how many are out, the runs that
  // wait for an object, the anchor of the runs to come.
  std::vector<STextObject> objects_;
  size_t placed_ = 0;
  std::vector<SWaitingItem> items_;
  int32_t anchor_ = 0;
  bool wroteText_ = false;
  bool lastBlank_ = false;
  bool blankNeeded_ = false;
  bool heldBlank_ = false;
};

// The reader's side of the objects: a run of characters Windows-1252 lacks
// that are no letters (a letter goes into its word as a code) becomes one
// object of the line, and the runs after it are anchored behind it.
class CTextObjects {
 public:
  explicit CTextObjects(IDocumentEvents& events) : events_(events) {}
  // A new line: its objects count from 1 again.
  void NewLine() {
    if (count_ != 0) events_.Format(SCharFormat());
    count_ = 0;
    open_ = false;
  }
  // Adds a character to the object being gathered (opening one after the
  // text `before`, already told).
  void Add(uint32_t code, bool blankBefore) {
    if (!open_) {
      open_ = true;
      blankBefore_ = blankBefore;
      bytes_.clear();
    }
    AppendUtf8(code, bytes_);
  }
  bool IsOpen() const { return open_; }
  // A space of its own kind, after the blank the text holds in its place.
  void AddSpace(uint32_t code) {
    Close(false);
    Add(code, false);
    Close(false);
  }
  // Tells the gathered object, now that what follows it is known.
  void Close(bool blankAfter) {
    if (!open_) return;
    open_ = false;
    if (count_ < 9999) ++count_;
    events_.Object(count_, bytes_.data(), bytes_.size());
    if (blankBefore_) events_.ObjectBlank(count_, false);
    if (blankAfter) events_.ObjectBlank(count_, true);
    SCharFormat format;
    format.anchor = count_;
    events_.Format(format);
  }

 private:
  IDocumentEvents& events_;
  std::string bytes_;
  int32_t count_ = 0;
  bool open_ = false;
  bool blankBefore_ = false;
};

}  // namespace

int ReadPlainText(CByteInput& input, const std::string& name, IDocumentEvents& events) {
  const STextFacts facts = Survey(input);
  if (input.HasFailed()) return kInputUnreadable;
  events.DocumentName(name);
  events.DeclareProperty(kPropertyCrLf, facts.lineEnd);
  events.DeclareProperty(kPropertyUtf8, facts.utf8 ? 1 : 0);
  events.DeclareProperty(kPropertyFinalEnd, facts.finalEnd ? 1 : 0);
  events.DeclareStyle(0, 0, kStyleNormal);
  std::string run;
  bool lineOpen = false;
  // Whether the last character of the line so far was a blank.
  bool lastBlank = false;
  CTextObjects objects(events);
  auto flush = [&] {
    events.Text(run.data(), run.size());
    run.clear();
  };
  for (;;) {
    const uint8_t* bytes = nullptr;
    const size_t available = input.Buffered(bytes);
    if (available == 0) break;
    if (!lineOpen) {
      events.BeginParagraph(0);
      objects.NewLine();
      lineOpen = true;
      lastBlank = false;
    }
    // The bytes up to a line end, a carriage return or a byte to decode go
    // in one piece.
    size_t plain = 0;
    while (plain < available && bytes[plain] != '\n' && bytes[plain] != '\r' && (bytes[plain] < 0x80 || !facts.utf8)) {
      ++plain;
    }
    if (plain > 0) {
      objects.Close(bytes[0] == ' ' || bytes[0] == '\t');
      run.append(reinterpret_cast<const char*>(bytes), plain);
      lastBlank = bytes[plain - 1] == ' ' || bytes[plain - 1] == '\t';
      input.Take(plain);
      if (run.size() >= 4096) flush();
      continue;
    }
    const int c = input.Get();
    if (c == '\n' || c == '\r') {
      ELineEnd end = c == '\n' ? kLf : kCr;
      if (c == '\r' && input.Peek() == '\n') {
        (void)input.Get();
        end = kCrLf;
      }
      objects.Close(false);
      flush();
      if (end != facts.lineEnd) events.Markup(LineEndBytes(end), std::strlen(LineEndBytes(end)));
      lineOpen = false;
      continue;
    }
    if (c >= 0x80 && facts.utf8) {
      const int32_t code = ReadUtf8(c, input);
      const int byte = code >= 0 ? UnicodeToCp1252(static_cast<uint32_t>(code)) : c;
      if (code >= 0 && IsUnicodeSpace(static_cast<uint32_t>(code))) {
        // A blank to the words around it, and itself where it stood.
        objects.Close(false);
        run += ' ';
        flush();
        objects.AddSpace(static_cast<uint32_t>(code));
        lastBlank = true;
        continue;
      }
      const bool letter = byte < 0 && IsWordCharacter(static_cast<uint32_t>(code));
      if (letter || (byte >= 0 && IsCodeByte(static_cast<char>(byte)))) {
        // A letter goes into its word as a code the way back turns into
        // it again; so does a character whose byte a code is made of.
        objects.Close(false);
        AppendCharacterCode(static_cast<uint32_t>(code), run);
        lastBlank = false;
        continue;
      }
      if (byte < 0) {
        // Kept as it stood, as an object among the runs.
        if (!objects.IsOpen()) flush();
        objects.Add(static_cast<uint32_t>(code), lastBlank);
        lastBlank = false;
        continue;
      }
      objects.Close(false);
      run += static_cast<char>(byte);
    } else {
      objects.Close(c == ' ' || c == '\t');
      run += static_cast<char>(c);
    }
    lastBlank = c == ' ' || c == '\t';
  }
  objects.Close(false);
  flush();
  if (input.HasFailed()) return kInputUnreadable;
  // A file that does not end on a line end still ends its last line.
  return events.End();
}

std::unique_ptr<IDocumentEvents> MakePlainTextWriter(CByteOutput& output) {
  return std::make_unique<CPlainTextWriter>(output);
}

}  // namespace mdfconv
