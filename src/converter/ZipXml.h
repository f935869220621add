// The office formats' container and markup: a zip archive (libzip) whose
// XML members are parsed as a stream (libxml2's SAX parser, fed one piece
// at a time), and a new archive written member by member, a member's bytes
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

typedef struct zip zip_t;
typedef struct zip_file zip_file_t;
typedef struct _xmlParserCtxt xmlParserCtxt;

namespace mdfconv {

inline constexpr uint64_t kMaxZipMember = 256ull * 1024 * 1024;
// The bound in force (kMaxZipMember unless a test lowered it), so a test
// shows the refusal without writing a quarter gigabyte.
uint64_t MaxZipMember();
void SetMaxZipMemberForTests(uint64_t limit);
inline constexpr int kMaxXmlDepth = 256;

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

// One start tag as the parser gives it: names without their prefix apart,
// the namespace declarations as (prefix, URI) pairs and the attributes as
// (local name, prefix, URI, value, value end) tuples. Valid only during
// the call it is passed to.
struct SXmlElement {
  const char* prefix;  // "" without one
  const char* local;
  int namespaceCount;
  const unsigned char* const* namespaces;
  int attributeCount;
  const unsigned char* const* attributes;

  // Most elements differ from the one asked for in their first letter.
  bool Is(const char* elementPrefix, const char* elementLocal) const {
    return local[0] == elementLocal[0] && prefix[0] == elementPrefix[0] && std::strcmp(local, elementLocal) == 0 &&
           std::strcmp(prefix, elementPrefix) == 0;
  }
  // The attribute's value (entities decoded), empty when it is absent.
  std::string Attribute(const char* attributePrefix, const char* attributeLocal) const;
};

class IXmlEvents {
 public:
  virtual ~IXmlEvents() = default;
  virtual void Start(const SXmlElement& element) = 0;
  virtual void End(const char* prefix, const char* local) = 0;
  // Character data, UTF-8, in as many pieces as the parser likes (CDATA
  // sections come as character data).
  virtual void Characters(const char* utf8, size_t length) = 0;
  // A comment or processing instruction, as markup.
  virtual void Other(const std::string&) {}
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
  friend struct SXmlCallbacks;

  zip_file_t* file_ = nullptr;
  xmlParserCtxt* parser_ = nullptr;
  IXmlEvents& events_;
  uint64_t consumed_ = 0;
  int depth_ = 0;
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

// Appends UTF-8 text as Windows-1252 ('?' for what it lacks; a malformed
// byte as itself).
void Utf8ToCp1252(const char* utf8, size_t length, std::string& out);
inline void Utf8ToCp1252(const std::string& utf8, std::string& out) { Utf8ToCp1252(utf8.data(), utf8.size(), out); }
// Appends Windows-1252 bytes as UTF-8 with XML's escapes; control
// characters XML cannot hold are dropped.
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
