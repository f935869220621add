// The office formats' container and markup: a zip archive (libzip) whose
// XML members are read as a stream (libxml2's reader), and written whole.
// Every member read is checked against kMaxZipMember as it comes in, so an
// entry that claims a small size and inflates beyond it is still refused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "converter/ByteInput.h"
#include "converter/DocumentEvents.h"

typedef struct zip zip_t;
typedef struct zip_file zip_file_t;
typedef struct _xmlTextReader xmlTextReader;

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

 private:
  zip_t* zip_ = nullptr;
};

// One XML member of an archive read node by node. Result() after the walk
// tells kOk, kMalformed (bad XML), kPastLimit (a member past the limit or
// nesting past kMaxXmlDepth) or kInputUnreadable.
class CXmlMember {
 public:
  CXmlMember(CZipReader& archive, const char* member);
  ~CXmlMember();
  CXmlMember(const CXmlMember&) = delete;
  CXmlMember& operator=(const CXmlMember&) = delete;

  // The next node; false at the end or on a failure.
  bool Next();
  bool IsStart() const { return type_ == 1; }
  bool IsEnd() const { return type_ == 15 || (type_ == 1 && empty_); }
  bool IsEmptyElement() const { return type_ == 1 && empty_; }
  bool IsText() const { return type_ == 3 || type_ == 14 || type_ == 4; }
  // The qualified name ("w:p", "text:span").
  std::string Name() const;
  std::string Attribute(const char* qualifiedName) const;
  // The text node's value, UTF-8.
  std::string Value() const;
  int Result() const;

 private:
  static int Read(void* context, char* buffer, int length);
  static int Close(void* context);

  zip_file_t* file_ = nullptr;
  xmlTextReader* reader_ = nullptr;
  uint64_t consumed_ = 0;
  int type_ = 0;
  bool empty_ = false;
  int result_ = kOk;
};

// Appends UTF-8 text as Windows-1252 ('?' for what it lacks).
void Utf8ToCp1252(const std::string& utf8, std::string& out);
// Appends Windows-1252 bytes as UTF-8 with XML's escapes.
void Cp1252ToXml(const char* bytes, size_t length, std::string& out);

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
// Writes a new archive at the path holding every member of the source
// archive in its order, each one's bytes unchanged, but `member`, whose
// bytes are replaced; "mimetype" stays stored uncompressed. False when the
// archive cannot be written.
bool RewriteZip(CZipReader& source, const char* path, const char* member, const std::string& bytes);

}  // namespace mdfconv
