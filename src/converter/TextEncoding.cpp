#include "converter/TextEncoding.h"

#include <cstring>
#include <string>

#include "converter/DocumentEvents.h"

namespace mdfconv {

namespace text_encoding {

// How many bytes the UTF-8 sequence that starts with this byte has; 0 for
// a byte no sequence starts with.
size_t SequenceLength(uint8_t first) {
  if (first < 0x80) return 1;
  if (first >= 0xC2 && first <= 0xDF) return 2;
  if (first >= 0xE0 && first <= 0xEF) return 3;
  if (first >= 0xF0 && first <= 0xF4) return 4;
  return 0;
}

}  // namespace text_encoding

ETextEncoding EncodingOfMark(CByteInput& input) {
  const int first = input.Get();
  const int second = input.Get();
  const int third = input.Get();
  const int fourth = input.Get();
  (void)input.Rewind();
  if (first == 0xEF && second == 0xBB && third == 0xBF) return kEncodingUtf8Mark;
  // UTF-32's marks: the little-endian one begins as UTF-16's does, and a
  // text whose first character is U+0000 is no text.
  if (first == 0xFF && second == 0xFE && third == 0 && fourth == 0) return kEncodingUtf32;
  if (first == 0 && second == 0 && third == 0xFE && fourth == 0xFF) return kEncodingUtf32;
  if (first == 0xFF && second == 0xFE) return kEncodingUtf16Le;
  if (first == 0xFE && second == 0xFF) return kEncodingUtf16Be;
  return kEncodingPlain;
}

bool HoldsZeroByte(CByteInput& input) {
  bool zero = false;
  for (;;) {
    const uint8_t* bytes = nullptr;
    const size_t available = input.Buffered(bytes);
    if (available == 0) break;
    if (std::memchr(bytes, 0, available) != nullptr) {
      zero = true;
      break;
    }
    input.Take(available);
  }
  (void)input.Rewind();
  return zero;
}

std::FILE* Utf16ToUtf8File(CByteInput& input, bool bigEndian, int& result) {
  result = kOk;
  std::FILE* file = std::tmpfile();
  if (file == nullptr) {
    result = kOutputUnwritable;
    return nullptr;
  }
  (void)input.Skip(2);
  std::string out;
  uint32_t high = 0;
  auto flush = [&] {
    if (!out.empty() && std::fwrite(out.data(), 1, out.size(), file) != out.size()) result = kOutputUnwritable;
    out.clear();
  };
  for (;;) {
    const int a = input.Get();
    if (a < 0) break;
    const int b = input.Get();
    if (b < 0) {
      result = kMalformed;
      break;
    }
    const uint32_t unit = bigEndian ? static_cast<uint32_t>(a << 8 | b) : static_cast<uint32_t>(b << 8 | a);
    if (unit >= 0xDC00 && unit <= 0xDFFF && high != 0) {
      AppendUtf8(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00), out);
      high = 0;
      continue;
    }
    // A half without its partner is no character: the text is damaged, as
    // one with bytes that are not UTF-8 is.
    if (high != 0 || (unit >= 0xDC00 && unit <= 0xDFFF)) {
      result = kMalformed;
      break;
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      high = unit;
    } else {
      AppendUtf8(unit, out);
    }
    if (out.size() >= 16 * 1024) flush();
  }
  if (high != 0 && result == kOk) result = kMalformed;
  flush();
  if (input.HasFailed()) result = kInputUnreadable;
  if (result == kOk && (std::fflush(file) != 0 || std::fseek(file, 0, SEEK_SET) != 0)) result = kOutputUnwritable;
  if (result != kOk) {
    std::fclose(file);
    return nullptr;
  }
  return file;
}

bool IsWordCharacter(uint32_t c) {
  // The no-break hyphen joins the parts of one word, as the hyphen does:
  // the word keeps it in its place whatever the rules do with the word.
  if (c == 0x2011) return true;
  struct SRange {
    uint32_t first;
    uint32_t last;
  };
  // Controls, the Latin-1 punctuation, general punctuation and the symbol
  // blocks (arrows to miscellaneous symbols), supplemental punctuation, CJK
  // punctuation, halves of pairs, private use, variation selectors, the
  // presentation forms of punctuation, the byte-order mark, specials,
  // emoji and their modifiers, tags, and what lies beyond Unicode.
  static constexpr SRange kNoWords[] = {
      {0x0000, 0x00BF},   {0x2000, 0x2BFF}, {0x2E00, 0x2E7F}, {0x3000, 0x303F}, {0xD800, 0xF8FF},
      {0xFE00, 0xFE0F},   {0xFE10, 0xFE6F}, {0xFEFF, 0xFEFF}, {0xFFF0, 0xFFFC}, {0x1F000, 0x1FBFF},
      {0xE0000, 0xFFFFFFFF},
  };
  for (const SRange& range : kNoWords) {
    if (c >= range.first && c <= range.last) return false;
  }
  return true;
}

bool IsObjectCharacter(uint32_t code) {
  return code < 0x110000 && UnicodeToCp1252(code) < 0 && !IsWordCharacter(code);
}

CUtf16Output::CUtf16Output(CByteOutput& output, bool bigEndian) : output_(output), bigEndian_(bigEndian) {
  Unit(0xFEFF);
}

void CUtf16Output::Unit(uint32_t unit) {
  const char high = static_cast<char>(unit >> 8);
  const char low = static_cast<char>(unit & 0xFF);
  output_.Put(bigEndian_ ? high : low);
  output_.Put(bigEndian_ ? low : high);
}

void CUtf16Output::CodePoint(uint32_t code) {
  if (code >= 0x10000) {
    Unit(0xD800 + ((code - 0x10000) >> 10));
    Unit(0xDC00 + ((code - 0x10000) & 0x3FF));
  } else {
    Unit(code);
  }
}

void CUtf16Output::Put(const char* bytes, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    const uint8_t byte = static_cast<uint8_t>(bytes[i]);
    if (pendingLength_ == 0 && byte < 0x80) {
      Unit(byte);
      continue;
    }
    pending_[pendingLength_++] = byte;
    const size_t wanted = text_encoding::SequenceLength(pending_[0]);
    size_t used = 0;
    const int32_t code = wanted == 0 ? -1 : DecodeUtf8(pending_, pendingLength_, used);
    if (code >= 0) {
      CodePoint(static_cast<uint32_t>(code));
      pendingLength_ = 0;
    } else if (wanted == 0 || pendingLength_ >= wanted ||
               (pendingLength_ > 1 && (pending_[pendingLength_ - 1] & 0xC0) != 0x80)) {
      // Not UTF-8: the first byte as Windows-1252, the rest read again.
      CodePoint(Cp1252ToUnicode(pending_[0]));
      const size_t rest = pendingLength_ - 1;
      uint8_t again[4];
      std::memcpy(again, pending_ + 1, rest);
      pendingLength_ = 0;
      Put(reinterpret_cast<const char*>(again), rest);
    }
  }
}

bool CUtf16Output::Finish() {
  for (size_t i = 0; i < pendingLength_; ++i) CodePoint(Cp1252ToUnicode(pending_[i]));
  pendingLength_ = 0;
  return !output_.HasFailed();
}

}  // namespace mdfconv
