// Streaming access to a file's bytes through a fixed buffer, and a writer
// with one, so a converter's memory stays flat whatever the document's
// length. Both only report failures; neither throws.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace mdfconv {

// Where bytes go when they are turned into something else on their way.
class IByteSink {
 public:
  virtual ~IByteSink() = default;
  virtual void Put(const char* bytes, size_t length) = 0;
};

class CByteInput {
 public:
  explicit CByteInput(const char* path);
  // Reads an open file from its current place and closes it at the end.
  explicit CByteInput(std::FILE* owned) : file_(owned) {}
  // Reads the caller's bytes (not copied; they outlive the input).
  CByteInput(const uint8_t* bytes, size_t size);
  ~CByteInput();
  CByteInput(const CByteInput&) = delete;
  CByteInput& operator=(const CByteInput&) = delete;

  bool IsOpen() const { return file_ != nullptr || memory_ != nullptr; }
  bool HasFailed() const { return failed_; }
  // The next byte, or -1 at the end (or on a read failure).
  int Get() {
    if (next_ < end_) return window_[next_++];
    return Fill() ? window_[next_++] : -1;
  }
  int Peek() {
    if (next_ < end_) return window_[next_];
    return Fill() ? window_[next_] : -1;
  }
  // Steps back over the byte Get just gave; only once after a Get.
  void Unget() {
    if (next_ > 0) --next_;
  }
  // The bytes buffered and not yet taken, filling the buffer when none
  // are; 0 at the end. For readers that take plain runs in one piece.
  size_t Buffered(const uint8_t*& bytes) {
    if (next_ == end_ && !Fill()) return 0;
    bytes = window_ + next_;
    return end_ - next_;
  }
  // REQUIRES: n is at most what Buffered last gave.
  void Take(size_t n) { next_ += n; }
  // Skips up to n bytes; false when the input ended first.
  bool Skip(uint64_t n);
  // Starts over from the first byte (the one SetStart named).
  bool Rewind();
  // Makes byte n the first, for a reader that must not see a prefix (a
  // byte-order mark), and starts over from it.
  bool SetStart(uint64_t n);

 private:
  bool Fill();

  std::FILE* file_ = nullptr;
  const uint8_t* memory_ = nullptr;
  uint8_t buffer_[64 * 1024];
  const uint8_t* window_ = buffer_;
  uint64_t start_ = 0;
  size_t next_ = 0;
  size_t end_ = 0;
  bool failed_ = false;
};

// Whether a write of this thread's conversion failed because the disk was
// full (ENOSPC, or the user's quota spent), so that the conversion can say
// so rather than only that its output could not be written. Cleared at the
// start of each conversion.
void ClearWriteFailure();
// After a failed write or close, while errno still tells its cause.
void NoteWriteFailure();
bool WriteFailedForSpace();

class CByteOutput {
 public:
  // Creates or truncates the file.
  explicit CByteOutput(const char* path);
  // Counts what is written and keeps nothing.
  CByteOutput() : discard_(true) {}
  // An unnamed temporary file, gone once the output is closed: for bytes
  // that must wait until others are written before them.
  struct STemporary {};
  explicit CByteOutput(STemporary);
  // Hands what is written to the sink (not owned), a buffer at a time.
  explicit CByteOutput(IByteSink& sink) : sink_(&sink) {}
  ~CByteOutput();
  CByteOutput(const CByteOutput&) = delete;
  CByteOutput& operator=(const CByteOutput&) = delete;

  bool IsOpen() const { return file_ != nullptr || discard_ || sink_ != nullptr; }
  bool HasFailed() const { return failed_; }
  uint64_t GetWritten() const { return written_ + used_; }
  void Put(char c) {
    if (used_ == sizeof buffer_) Flush();
    buffer_[used_++] = c;
  }
  void Put(const char* bytes, size_t length) {
    if (length <= sizeof buffer_ - used_) [[likely]] {
      std::memcpy(buffer_ + used_, bytes, length);
      used_ += length;
      return;
    }
    PutFallback(bytes, length);
  }
  void Put(const std::string& text) { Put(text.data(), text.size()); }
  void Put(const char* text) { Put(text, std::strlen(text)); }
  // Flushes and closes; false when any write failed.
  bool Close();
  // Puts every byte written so far into the target, the first first, and
  // closes; false when a read or write failed. Only for a temporary file.
  bool MoveInto(CByteOutput& target);

 private:
  void Flush();
  void PutFallback(const char* bytes, size_t length);

  std::FILE* file_ = nullptr;
  IByteSink* sink_ = nullptr;
  char buffer_[64 * 1024];
  size_t used_ = 0;
  uint64_t written_ = 0;
  bool discard_ = false;
  bool failed_ = false;
};

// A writer's output that can hold one blank or one character back: a
// paragraph's last blank waits, so that a space of another kind written
// next (a no-break space) takes its place instead of following it; a
// run's last character waits, so that the reference it was written as
// can take its place. Anything else written puts what is held out first.
class CHeldBlankOutput {
 public:
  explicit CHeldBlankOutput(CByteOutput& output) : output_(output) {}
  CHeldBlankOutput(const CHeldBlankOutput&) = delete;
  CHeldBlankOutput& operator=(const CHeldBlankOutput&) = delete;

  template <typename... Args>
  void Put(Args&&... args) {
    FlushHeld();
    output_.Put(std::forward<Args>(args)...);
  }
  void HoldBlank() {
    if (!Holds(' ')) Hold(' ', " ");
  }
  // The blank held back is dropped: what comes next stands for it.
  void DropBlank() {
    if (Holds(' ')) DropHeld();
  }
  // Holds the character (its code point) back as the bytes it is written as.
  void Hold(uint32_t code, std::string bytes) {
    FlushHeld();
    heldCode_ = code;
    held_ = std::move(bytes);
    holding_ = true;
  }
  bool Holds(uint32_t code) const { return holding_ && heldCode_ == code; }
  void DropHeld() {
    holding_ = false;
    held_.clear();
  }
  // Puts what is held out, flushes and closes; false when any write failed.
  bool Close() {
    FlushHeld();
    return output_.Close();
  }

 private:
  void FlushHeld() {
    if (!holding_) return;
    holding_ = false;
    output_.Put(held_);
    held_.clear();
  }

  CByteOutput& output_;
  bool holding_ = false;
  uint32_t heldCode_ = 0;
  std::string held_;
};

// A set of bytes looked up in one step: the bytes a writer escapes. The
// members are the first count bytes of members (NUL among them if
// counted); withControlsAndHigh adds every byte below 0x20 and from 0x80.
class CByteSet {
 public:
  constexpr CByteSet(const char* members, size_t count, bool withControlsAndHigh) {
    for (size_t i = 0; i < count; ++i) has_[static_cast<uint8_t>(members[i])] = true;
    for (int byte = 0; byte < 256 && withControlsAndHigh; ++byte) {
      if (byte < 0x20 || byte >= 0x80) has_[byte] = true;
    }
  }
  bool Has(char byte) const { return has_[static_cast<uint8_t>(byte)]; }

 private:
  bool has_[256] = {};
};

// Windows-1252 and Unicode. Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which
// Windows-1252 leaves open, stand for the C1 controls of their value, so
// every byte has a code point and back.
uint32_t Cp1252ToUnicode(uint8_t byte);
// The byte of a code point, or -1 when Windows-1252 has none.
int UnicodeToCp1252(uint32_t codePoint);
// Appends the code point's UTF-8 bytes.
void AppendUtf8(uint32_t codePoint, std::string& out);
// Decodes one UTF-8 sequence starting with `first` from the input; answers
// the code point, or -1 for a malformed sequence (whose bytes are taken as
// Windows-1252 by the caller: first's own value is answered in `fallback`).
int32_t ReadUtf8(int first, CByteInput& input);
// The code point of the UTF-8 sequence at bytes[0] and its length, or -1
// for a malformed one.
int32_t DecodeUtf8(const uint8_t* bytes, size_t available, size_t& length);
// The character at text[at]: UTF-8, or the Windows-1252 byte where the
// sequence is malformed; length receives its bytes.
uint32_t DecodeUtf8At(const std::string& text, size_t at, size_t& length);
// How many bytes from the start are ASCII (below 0x80).
size_t AsciiPrefix(const uint8_t* bytes, size_t length);
// Whether the whole input is well-formed UTF-8; the input starts over.
bool IsUtf8(CByteInput& input);

}  // namespace mdfconv
