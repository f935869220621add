/*
 * Reads XML that arrives in pieces cut at any byte and turns it into calls on `events_` and
 * `Text`. `Feed` runs `Scan` over each piece, `Scan` hands one construct after another to
 * `Construct`, and a construct moves `at` only past what it has dealt with. When a piece ends
 * inside one, the step is `kMore`, and the unread tail waits in `held_` to be read again with the
 * bytes that follow. `Finish` must come last: it reads the tail with `final` set and refuses a
 * document without a root or with elements still open. The first failure stays in `result_` and
 * ends the loops.
 */
#include "converter/XmlScanner.h"

#include <algorithm>

#include "converter/ByteInput.h"

namespace mdfconv {

namespace {

// Byte classes, looked up once per byte in the loops over text.
enum : uint8_t {
  kNameByte = 1,       // may stand in a name
  kNameStartByte = 2,  // may begin one
  kTextStop = 4,       // character data cannot pass it without a look
  kValueStop = 8,      // nor an attribute value
  kSpaceByte = 16,
};

// One table lookup per byte replaces a chain of comparisons; the table is computed at compile
// time, so it needs no set-up before the first scan.
struct SXmlBytes {
  uint8_t classes[256] = {};
  constexpr SXmlBytes() {
    for (int byte = 0; byte < 256; ++byte) {
      const bool letter = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
      const bool digit = byte >= '0' && byte <= '9';
      uint8_t bits = 0;
      // The colon counts as a name byte, so `ScanName` takes a qualified name such as w:p in one
      // go and `SplitName` parts it later.
      if (letter || byte == '_' || byte == ':' || byte >= 0x80) bits |= kNameStartByte | kNameByte;
      if (digit || byte == '-' || byte == '.') bits |= kNameByte;
      const bool control = byte < 0x20 && byte != '\t' && byte != '\n';
      // A ']' stops the run because "]]>" may not stand in character data, and a CR because line
      // ends are turned into LF. Tab and LF pass as they are.
      if (control || byte >= 0x80 || byte == '<' || byte == '&' || byte == '\r' || byte == ']') bits |= kTextStop;
      // Here tab and LF do stop the run, since a value turns them into blanks. Both quotes stop it
      // because one table serves values in either kind; `AttributeValue` tells the closing quote
      // from the other.
      if ((byte < 0x20) || byte >= 0x80 || byte == '<' || byte == '&' || byte == '"' || byte == '\'') {
        bits |= kValueStop;
      }
      if (byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r') bits |= kSpaceByte;
      classes[byte] = bits;
    }
  }
};
constexpr SXmlBytes kXmlBytes;

// The cast matters where char is signed: without it a byte from 0x80 up would index before the
// table.
bool Has(char byte, uint8_t bit) { return (kXmlBytes.classes[static_cast<uint8_t>(byte)] & bit) != 0; }

const char* SkipSpaces(const char* at, const char* end) {
  while (at < end && Has(*at, kSpaceByte)) ++at;
  return at;
}

// The end of the name at `at` (at itself when none begins there).
const char* ScanName(const char* at, const char* end) {
  // A result equal to `end` can mean that the name goes on in the next piece, so callers test for
  // that before they test for an empty name.
  if (at == end || !Has(*at, kNameStartByte)) return at;
  ++at;
  while (at < end && Has(*at, kNameByte)) ++at;
  return at;
}

// The length of the UTF-8 sequence at `at` of a character XML allows; 0
// when the bytes end inside it, -1 when it is malformed or not allowed.
int Utf8Sequence(const char* at, const char* end) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(at);
  const size_t available = static_cast<size_t>(end - at);
  const uint8_t lead = bytes[0];
  int length = 0;
  // The range of the second byte, narrowed by some leads: after 0xE0 it starts at 0xA0 and after
  // 0xF0 at 0x90, which refuses characters written longer than needed, and after 0xF4 it ends at
  // 0x8F, so that U+10FFFF is the last. The later bytes take the full 0x80 to 0xBF.
  uint8_t low = 0x80;
  uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return -1;
  }
  for (int k = 1; k < length; ++k) {
    // Bytes are judged in order, so a wrong one is reported even when the sequence is also cut: E0
    // 80 gives -1 at once, while E0 A0 gives 0 and waits for its third byte.
    if (static_cast<size_t>(k) >= available) return 0;
    const uint8_t next = bytes[k];
    if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return -1;
  }
  // U+FFFE and U+FFFF are no characters.
  if (lead == 0xEF && bytes[1] == 0xBF && bytes[2] >= 0xBE) return -1;
  return length;
}

// Judges the numbers of character references, which can name what raw bytes may not hold: &#0; and
// a lone surrogate such as &#xD800; are refused here.
bool IsXmlCharacter(uint32_t code) {
  return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
         (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// Where the bytes `what` first stand in [at, end), or null.
const char* Find(const char* at, const char* end, const char* what, size_t length) {
  const char* found = std::search(at, end, what, what + length);
  return found == end ? nullptr : found;
}

// Only the scanned bytes are folded to lower case, so `word` must be given in lower case. The
// length is compared first, so with length 0 nothing at `at` is read.
bool EqualsIgnoringCase(const char* at, size_t length, const char* word) {
  if (std::strlen(word) != length) return false;
  for (size_t i = 0; i < length; ++i) {
    char c = at[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  return true;
}

// `Text` takes a range of bytes, so the LF that replaces a CR needs storage of its own to point
// into.
const char kNewline[] = "\n";

}  // namespace

// Matches the prefix as it is written, with "" for none, and passes over namespace declarations. A
// missing attribute and one with an empty value both give an empty string. The result is a copy,
// so it may be kept after the event.
std::string SXmlElement::Attribute(const char* attributePrefix, const char* attributeLocal) const {
  for (int i = 0; i < attributeCount; ++i) {
    const SXmlAttribute& attribute = attributes[i];
    if (!attribute.isNamespace && std::strcmp(attribute.local, attributeLocal) == 0 &&
        std::strcmp(attribute.prefix, attributePrefix) == 0) {
      return std::string(attribute.value, attribute.length);
    }
  }
  return std::string();
}

// ---- Feeding --------------------------------------------------------------------

bool CXmlScanner::Feed(const char* bytes, size_t length) {
  size_t used = 0;
  // A construct a piece ended inside: more of this piece goes after it,
  // a little at a time, until it is whole; then this piece is read where
  // it lies.
  while (!held_.empty() && used < length && result_ == kOk) {
    // The held construct is scanned again from its start each time, so the amount added at least
    // doubles it: 1000 held bytes take up to 1000 more. That keeps the total work in proportion to
    // the length of a long construct.
    const size_t add = std::min(length - used, std::max<size_t>(held_.size(), 256));
    held_.append(bytes + used, add);
    used += add;
    const size_t taken = Scan(held_.data(), held_.data() + held_.size(), false);
    const size_t rest = held_.size() - taken;
    // If the unread rest is no longer than what was just added, it lies wholly in this piece, and
    // reading can go on there without the copy. With 100 bytes held, 256 added and 120 taken, 236
    // are left, so `used` goes back from 256 to 20.
    if (rest <= add) {
      used -= rest;
      held_.clear();
    } else {
      // The rest still begins in bytes of an earlier piece, so it must stay held; only what was
      // scanned is dropped.
      held_.erase(0, taken);
    }
  }
  if (held_.empty() && used < length && result_ == kOk) {
    const size_t taken = Scan(bytes + used, bytes + length, false);
    // The tail is copied because the caller's bytes need not outlive this call.
    held_.assign(bytes + used + taken, length - used - taken);
  }
  return result_ == kOk;
}

bool CXmlScanner::Finish() {
  // Bytes can be waiting even in a complete document: <a/> is shorter than the six bytes `Scan`
  // wants before it starts, so it is read only here.
  if (result_ == kOk && !held_.empty()) {
    const size_t taken = Scan(held_.data(), held_.data() + held_.size(), true);
    if (taken < held_.size()) Fail(kMalformed);
    held_.clear();
  }
  // Catches an input with no element at all, and one that ends before its root is closed.
  if (result_ == kOk && (!rootSeen_ || !openAt_.empty())) Fail(kMalformed);
  return result_ == kOk;
}

size_t CXmlScanner::Scan(const char* begin, const char* end, bool final) {
  const char* at = begin;
  if (!started_) {
    if (end - at < 6 && !final) return 0;
    if (end - at >= 3 && std::memcmp(at, "\xEF\xBB\xBF", 3) == 0) at += 3;
    if (end - at >= 6 && std::memcmp(at, "<?xml", 5) == 0 && Has(at[5], kSpaceByte)) {
      const char* close = Find(at, end, "?>", 2);
      if (close == nullptr) {
        if (final) Fail(kMalformed);
        // `started_` is still false, so the next scan begins again at the first byte, with the
        // byte-order mark if there is one.
        return 0;
      }
      // Office members are UTF-8; a declaration of any other encoding is
      // refused rather than misread.
      const char* encoding = Find(at, close, "encoding", 8);
      if (encoding != nullptr) {
        const char* value = SkipSpaces(encoding + 8, close);
        if (value < close && *value == '=') value = SkipSpaces(value + 1, close);
        // A value without an opening or closing quote ends up with length 0, which matches neither
        // name below and is refused. A declaration that names no encoding is accepted.
        const char quote = value < close ? *value : 0;
        const char* valueEnd = quote == '"' || quote == '\'' ? std::find(value + 1, close, quote) : close;
        const size_t length = valueEnd < close ? static_cast<size_t>(valueEnd - value - 1) : 0;
        if (!EqualsIgnoringCase(value + 1, length, "utf-8") && !EqualsIgnoringCase(value + 1, length, "utf8")) {
          Fail(kMalformed);
          return 0;
        }
      }
      at = close + 2;
    }
    started_ = true;
  }
  while (at < end && result_ == kOk) {
    // A failed construct returns `kDone`, not `kMore`; the loop ends then because `result_` has
    // changed.
    if (Construct(at, end, final) == EStep::kMore) {
      // No more bytes will come, so a construct that still wants some was cut off.
      if (final) Fail(kMalformed);
      break;
    }
  }
  return static_cast<size_t>(at - begin);
}

CXmlScanner::EStep CXmlScanner::Construct(const char*& at, const char* end, bool final) {
  if (*at == '<') return Markup(at, end, final);
  return CharacterData(at, end, final);
}

// ---- Character data --------------------------------------------------------------

CXmlScanner::EStep CXmlScanner::CharacterData(const char*& at, const char* end, bool final) {
  if (openAt_.empty()) {
    // Outside the root element only blanks may stand.
    const char* blank = SkipSpaces(at, end);
    // This holds before the root and after it, so even a character reference is refused there.
    if (blank < end && *blank != '<') Fail(kMalformed);
    at = blank;
    return EStep::kDone;
  }
  // `start` to `p` is the run that has been checked but not yet passed to `Text`. It is passed on
  // whenever the output stops being the same as the input bytes, so one stretch of text can reach
  // `Text` in several parts.
  const char* start = at;
  const char* p = at;
  for (;;) {
    while (p < end && !Has(*p, kTextStop)) ++p;
    if (p == end || *p == '<') {
      Text(start, p);
      at = p;
      return EStep::kDone;
    }
    const auto byte = static_cast<uint8_t>(*p);
    if (byte >= 0x80) {
      const int length = Utf8Sequence(p, end);
      if (length < 0) {
        Fail(kMalformed);
        return EStep::kDone;
      }
      if (length == 0) break;
      p += length;
    } else if (byte == ']') {
      // "]]>" may be cut between two pieces, so a ']' waits until two more bytes are there: of
      // "a]" the "a" is passed on and the "]" held.
      if (end - p < 3 && !final) break;
      if (end - p >= 3 && p[1] == ']' && p[2] == '>') {
        Fail(kMalformed);
        return EStep::kDone;
      }
      ++p;
    } else if (byte == '\r') {
      // An LF may open the next piece; taking the CR now would turn one CR LF into two line ends.
      if (p + 1 == end && !final) break;
      Text(start, p);
      Text(kNewline, kNewline + 1);
      p += p + 1 < end && p[1] == '\n' ? 2 : 1;
      start = p;
    } else if (byte == '&') {
      Text(start, p);
      // If the reference is cut, the code after the loop passes on `start` to `p` once more.
      // Moving `start` makes that range empty, so the text before the '&' is not reported twice.
      start = p;
      decoded_.clear();
      if (Reference(p, end, decoded_) == EStep::kMore) break;
      if (result_ != kOk) return EStep::kDone;
      Text(decoded_.data(), decoded_.data() + decoded_.size());
      // Skips the reference's own bytes, whose decoded form has just been passed on. That form is
      // not scanned again, so &amp;lt; gives the text &lt; and no markup.
      start = p;
    } else {
      Fail(kMalformed);
      return EStep::kDone;
    }
  }
  // The piece ends inside a character, a reference or a line end.
  Text(start, p);
  // What came before is reported already, so the next scan starts exactly at the byte that has to
  // wait.
  at = p;
  return EStep::kMore;
}

CXmlScanner::EStep CXmlScanner::Reference(const char*& at, const char* end, std::string& out) {
  // At most 16 bytes may stand between '&' and ';'. The limit lets a stray '&' fail soon instead
  // of holding back all that follows it.
  constexpr ptrdiff_t kLongest = 16;
  const char* semicolon = at + 1;
  while (semicolon < end && *semicolon != ';' && semicolon - at <= kLongest) ++semicolon;
  // Neither `at` nor `out` has changed yet, so the caller can decode the reference again from its
  // '&'.
  if (semicolon == end) return EStep::kMore;
  if (*semicolon != ';') {
    Fail(kMalformed);
    return EStep::kDone;
  }
  const char* name = at + 1;
  const size_t length = static_cast<size_t>(semicolon - name);
  if (length >= 2 && name[0] == '#') {
    const bool hex = name[1] == 'x';
    uint32_t code = 0;
    size_t digits = 0;
    for (const char* d = name + (hex ? 2 : 1); d < semicolon; ++d, ++digits) {
      const char c = *d;
      uint32_t value = 0;
      if (c >= '0' && c <= '9') {
        value = static_cast<uint32_t>(c - '0');
      } else if (hex && c >= 'a' && c <= 'f') {
        value = static_cast<uint32_t>(c - 'a' + 10);
      } else if (hex && c >= 'A' && c <= 'F') {
        value = static_cast<uint32_t>(c - 'A' + 10);
      } else {
        // Zero digits is the sign of a bad number for the check below, which also catches &#x;
        // where no digit stands at all.
        digits = 0;
        code = 0;
        break;
      }
      code = code * (hex ? 16 : 10) + value;
      // Stops before `code` can overflow on a long row of digits; the value is past Unicode by
      // then and refused below. As an example that passes, &#x41; gives 4 * 16 + 1 = 65, an 'A'.
      if (code > 0x10FFFF) break;
    }
    if (digits == 0 || !IsXmlCharacter(code)) {
      Fail(kMalformed);
      return EStep::kDone;
    }
    AppendUtf8(code, out);
  } else {
    // No other names can be defined, since `Markup` refuses a document type declaration.
    static const struct {
      const char* name;
      char byte;
    } kEntities[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'}};
    bool known = false;
    for (const auto& entity : kEntities) {
      if (std::strlen(entity.name) == length && std::memcmp(entity.name, name, length) == 0) {
        out += entity.byte;
        known = true;
        break;
      }
    }
    if (!known) {
      Fail(kMalformed);
      return EStep::kDone;
    }
  }
  at = semicolon + 1;
  return EStep::kDone;
}

// Comments, CDATA and instructions: well-formed UTF-8 of allowed characters.
bool CXmlScanner::CheckText(const char* begin, const char* end) {
  for (const char* p = begin; p < end;) {
    const auto byte = static_cast<uint8_t>(*p);
    if (byte >= 0x80) {
      const int length = Utf8Sequence(p, end);
      // The construct is whole here, so a sequence cut by its end (0) is as wrong as a malformed
      // one (-1).
      if (length <= 0) return Malformed();
      p += length;
    } else if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') {
      return Malformed();
    } else {
      ++p;
    }
  }
  return true;
}

// ---- Markup -----------------------------------------------------------------------

CXmlScanner::EStep CXmlScanner::Markup(const char*& at, const char* end, bool final) {
  if (end - at < 2) return EStep::kMore;
  if (at[1] == '/') return EndTag(at, end);
  if (at[1] == '?') return Instruction(at, end);
  if (at[1] != '!') return StartTag(at, end);
  // It takes nine bytes to recognize "<![CDATA[". With `final` set a shorter construct is tried as
  // it is, so that a document may end in the seven bytes of <!---->.
  if (end - at < 9 && !final) return EStep::kMore;
  if (end - at >= 4 && std::memcmp(at, "<!--", 4) == 0) return Comment(at, end);
  // A CDATA section is character data, so outside the root element it falls through to the failure
  // below.
  if (end - at >= 9 && std::memcmp(at, "<![CDATA[", 9) == 0 && !openAt_.empty()) return CData(at, end);
  // A document type declaration, or no markup XML knows.
  Fail(kMalformed);
  return EStep::kDone;
}

void CXmlScanner::SplitName(const char* begin, size_t length, std::string& into, size_t& used, size_t& prefix,
                            size_t& local) {
  // Room for both parts and their NULs, grown seldom.
  if (used + length + 2 > into.size()) into.resize(2 * (used + length + 2));
  char* const out = into.data();
  const auto* colon = static_cast<const char*>(std::memchr(begin, ':', length));
  // Offset 0 means no prefix, so real names must start at 1 or later, and the byte at 0 must be a
  // NUL to read as "".
  prefix = 0;
  if (colon != nullptr) {
    const size_t prefixLength = static_cast<size_t>(colon - begin);
    prefix = used;
    std::memcpy(out + used, begin, prefixLength);
    used += prefixLength;
    out[used++] = '\0';
    length -= prefixLength + 1;
    begin = colon + 1;
  }
  local = used;
  std::memcpy(out + used, begin, length);
  used += length;
  out[used++] = '\0';
}

bool CXmlScanner::EndMatches(const char* name, size_t length) const {
  const SOpenName& open = openAt_.back();
  // With equal lengths, the comparisons below stay inside `name`. The caller must make sure that
  // an element is open.
  if (open.length != length) return false;
  const char* const local = open_.data() + open.local;
  if (open.prefix == 0) return std::memcmp(local, name, length) == 0;
  // The stored NUL took the colon's place, hence the 1: for offsets 1 and 3 the prefix is 3 - 1 -
  // 1 = 1 byte long.
  const size_t prefixLength = open.local - open.prefix - 1;
  return std::memcmp(open_.data() + open.prefix, name, prefixLength) == 0 && name[prefixLength] == ':' &&
         std::memcmp(local, name + prefixLength + 1, length - prefixLength - 1) == 0;
}

// Appends the decoded value to `out` and, on true, leaves `at` behind the closing quote. On false,
// `step` tells why: `kMore` when the piece ended, or the caller's own value when the value is
// wrong.
bool CXmlScanner::AttributeValue(const char*& at, const char* end, char quote, std::string& out, EStep& step) {
  const char* start = at;
  const char* p = at;
  for (;;) {
    while (p < end && !Has(*p, kValueStop)) ++p;
    if (p == end) break;
    const auto byte = static_cast<uint8_t>(*p);
    if (byte == static_cast<uint8_t>(quote)) {
      out.append(start, p);
      at = p + 1;
      return true;
    }
    // The closing quote was handled above, so this is the other kind, which is plain text here.
    if (byte == '"' || byte == '\'') {
      ++p;
    } else if (byte >= 0x80) {
      const int length = Utf8Sequence(p, end);
      if (length < 0) return Malformed();
      if (length == 0) break;
      p += length;
    } else if (byte == '\t' || byte == '\n' || byte == '\r') {
      // Line ends and tabs in a value read as blanks; CR LF as one.
      if (byte == '\r' && p + 1 == end) break;
      out.append(start, p);
      out += ' ';
      // Reading p[1] is within bounds because a CR that ends the piece has left the loop above.
      p += byte == '\r' && p[1] == '\n' ? 2 : 1;
      start = p;
    } else if (byte == '&') {
      out.append(start, p);
      // The character goes into the value as decoded, so an LF written as &#10; stays an LF while
      // a literal one becomes a blank.
      if (Reference(p, end, out) == EStep::kMore) break;
      if (result_ != kOk) return false;
      start = p;
    } else {
      return Malformed();  // '<' or a control character
    }
  }
  step = EStep::kMore;
  return false;
}

CXmlScanner::EStep CXmlScanner::StartTag(const char*& at, const char* end) {
  // A document has one root element, so no element may start once it has closed.
  if (rootClosed_) {
    Fail(kMalformed);
    return EStep::kDone;
  }
  const char* p = at + 1;
  const char* nameEnd = ScanName(p, end);
  if (nameEnd == end) return EStep::kMore;
  if (nameEnd == p) {
    Fail(kMalformed);
    return EStep::kDone;
  }
  // Leaves the NUL at offset 0 in place as the empty prefix. These buffers are filled afresh for
  // each try, so a tag cut by the end of a piece leaves nothing behind when it is read again.
  namesUsed_ = 1;
  if (names_.empty()) names_.assign(256, '\0');
  values_.clear();
  offsets_.clear();
  const char* const qualified = p;
  const size_t qualifiedLength = static_cast<size_t>(nameEnd - p);
  p = nameEnd;
  bool empty = false;
  for (;;) {
    const char* const blank = p;
    p = SkipSpaces(p, end);
    if (p == end) return EStep::kMore;
    if (*p == '>') {
      ++p;
      break;
    }
    if (*p == '/') {
      if (p + 1 == end) return EStep::kMore;
      if (p[1] != '>') {
        Fail(kMalformed);
        return EStep::kDone;
      }
      p += 2;
      empty = true;
      break;
    }
    const char* const attribute = p;
    const char* const attributeEnd = ScanName(p, end);
    if (attributeEnd == end) return EStep::kMore;
    // `blank` equals `p` when no space came before the name, so a="1"b="2" is refused.
    if (blank == p || attributeEnd == p) {
      Fail(kMalformed);
      return EStep::kDone;
    }
    p = SkipSpaces(attributeEnd, end);
    if (p == end) return EStep::kMore;
    if (*p != '=') {
      Fail(kMalformed);
      return EStep::kDone;
    }
    p = SkipSpaces(p + 1, end);
    if (p == end) return EStep::kMore;
    const char quote = *p;
    if (quote != '"' && quote != '\'') {
      Fail(kMalformed);
      return EStep::kDone;
    }
    ++p;
    SOffsets offsets{};
    const size_t nameLength = static_cast<size_t>(attributeEnd - attribute);
    // True for xmlns itself and for xmlns: followed by at least one byte, as in xmlns:w.
    offsets.isNamespace = (nameLength == 5 || (nameLength > 6 && attribute[5] == ':')) &&
                          std::memcmp(attribute, "xmlns", 5) == 0;
    SplitName(attribute, nameLength, names_, namesUsed_, offsets.prefix, offsets.local);
    offsets.value = values_.size();
    EStep step = EStep::kDone;
    if (!AttributeValue(p, end, quote, values_, step)) return step;
    offsets.length = values_.size() - offsets.value;
    // The NUL ends the value for readers of C strings and is not counted in its length.
    values_ += '\0';
    offsets_.push_back(offsets);
  }
  // Counts the element being opened, even one that closes itself, and reports a limit, not damaged
  // input.
  if (openAt_.size() + 1 > static_cast<size_t>(kMaxXmlDepth)) {
    Fail(kPastLimit);
    return EStep::kDone;
  }
  // `names_` and `values_` have stopped growing, so the offsets can now become pointers.
  attributes_.clear();
  for (const SOffsets& offsets : offsets_) {
    const SXmlAttribute made{names_.data() + offsets.prefix, names_.data() + offsets.local,
                             values_.data() + offsets.value, offsets.length, offsets.isNamespace};
    // The same name twice in one tag is an error; prefixes are compared as written.
    for (const SXmlAttribute& before : attributes_) {
      if (std::strcmp(before.local, made.local) == 0 && std::strcmp(before.prefix, made.prefix) == 0) {
        Fail(kMalformed);
        return EStep::kDone;
      }
    }
    attributes_.push_back(made);
  }
  // From here the tag counts as read. Everything that could ask for more bytes lies above, so no
  // event is sent twice for one tag.
  at = p;
  rootSeen_ = true;
  // The name stays where the end tag finds it.
  SOpenName open{0, 0, qualifiedLength};
  const size_t used = openUsed_;
  SplitName(qualified, qualifiedLength, open_, openUsed_, open.prefix, open.local);
  // Made after `SplitName`, which may have moved `open_`. The element points into buffers that the
  // next start tag reuses, so a receiver must copy what it wants to keep.
  const SXmlElement element{open_.data() + open.prefix, open_.data() + open.local,
                            static_cast<int>(attributes_.size()), attributes_.data()};
  events_.Start(element);
  if (empty) {
    if (result_ == kOk) events_.End(open_.data() + open.prefix, open_.data() + open.local);
    // No end tag will come for this name, so its room in `open_` is given back at once.
    openUsed_ = used;
    if (openAt_.empty()) rootClosed_ = true;
    return EStep::kDone;
  }
  openAt_.push_back(open);
  return EStep::kDone;
}

CXmlScanner::EStep CXmlScanner::EndTag(const char*& at, const char* end) {
  const char* const name = at + 2;
  const char* const nameEnd = ScanName(name, end);
  if (nameEnd == end) return EStep::kMore;
  const char* const close = SkipSpaces(nameEnd, end);
  if (close == end) return EStep::kMore;
  const size_t length = static_cast<size_t>(nameEnd - name);
  // An empty name, as in </>, fails in `EndMatches`, since the length of an open name is never 0.
  if (*close != '>' || openAt_.empty() || !EndMatches(name, length)) {
    Fail(kMalformed);
    return EStep::kDone;
  }
  at = close + 1;
  const SOpenName open = openAt_.back();
  events_.End(open_.data() + open.prefix, open_.data() + open.local);
  // `open_` is used as a stack: going back to where this name began frees it and leaves the names
  // of the outer elements alone. The event comes first because it still points at the name.
  openUsed_ = open.prefix != 0 ? open.prefix : open.local;
  openAt_.pop_back();
  if (openAt_.empty()) rootClosed_ = true;
  return EStep::kDone;
}

CXmlScanner::EStep CXmlScanner::Comment(const char*& at, const char* end) {
  // The search starts behind the opening, so its own dashes cannot close the comment. "--" is
  // allowed only as part of the end, so the first one found must be followed by '>'.
  const char* const dashes = Find(at + 4, end, "--", 2);
  if (dashes == nullptr || dashes + 2 == end) return EStep::kMore;
  if (dashes[2] != '>' || !CheckText(at + 4, dashes)) {
    Fail(kMalformed);
    return EStep::kDone;
  }
  const char* const begin = at;
  at = dashes + 3;
  events_.Other(std::string(begin, at));
  return EStep::kDone;
}

CXmlScanner::EStep CXmlScanner::CData(const char*& at, const char* end) {
  const char* const close = Find(at + 9, end, "]]>", 3);
  if (close == nullptr) return EStep::kMore;
  if (!CheckText(at + 9, close)) return EStep::kDone;
  // Nothing is decoded inside the section: '&' and '<' stand for themselves.
  Text(at + 9, close);
  at = close + 3;
  return EStep::kDone;
}

CXmlScanner::EStep CXmlScanner::Instruction(const char*& at, const char* end) {
  const char* const target = at + 2;
  const char* const targetEnd = ScanName(target, end);
  if (targetEnd == end) return EStep::kMore;
  const char* const close = Find(targetEnd, end, "?>", 2);
  if (close == nullptr) return EStep::kMore;
  const size_t length = static_cast<size_t>(targetEnd - target);
  // The declaration stands only first; no other target may be named xml.
  const bool spaced = targetEnd == close || Has(*targetEnd, kSpaceByte);
  if (length == 0 || !spaced || EqualsIgnoringCase(target, length, "xml") || !CheckText(targetEnd, close)) {
    Fail(kMalformed);
    return EStep::kDone;
  }
  // The instruction is put together anew with one blank between target and data, so <?a   b?> is
  // reported as <?a b?>, and <?a ?> as <?a?>.
  const char* const data = SkipSpaces(targetEnd, close);
  std::string markup = "<?" + std::string(target, targetEnd);
  if (data < close) markup += " " + std::string(data, close);
  markup += "?>";
  at = close + 2;
  events_.Other(markup);
  return EStep::kDone;
}

}  // namespace mdfconv
