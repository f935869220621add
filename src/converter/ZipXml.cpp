#include "converter/ZipXml.h"

#include <string>

#include <libxml/xmlreader.h>
#include <zip.h>

namespace mdfconv {

namespace {
uint64_t gMaxZipMember = kMaxZipMember;
}  // namespace

uint64_t MaxZipMember() { return gMaxZipMember; }
void SetMaxZipMemberForTests(uint64_t limit) { gMaxZipMember = limit; }

CZipReader::CZipReader(const char* path) {
  int error = 0;
  zip_ = zip_open(path, ZIP_RDONLY, &error);
}

CZipReader::~CZipReader() {
  if (zip_ != nullptr) zip_discard(zip_);
}

bool CZipReader::Has(const char* member) const {
  return zip_ != nullptr && zip_name_locate(zip_, member, 0) >= 0;
}

CXmlMember::CXmlMember(CZipReader& archive, const char* member) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (!archive.IsOpen() || zip_stat(archive.Get(), member, 0, &stat) != 0) {
    result_ = kMalformed;
    return;
  }
  if ((stat.valid & ZIP_STAT_SIZE) != 0 && stat.size > MaxZipMember()) {
    result_ = kPastLimit;
    return;
  }
  file_ = zip_fopen(archive.Get(), member, 0);
  if (file_ == nullptr) {
    result_ = kMalformed;
    return;
  }
  // No network, no entity expansion, no DTD loading: the document's own
  // markup only.
  reader_ = xmlReaderForIO(&CXmlMember::Read, &CXmlMember::Close, this, nullptr, nullptr,
                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (reader_ == nullptr) result_ = kMalformed;
}

CXmlMember::~CXmlMember() {
  if (reader_ != nullptr) xmlFreeTextReader(reader_);
  if (file_ != nullptr) zip_fclose(file_);
}

int CXmlMember::Read(void* context, char* buffer, int length) {
  auto* self = static_cast<CXmlMember*>(context);
  if (self->file_ == nullptr || length <= 0) return 0;
  const zip_int64_t got = zip_fread(self->file_, buffer, static_cast<zip_uint64_t>(length));
  if (got < 0) {
    self->result_ = kMalformed;
    return -1;
  }
  self->consumed_ += static_cast<uint64_t>(got);
  if (self->consumed_ > MaxZipMember()) {
    self->result_ = kPastLimit;
    return -1;
  }
  return static_cast<int>(got);
}

int CXmlMember::Close(void*) { return 0; }

bool CXmlMember::Next() {
  if (reader_ == nullptr || result_ != kOk) return false;
  const int read = xmlTextReaderRead(reader_);
  if (read != 1) {
    if (read < 0 && result_ == kOk) result_ = kMalformed;
    return false;
  }
  if (xmlTextReaderDepth(reader_) > kMaxXmlDepth) {
    result_ = kPastLimit;
    return false;
  }
  type_ = xmlTextReaderNodeType(reader_);
  empty_ = type_ == 1 && xmlTextReaderIsEmptyElement(reader_) == 1;
  return true;
}

std::string CXmlMember::Name() const {
  const xmlChar* name = reader_ != nullptr ? xmlTextReaderConstName(reader_) : nullptr;
  return name != nullptr ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

std::string CXmlMember::Attribute(const char* qualifiedName) const {
  if (reader_ == nullptr) return std::string();
  xmlChar* value = xmlTextReaderGetAttribute(reader_, reinterpret_cast<const xmlChar*>(qualifiedName));
  if (value == nullptr) return std::string();
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

std::string CXmlMember::Value() const {
  const xmlChar* value = reader_ != nullptr ? xmlTextReaderConstValue(reader_) : nullptr;
  return value != nullptr ? std::string(reinterpret_cast<const char*>(value)) : std::string();
}

int CXmlMember::Result() const { return result_; }

void Utf8ToCp1252(const std::string& utf8, std::string& out) {
  CByteInput input(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size());
  for (int c = input.Get(); c >= 0; c = input.Get()) {
    const int32_t code = ReadUtf8(c, input);
    const int byte = code >= 0 ? UnicodeToCp1252(static_cast<uint32_t>(code)) : c;
    out += static_cast<char>(byte >= 0 ? byte : '?');
  }
}

void Cp1252ToXml(const char* bytes, size_t length, std::string& out) {
  for (size_t i = 0; i < length; ++i) {
    const uint8_t byte = static_cast<uint8_t>(bytes[i]);
    switch (byte) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        // XML 1.0 has no place for most control characters.
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') break;
        AppendUtf8(Cp1252ToUnicode(byte), out);
    }
  }
}

bool WriteZip(const char* path, const std::vector<SZipMember>& members) {
  int error = 0;
  zip_t* archive = zip_open(path, ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) return false;
  for (const SZipMember& member : members) {
    zip_source_t* source = zip_source_buffer(archive, member.bytes.data(), member.bytes.size(), 0);
    if (source == nullptr) {
      zip_discard(archive);
      return false;
    }
    const zip_int64_t index = zip_file_add(archive, member.name.c_str(), source, ZIP_FL_OVERWRITE);
    if (index < 0) {
      zip_source_free(source);
      zip_discard(archive);
      return false;
    }
    if (member.stored) (void)zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  return zip_close(archive) == 0;
}

int ReadMember(CZipReader& archive, const char* member, std::string& bytes) {
  bytes.clear();
  if (!archive.IsOpen()) return kMalformed;
  zip_file_t* file = zip_fopen(archive.Get(), member, 0);
  if (file == nullptr) return kMalformed;
  char buffer[16384];
  int result = kOk;
  for (;;) {
    const zip_int64_t got = zip_fread(file, buffer, sizeof buffer);
    if (got < 0) {
      result = kMalformed;
      break;
    }
    if (got == 0) break;
    // Counted as inflated, whatever size the entry claims.
    if (bytes.size() + static_cast<uint64_t>(got) > MaxZipMember()) {
      result = kPastLimit;
      break;
    }
    bytes.append(buffer, static_cast<size_t>(got));
  }
  zip_fclose(file);
  if (result != kOk) bytes.clear();
  return result;
}

bool RewriteZip(CZipReader& source, const char* path, const char* member, const std::string& bytes) {
  if (!source.IsOpen()) return false;
  const zip_int64_t count = zip_get_num_entries(source.Get(), 0);
  if (count < 0) return false;
  int error = 0;
  zip_t* archive = zip_open(path, ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) return false;
  bool replaced = false;
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto at = static_cast<zip_uint64_t>(i);
    const char* const name = zip_get_name(source.Get(), at, 0);
    if (name == nullptr) {
      zip_discard(archive);
      return false;
    }
    const bool isMember = std::string(name) == member;
    zip_source_t* data = isMember ? zip_source_buffer(archive, bytes.data(), bytes.size(), 0)
                                  : zip_source_zip(archive, source.Get(), at, 0, 0, -1);
    if (data == nullptr) {
      zip_discard(archive);
      return false;
    }
    const zip_int64_t index = zip_file_add(archive, name, data, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(data);
      zip_discard(archive);
      return false;
    }
    replaced = replaced || isMember;
    if (std::string(name) == "mimetype") {
      (void)zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
  }
  if (!replaced) {
    zip_discard(archive);
    return false;
  }
  return zip_close(archive) == 0;
}

}  // namespace mdfconv
