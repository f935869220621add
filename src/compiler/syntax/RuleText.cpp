/*
 * Prepares a rule's text for scanning and hands it out piece by piece. The text is wrapped, then
 * escaped, then stored in one process-wide feed, from which the scanner's refills draw chunks
 * until a count of 0 tells it that the input has ended. Unescaping belongs to the far end: the
 * scanner applies it to the string literals and error excerpts it cuts from that text.
 */
#include "compiler/syntax/RuleText.h"

#include <cstring>
#include <string>

#include "base/strings/CharTables.h"
#include "base/core/NeverDestroyed.h"

namespace {

struct SSourceFeed {
  CRefString text;
  // Taken characters are counted, not cut off: cutting would copy the rest
  // of a long text at every chunk.
  uint32_t taken = 0;
};

SSourceFeed& Feed() {
  static CNeverDestroyed<SSourceFeed> feed;
  return feed.Get();
}

}  // namespace

CRefString EscapeRuleText(const CRefString& text) {
  const char* data = text.GetText();
  const uint32_t length = text.GetLength();
  std::string escaped;
  escaped.reserve(length);
  for (uint32_t i = 0; i < length; ++i) {
    const auto c = static_cast<uint8_t>(data[i]);
    // '~' is escaped as well, to "~126"; otherwise a "~233" typed by the user would come back as a
    // single byte.
    if (c < 0x80 && c != '~') {
      escaped += static_cast<char>(c);
      continue;
    }
    escaped += '~';
    escaped += static_cast<char>('0' + c / 100);
    escaped += static_cast<char>('0' + c / 10 % 10);
    escaped += static_cast<char>('0' + c % 10);
  }
  return CRefString::FromBytes(escaped.data(), static_cast<uint32_t>(escaped.size()));
}

CRefString UnescapeRuleText(const CRefString& text) {
  const char* data = text.GetText();
  const uint32_t length = text.GetLength();
  if (std::memchr(data, '~', length) == nullptr) return text;
  std::string plain;
  plain.reserve(length);
  for (uint32_t i = 0; i < length; ++i) {
    // Four characters must be left, the '~' included, so "~12" at the end of the text stays as
    // written.
    if (data[i] != '~' || i + 3 >= length || !IsAsciiDigit(data[i + 1]) ||
        !IsAsciiDigit(data[i + 2]) || !IsAsciiDigit(data[i + 3])) {
      plain += data[i];
      continue;
    }
    const int code = (data[i + 1] - '0') * 100 + (data[i + 2] - '0') * 10 + (data[i + 3] - '0');
    // Codes above 255 wrap: "~300" gives byte 44, a comma.
    if (code % 256 != 0) plain += static_cast<char>(static_cast<uint8_t>(code % 256));
    i += 3;
  }
  return CRefString::FromBytes(plain.data(), static_cast<uint32_t>(plain.size()));
}

const char* GetRuleKindWord(int32_t kind) {
  switch (kind) {
    case kProcedureDepthTraverse: return "DepthTraverse";
    case kProcedureRightReduce: return "RightReduce";
    case kProcedureTopTraverse: return "TopTraverse";
    case kProcedureVerbFrame: return "VERBFRAME";
    case kProcedureReduceSet: return "REDUCESETXXX";
    default: return "Procedure";
  }
}

CRefString WrapRuleText(int32_t kind, const CRefString& text) {
  CRefString wrapped(GetRuleKindWord(kind));
  // The two line breaks ahead of the text are what kRuleWrapperLines counts; if the two disagree,
  // reported lines shift.
  wrapped.AppendText(" XXXYYYZZZ()\n    {\n");
  wrapped.Append(text);
  wrapped.AppendText("\n}\n");
  return wrapped;
}

void SetRuleSourceText(const CRefString& text) {
  SSourceFeed& feed = Feed();
  feed.text = text;
  feed.taken = 0;
}

void ReadRuleSourceChunk(char* buffer, uint32_t& count, uint32_t maximum) {
  SSourceFeed& feed = Feed();
  // taken never passes the length, so this unsigned difference cannot wrap.
  const uint32_t left = feed.text.GetLength() - feed.taken;
  count = left < maximum ? left : maximum;
  if (count == 0) return;
  std::memcpy(buffer, feed.text.GetText() + feed.taken, count);
  feed.taken += count;
}
