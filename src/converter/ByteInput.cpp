/*
 * Moves bytes in and out of documents through fixed buffers and converts between Windows-1252,
 * UTF-8 and code points. Input is read through a window, which is either the object's own buffer,
 * refilled from a file, or the caller's whole memory block, which is never refilled. Output
 * gathers in a buffer that is flushed to a file, to a sink or to nowhere but a byte count.
 * Failures stick in a flag on each object, and a full disk is also noted per thread. The decoders
 * build on these readers, and two small helpers turn heading levels into style names and back.
 */
#include "converter/ByteInput.h"

#include <algorithm>
#include <cerrno>

#include "converter/DocumentEvents.h"

namespace mdfconv {

CByteInput::CByteInput(const char* path) { file_ = std::fopen(path, "rb"); }

// With no file behind it, the window is the caller's whole block and end_ its size, so Fill
// answers false as soon as the block is used up.
CByteInput::CByteInput(const uint8_t* bytes, size_t size) : memory_(bytes), window_(bytes), end_(size) {
  // An empty buffer still counts as open.
  if (memory_ == nullptr) memory_ = buffer_;
}

CByteInput::~CByteInput() {
  if (file_ != nullptr) std::fclose(file_);
}

// Replaces the whole window, so bytes from before the refill are gone and Unget can step back only
// over bytes taken since. A read of 0 bytes is either the end or an error; only ferror tells them
// apart.
bool CByteInput::Fill() {
  if (file_ == nullptr || failed_) return false;
  window_ = buffer_;
  next_ = 0;
  end_ = std::fread(buffer_, 1, sizeof buffer_, file_);
  if (end_ == 0 && std::ferror(file_)) failed_ = true;
  return end_ != 0;
}

bool CByteInput::Skip(uint64_t n) {
  while (n > 0) {
    if (next_ == end_ && !Fill()) return false;
    const uint64_t step = std::min<uint64_t>(n, end_ - next_);
    next_ += static_cast<size_t>(step);
    n -= step;
  }
  return true;
}

bool CByteInput::Rewind() {
  if (memory_ != nullptr) {
    next_ = static_cast<size_t>(start_);
    return true;
  }
  next_ = 0;
  if (file_ == nullptr) return false;
  // An empty window makes the next Get read from the new file place instead of giving stale bytes.
  end_ = 0;
  return std::fseek(file_, static_cast<long>(start_), SEEK_SET) == 0;
}

bool CByteInput::SetStart(uint64_t n) {
  // For memory, end_ is the block's full size, so n may equal it, which leaves an empty input. A
  // file's length is not checked here.
  if (memory_ != nullptr && n > end_) return false;
  start_ = n;
  return Rewind();
}

namespace {
// One flag per thread, so conversions running side by side do not see each other's full disk.
thread_local bool gWriteFailedForSpace = false;
}  // namespace

void ClearWriteFailure() { gWriteFailedForSpace = false; }

void NoteWriteFailure() {
  if (errno == ENOSPC || errno == EDQUOT) gWriteFailedForSpace = true;
}

bool WriteFailedForSpace() { return gWriteFailedForSpace; }

CByteOutput::CByteOutput(const char* path) { file_ = std::fopen(path, "wb"); }

CByteOutput::CByteOutput(STemporary) { file_ = std::tmpfile(); }

// Bytes still buffered go out here, so a sink must outlive the output unless Close has already
// emptied the buffer.
CByteOutput::~CByteOutput() { (void)Close(); }

bool CByteOutput::MoveInto(CByteOutput& target) {
  if (file_ == nullptr) return false;
  Flush();
  // Pushes the C library's own buffer out before the file is read back, so that a full disk shows
  // up here, while errno still holds the cause.
  if (!failed_ && std::fflush(file_) != 0) {
    NoteWriteFailure();
    failed_ = true;
  }
  if (failed_ || std::fseek(file_, 0, SEEK_SET) != 0) failed_ = true;
  char chunk[16 * 1024];
  while (!failed_) {
    const size_t got = std::fread(chunk, 1, sizeof chunk, file_);
    target.Put(chunk, got);
    // A short read means the end or an error. Failures while writing to the target are kept in the
    // target's own flag, not in this answer.
    if (got < sizeof chunk) {
      if (std::ferror(file_) != 0) failed_ = true;
      break;
    }
  }
  return Close();
}

void CByteOutput::Flush() {
  // Counted before the write and whether or not it succeeds, so GetWritten tells what was put, not
  // what reached the disk. An output that discards takes neither branch below and only counts.
  written_ += used_;
  if (sink_ != nullptr && used_ != 0) sink_->Put(buffer_, used_);
  if (file_ != nullptr && used_ != 0 && std::fwrite(buffer_, 1, used_, file_) != used_) {
    NoteWriteFailure();
    failed_ = true;
  }
  used_ = 0;
}

// Splits what does not fit. With 65000 bytes buffered, 70000 more go in as 536, 65536 and 3928,
// with a flush before the second and third piece; the last piece stays buffered.
void CByteOutput::PutFallback(const char* bytes, size_t length) {
  while (length > 0) {
    if (used_ == sizeof buffer_) Flush();
    const size_t step = std::min(length, sizeof buffer_ - used_);
    std::memcpy(buffer_ + used_, bytes, step);
    used_ += step;
    bytes += step;
    length -= step;
  }
}

bool CByteOutput::Close() {
  if (file_ == nullptr) {
    Flush();
    return !failed_;
  }
  Flush();
  // fclose writes what the C library still buffers, so a full disk may show only here. Clearing
  // file_ afterwards keeps the destructor's second Close from closing it again.
  if (std::fclose(file_) != 0) {
    NoteWriteFailure();
    failed_ = true;
  }
  file_ = nullptr;
  return !failed_;
}

namespace {

// 0x80 to 0x9F; 0 marks the five open bytes.
constexpr uint16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

uint32_t Cp1252ToUnicode(uint8_t byte) {
  if (byte < 0x80 || byte >= 0xA0) return byte;
  const uint16_t mapped = kHighControls[byte - 0x80];
  return mapped != 0 ? mapped : byte;
}

int UnicodeToCp1252(uint32_t codePoint) {
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint < 0x100)) return static_cast<int>(codePoint);
  for (int i = 0; i < 32; ++i) {
    // An open slot stands for its own byte value: code point 0x81 gives byte 0x81, while 0x80
    // gives -1 because that slot holds 0x20AC.
    const uint32_t mapped = kHighControls[i] != 0 ? kHighControls[i] : 0x80u + i;
    if (mapped == codePoint) return 0x80 + i;
  }
  return -1;
}

// The lead byte carries the top bits and each following byte six more: 0x20AC becomes E2 82 AC.
void AppendUtf8(uint32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

namespace {

// How many continuation bytes a UTF-8 lead byte announces, its bits of the
// code point in code; -1 for a byte that leads no sequence.
int Utf8Lead(uint32_t first, uint32_t& code) {
  if ((first & 0xE0) == 0xC0) {
    code = first & 0x1F;
    return 1;
  }
  if ((first & 0xF0) == 0xE0) {
    code = first & 0x0F;
    return 2;
  }
  if ((first & 0xF8) == 0xF0) {
    code = first & 0x07;
    return 3;
  }
  return -1;
}

// A decoded sequence: the code point, or -1 when it is out of range or
// longer than its value needs.
int32_t CheckedUtf8(uint32_t code, int more) {
  // Refuses overlong forms, so each code point has one spelling: C0 80 decodes to 0 with one
  // continuation byte, below 0x80, and gives -1.
  if (code > 0x10FFFF || (more == 1 && code < 0x80) || (more == 2 && code < 0x800) || (more == 3 && code < 0x10000)) {
    return -1;
  }
  return static_cast<int32_t>(code);
}

}  // namespace

// A first of -1, the end of input, passes straight through as -1.
int32_t ReadUtf8(int first, CByteInput& input) {
  if (first < 0x80) return first;
  uint32_t c = 0;
  const int more = Utf8Lead(static_cast<uint32_t>(first), c);
  for (int i = 0; i < more; ++i) {
    const int next = input.Get();
    if (next < 0) return -1;
    if ((next & 0xC0) != 0x80) {
      // The byte that breaks the sequence may begin the next character, so it is put back.
      input.Unget();
      return -1;
    }
    c = (c << 6) | (next & 0x3F);
  }
  return more < 0 ? -1 : CheckedUtf8(c, more);
}

int32_t DecodeUtf8(const uint8_t* bytes, size_t available, size_t& length) {
  uint32_t code = 0;
  const int more = Utf8Lead(bytes[0], code);
  // The sequence needs more + 1 bytes: E2 82 with only two available asks for two continuation
  // bytes and is refused before reading past the end.
  if (more < 0 || static_cast<size_t>(more) >= available) return -1;
  for (int k = 1; k <= more; ++k) {
    if ((bytes[k] & 0xC0) != 0x80) return -1;
    code = (code << 6) | (bytes[k] & 0x3F);
  }
  const int32_t checked = CheckedUtf8(code, more);
  if (checked >= 0) length = static_cast<size_t>(more) + 1;
  return checked;
}

// A malformed sequence uses up one byte only, so a caller stepping by length always moves on. A
// lone byte 0x80 reads as 0x20AC.
uint32_t DecodeUtf8At(const std::string& text, size_t at, size_t& length) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data()) + at;
  length = 1;
  if (bytes[0] < 0x80) return bytes[0];
  const int32_t code = DecodeUtf8(bytes, text.size() - at, length);
  if (code >= 0) return static_cast<uint32_t>(code);
  length = 1;
  return Cp1252ToUnicode(bytes[0]);
}

size_t AsciiPrefix(const uint8_t* bytes, size_t length) {
  size_t plain = 0;
  // Eight bytes at a time while none has its high bit set.
  for (uint64_t word = 0; plain + 8 <= length; plain += 8) {
    // Copied rather than read through a cast pointer, since bytes + plain need not be aligned. The
    // mask tests the high bit of all eight bytes at once, whatever the byte order; the byte loop
    // below then finds the exact place and handles a tail shorter than eight.
    std::memcpy(&word, bytes + plain, 8);
    if ((word & 0x8080808080808080ULL) != 0) break;
  }
  while (plain < length && bytes[plain] < 0x80) ++plain;
  return plain;
}

bool IsUtf8(CByteInput& input) {
  bool utf8 = true;
  for (;;) {
    const uint8_t* bytes = nullptr;
    const size_t available = input.Buffered(bytes);
    if (available == 0 || !utf8) break;
    const size_t plain = AsciiPrefix(bytes, available);
    if (plain > 0) {
      input.Take(plain);
      continue;
    }
    // Reads through Get, so a sequence that straddles two buffer fills is still decoded whole.
    if (ReadUtf8(input.Get(), input) < 0) utf8 = false;
  }
  (void)input.Rewind();
  return utf8;
}

std::string HeadingStyleName(int level) { return "heading " + std::to_string(level); }

// Matches "heading " in any ASCII case plus one digit from 1 to 6: "Heading 3" gives 3. "heading
// 7" and, by its length, "heading 10" give 0, which means no heading.
int HeadingLevelOf(const std::string& name) {
  if (name.size() != 9) return 0;
  static const char kPrefix[] = "heading ";
  for (size_t i = 0; i < 8; ++i) {
    const char c = name[i];
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != kPrefix[i]) return 0;
  }
  return name[8] >= '1' && name[8] <= '6' ? name[8] - '0' : 0;
}

}  // namespace mdfconv
