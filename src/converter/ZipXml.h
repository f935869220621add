// The office formats' container and markup: a zip archive (libzip) whose
// XML members are read as a stream (CXmlScanner, fed one piece at a time),
// and a new archive written member by member, a member's bytes
// either copied, given whole, or pulled from a producer while the archive
// is written. Every member read is checked against the member bound as it
// comes in, so an entry that claims a small size and inflates beyond it is
// still refused. Nothing here holds a whole member in memory but
// ReadMember and the bytes a caller gives AddBytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "converter/ByteInput.h"
#include "converter/DocumentEvents.h"
#include "converter/XmlScanner.h"

typedef struct zip zip_t;
typedef struct zip_file zip_file_t;

namespace mdfconv {

inline constexpr uint64_t kMaxZipMember = 256ull * 1024 * 1024;
// The bound in force (kMaxZipMember unless a test lowered it), so a test
// shows the refusal without writing a quarter gigabyte.
uint64_t MaxZipMember();
void SetMaxZipMemberForTests(uint64_t limit);

class CZipReader {
 public:
  explicit CZipReader(const char* path);
  ~CZipReader();
  CZipReader(const CZipReader&) = delete;
  CZipReader& operator=(const CZipReader&) = delete;

  bool IsOpen() const { return zip_ != nullptr; }
  bool Has(const char* member) const;
  zip_t* Get() const { return zip_; }
  // The number of members, -1 without an archive; a member's name by its
  // index, null when there is none.
  int64_t Count() const;
  const char* NameAt(uint64_t index) const;
  // The member's CRC-32 and size as the archive's directory gives them;
  // false when there is no such member.
  bool Fingerprint(const char* member, uint32_t& crc, uint64_t& size) const;
  // Whether member `index` reads whole: every byte inflates and the CRC-32
  // agrees. A copy carries its bytes without reading them, so a damaged
  // member is found here or not at all.
  bool IsWhole(uint64_t index) const;

 private:
  zip_t* zip_ = nullptr;
};

// One XML member of an archive parsed piece by piece into events. A
// document type declaration is refused (office documents have none, and it
// would bring entity definitions), nesting deeper than kMaxXmlDepth is
// refused, and so is a member past the member bound.
class CXmlStream {
 public:
  CXmlStream(CZipReader& archive, const char* member, IXmlEvents& events);
  ~CXmlStream();
  CXmlStream(const CXmlStream&) = delete;
  CXmlStream& operator=(const CXmlStream&) = delete;

  // Parses the next piece; false at the end or after a failure.
  bool Step();
  // Parses to the end; the result.
  int Run();
  // kOk, kMalformed (bad XML, no such member), kPastLimit, or what Fail set.
  int Result() const { return result_; }
  // A handler's refusal: the parse stops with this result.
  void Fail(int result);
  bool AtEnd() const { return done_; }

 private:
  zip_file_t* file_ = nullptr;
  CXmlScanner scanner_;
  uint64_t consumed_ = 0;
  int result_ = kOk;
  bool done_ = false;
};

// Markup written back: start tags (closed as empty elements when their end
// follows at once), end tags and character data with XML's escapes.
class CXmlOutput {
 public:
  explicit CXmlOutput(std::string& out) : out_(out) {}
  void Start(const SXmlElement& element);
  void End(const char* prefix, const char* local);
  void Characters(const char* utf8, size_t length);
  // Markup as it is; closes an open start tag first.
  void Raw(const char* markup, size_t length) {
    CloseTag();
    out_.append(markup, length);
  }
  void Raw(const std::string& markup) { Raw(markup.data(), markup.size()); }
  std::string& Text() {
    CloseTag();
    return out_;
  }
  void Clear() {
    out_.clear();
    open_ = false;
  }

 private:
  void CloseTag() {
    if (!open_) return;
    out_ += '>';
    open_ = false;
  }

  std::string& out_;
  bool open_ = false;
};

// A character Windows-1252 lacks, in the text of a document (every letter
// of the text formats, every character of the office formats): the
// byte 0x81, the code point in base 4 with the four other bytes
// Windows-1252 leaves undefined as digits, most significant first, and
// 0x81 again. No character of the text gives these bytes (the C1 controls
// that would are coded the same way), so a code is never mistaken for
// text; to the translation it is a word it does not know, which it keeps.
inline constexpr char kCodeMark = '\x81';
inline constexpr char kCodeDigits[4] = {'\x8D', '\x8F', '\x90', '\x9D'};
inline bool IsCodeByte(char byte) {
  return byte == kCodeMark || byte == kCodeDigits[0] || byte == kCodeDigits[1] || byte == kCodeDigits[2] ||
         byte == kCodeDigits[3];
}
void AppendCharacterCode(uint32_t code, std::string& out);
// The code at the start of the bytes: its length, with the code point in
// `code`; 0 when no whole code starts there.
size_t ReadCharacterCode(const char* bytes, size_t length, uint32_t& code);

// Appends UTF-8 text as Windows-1252, coding what it lacks (above); a
// malformed byte as itself. A space of another kind than the blank
// (IsUnicodeSpace) is coded between two blanks, so that it parts the words
// around it; Cp1252ToXml puts it back in their place.
void Utf8ToCp1252(const char* utf8, size_t length, std::string& out);
inline void Utf8ToCp1252(const std::string& utf8, std::string& out) { Utf8ToCp1252(utf8.data(), utf8.size(), out); }
// Appends Windows-1252 bytes as UTF-8 with XML's escapes, each character
// code as its character; control characters XML cannot hold are dropped.
void Cp1252ToXml(const char* bytes, size_t length, std::string& out);

// Gives a member's bytes while the archive is written: up to `capacity`
// bytes into the buffer, 0 at the end, -1 on a failure.
class IByteProducer {
 public:
  virtual ~IByteProducer() = default;
  virtual int64_t Produce(char* buffer, size_t capacity) = 0;
};

// A new archive at the path, written when it is closed; until then
// nothing is at the path. Copies and producers are read during Close.
class CZipWriter {
 public:
  explicit CZipWriter(const char* path);
  ~CZipWriter();
  CZipWriter(const CZipWriter&) = delete;
  CZipWriter& operator=(const CZipWriter&) = delete;

  bool IsOpen() const { return zip_ != nullptr; }
  // REQUIRES: bytes outlive Close.
  bool AddBytes(const char* name, const std::string& bytes, bool stored);
  // Member `index` of the source, its bytes unchanged.
  bool AddCopy(CZipReader& source, uint64_t index, const char* name, bool stored);
  // REQUIRES: the producer outlives Close.
  bool AddStream(const char* name, IByteProducer& producer);
  // Writes the archive; false (and nothing at the path) when it failed.
  bool Close();
  // The result of what a producer threw while the archive was written (a
  // failed allocation); kOk when none threw.
  int ThrownResult() const;

 private:
  bool Added(int64_t index, bool stored);
  void Discard();

  zip_t* zip_ = nullptr;
  std::vector<void*> states_;
};

// Writes members to a new archive at the path, compressed but the ones
// named stored; false when the archive cannot be written.
struct SZipMember {
  std::string name;
  std::string bytes;
  bool stored = false;
};
bool WriteZip(const char* path, const std::vector<SZipMember>& members);

// The whole of one member, checked against the member bound as it comes in;
// kOk, kMalformed (no such member, unreadable), kPastLimit.
int ReadMember(CZipReader& archive, const char* member, std::string& bytes);

}  // namespace mdfconv
