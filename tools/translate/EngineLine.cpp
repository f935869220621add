#include "EngineLine.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "Utf8Codec.h"
#include "platform/Text.h"

namespace {

// A code is kCodeMark, the run's number in base 3 with the digits below,
// most significant first, and kCodeMark again. kProtectBegin and
// kProtectEnd use the fifth undefined byte.
constexpr char kCodeMark = '\x81';
constexpr char kCodeDigits[3] = {'\x8D', '\x8F', '\x9D'};

bool IsUndefinedByte(char byte) {
  return byte == '\x81' || byte == '\x8D' || byte == '\x8F' || byte == '\x90' || byte == '\x9D';
}

int DigitValue(char byte) {
  for (int value = 0; value < 3; ++value) {
    if (kCodeDigits[value] == byte) return value;
  }
  return -1;
}

void AppendCode(std::string& out, size_t number) {
  std::string digits;
  do {
    digits.insert(digits.begin(), kCodeDigits[number % 3]);
    number /= 3;
  } while (number != 0);
  out += kCodeMark;
  out += digits;
  out += kCodeMark;
}

// Neither letters nor marks that belong to one: punctuation and spaces of
// other scripts, symbols, arrows, box drawing, emoji and their joiners and
// modifiers, private use, invisible format characters, controls.
bool IsNoWord(uint32_t c) {
  struct SRange {
    uint32_t first;
    uint32_t last;
  };
  static constexpr SRange kNoWords[] = {
      {0x0000, 0x001F}, {0x007F, 0x00A0},   {0x2000, 0x2BFF},   {0x2E00, 0x2E7F},
      {0x3000, 0x303F}, {0xE000, 0xF8FF},   {0xFE00, 0xFE0F},   {0xFE10, 0xFE6F},
      {0xFEFF, 0xFEFF}, {0xFFF0, 0xFFFC},   {0x1F000, 0x1FBFF}, {0xE0000, 0x10FFFF},
  };
  for (const SRange& range : kNoWords) {
    if (c >= range.first && c <= range.last) return true;
  }
  return false;
}

// The character's Windows-1252 byte; false when the engine cannot take it.
// A tab is a blank to the engine; other controls it would drop, and the
// bytes 0x80 to 0x9F are either other characters in Windows-1252 or its
// undefined bytes, which the codes use.
bool EngineByte(uint32_t c, std::string_view utf8, char& byte) {
  // The no-break space is a Windows-1252 byte the engine reads as part of
  // a word: held back like the other spaces, it parts the words it stands
  // between and comes back where it stood.
  if (c == 0xA0) return false;
  if (c == '\t' || (c >= 0x20 && c < 0x80) || (c >= 0xA0 && c <= 0xFF)) {
    byte = static_cast<char>(c);
    return true;
  }
  if (c < 0x100 || c == utf8_codec::kReplacement) return false;
  const std::string character(utf8);
  if (!IsWin1252Representable(character)) return false;
  const std::string converted = Utf8ToWin1252(character);
  if (converted.size() != 1) return false;
  byte = converted[0];
  return true;
}

bool IsBlank(char byte) { return byte == ' ' || byte == '\t'; }

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

// Collects a run of held-back characters of one kind and closes it into
// the engine text with its code.
class CHeldRun {
 public:
  explicit CHeldRun(SEngineLine& line) : line_(line) {}

  // REQUIRES: the character is not yet in the line's UTF-8.
  void Add(std::string_view character, bool noWord) {
    if (open_ && noWord != run_.stretch) Close(false);
    if (!open_) {
      run_ = SHeldRun();
      run_.stretch = noWord;
      run_.blankBefore = !line_.utf8.empty() && IsBlank(line_.utf8.back());
      open_ = true;
    }
    run_.utf8 += character;
  }

  // Ends the open run, if any, before a character that is a blank or not.
  void Close(bool blankNext) {
    if (!open_) return;
    open_ = false;
    run_.blankAfter = blankNext;
    // The blank ends whatever token stands before the stretch: a mark the
    // splitter might join with the marker's first byte ("<<", "a{") would
    // otherwise take it, and the stretch would be read as text.
    if (run_.stretch) {
      line_.text += ' ';
      line_.text += kProtectBegin;
    }
    AppendCode(line_.text, line_.held.size());
    if (run_.stretch) line_.text += kProtectEnd;
    line_.held.push_back(std::move(run_));
  }

 private:
  SEngineLine& line_;
  SHeldRun run_;
  bool open_ = false;
};

// The translation read back: plain Windows-1252 text, the markers, which
// go, and the codes, whose runs come back in their place.
class CWayBack {
 public:
  CWayBack(std::string_view translated, const SEngineLine& line, std::string& utf8)
      : translated_(translated), line_(line), utf8_(utf8), back_(line.held.size(), false) {
    utf8_.clear();
  }

  bool Run() {
    while (at_ < translated_.size()) {
      if (Skip(kProtectBegin) || Skip(kProtectEnd)) continue;
      const char byte = translated_[at_];
      if (byte == kCodeMark) {
        if (!PutBack()) return false;
        continue;
      }
      if (IsUndefinedByte(byte)) return false;  // a code came apart
      plain_ += byte;
      ++at_;
    }
    Flush();
    for (const bool came : back_) {
      if (!came) return false;
    }
    return true;
  }

 private:
  bool Skip(std::string_view marker) {
    if (translated_.substr(at_, marker.size()) != marker) return false;
    at_ += marker.size();
    return true;
  }

  void Flush() {
    utf8_ += Win1252ToUtf8(plain_);
    plain_.clear();
  }

  // The code at the read position, and its run in its place.
  bool PutBack() {
    size_t number = 0;
    size_t end = at_ + 1;
    for (; end < translated_.size() && DigitValue(translated_[end]) >= 0; ++end) {
      number = number * 3 + static_cast<size_t>(DigitValue(translated_[end]));
      if (number >= line_.held.size()) return false;
    }
    if (end == at_ + 1 || end >= translated_.size() || translated_[end] != kCodeMark) {
      return false;
    }
    at_ = end + 1;
    back_[number] = true;
    const SHeldRun& run = line_.held[number];
    Flush();
    // Blanks alone before the translation's first word (the word before
    // them left out) lay nothing out.
    if (run.utf8.find_first_not_of(' ') == std::string::npos) {
      while (!utf8_.empty() && utf8_.back() == ' ') utf8_.pop_back();
      if (!utf8_.empty()) utf8_ += run.utf8;
      (void)Skip(kProtectEnd);
      while (at_ < translated_.size() && translated_[at_] == ' ') ++at_;
      return true;
    }
    if (run.stretch) SpaceBefore(run.blankBefore);
    utf8_ += run.utf8;
    if (run.stretch) {
      (void)Skip(kProtectEnd);
      SpaceAfter(run.blankAfter);
    }
    return true;
  }

  // One blank or none, as the line had, and none at the line's ends.
  void SpaceBefore(bool blank) {
    while (!utf8_.empty() && utf8_.back() == ' ') utf8_.pop_back();
    if (blank && !utf8_.empty()) utf8_ += ' ';
  }

  void SpaceAfter(bool blank) {
    while (at_ < translated_.size() && translated_[at_] == ' ') ++at_;
    if (blank && at_ < translated_.size()) utf8_ += ' ';
  }

  std::string_view translated_;
  const SEngineLine& line_;
  std::string& utf8_;
  std::vector<bool> back_;
  std::string plain_;
  size_t at_ = 0;
};

}  // namespace

SEngineLine ToEngineLine(std::string_view utf8) {
  SEngineLine line;
  line.text.reserve(utf8.size());
  line.utf8.reserve(utf8.size());
  CHeldRun run(line);
  for (size_t at = 0; at < utf8.size();) {
    uint32_t c = 0;
    bool valid = true;
    const size_t length = utf8_codec::DecodeUtf8(utf8, at, c, valid);
    if (!valid && line.firstBadByte == 0) line.firstBadByte = at + 1;
    const std::string_view character = valid ? utf8.substr(at, length) : kReplacementUtf8;
    if (c == ' ' && at + 1 < utf8.size() && utf8[at + 1] == ' ') {
      // A run of blanks lays the line out (a text table's columns): held
      // back whole, it stands in place of the blank before the word after
      // it, as the line had it.
      const size_t end = std::min(utf8.find_first_not_of(' ', at), utf8.size());
      run.Add(utf8.substr(at, end - at), true);
      line.utf8 += utf8.substr(at, end - at);
      at = end;
      continue;
    }
    at += length;
    char byte = 0;
    if (EngineByte(c, character, byte)) {
      run.Close(IsBlank(byte));
      line.text += byte;
    } else {
      run.Add(character, IsNoWord(c));
    }
    line.utf8 += character;
  }
  run.Close(false);
  return line;
}

bool FromEngineLine(std::string_view translated, const SEngineLine& line, std::string& utf8) {
  return CWayBack(translated, line, utf8).Run();
}
