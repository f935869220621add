/*
 * Reads zip members whole or as XML events, writes events back as markup, converts text between
 * UTF-8 and Windows-1252, and builds new archives through libzip. On the way in, a CXmlStream
 * inflates a member piece by piece and feeds its scanner, which calls the handlers. On the way
 * out, a CZipWriter only collects sources; their bytes are read when Close runs, so buffers,
 * producers and archives copied from must live until then. Characters that Windows-1252 lacks
 * travel through its text as marked codes, written by Utf8ToCp1252 and turned back by Cp1252ToXml.
 */
#include "converter/ZipXml.h"

#include "converter/Formats.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <string>

#include <zip.h>

namespace mdfconv {

namespace {
// Shared by the whole process and asked for again at each piece read, so a changed limit also
// applies to members already being read.
uint64_t gMaxZipMember = kMaxZipMember;

// Deflate's fastest level for the members written here: the text member
// is most of a document's bytes and the conversion waits for it, while the
// size it gains over the default level is small for markup.
constexpr int kStreamCompression = 1;
}  // namespace

uint64_t MaxZipMember() { return gMaxZipMember; }
void SetMaxZipMemberForTests(uint64_t limit) { gMaxZipMember = limit; }

// ---- Reading archives --------------------------------------------------------

CZipReader::CZipReader(const char* path) {
  int error = 0;
  // The error code is dropped: a failed open leaves zip_ null, which the methods below test before
  // they use it.
  zip_ = zip_open(path, ZIP_RDONLY, &error);
}

CZipReader::~CZipReader() {
  if (zip_ != nullptr) zip_discard(zip_);
}

bool CZipReader::Has(const char* member) const {
  return zip_ != nullptr && zip_name_locate(zip_, member, 0) >= 0;
}

// An archive that did not open answers -1, which keeps it apart from an empty one with 0 entries.
int64_t CZipReader::Count() const { return zip_ != nullptr ? zip_get_num_entries(zip_, 0) : -1; }

const char* CZipReader::NameAt(uint64_t index) const {
  return zip_ != nullptr ? zip_get_name(zip_, index, 0) : nullptr;
}

// Taken from the archive's directory without inflating the member. On false, crc and size keep
// what they held.
bool CZipReader::Fingerprint(const char* member, uint32_t& crc, uint64_t& size) const {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_ == nullptr || zip_stat(zip_, member, 0, &stat) != 0) return false;
  // libzip marks which fields it could fill in; a field without its bit holds no real value.
  if ((stat.valid & ZIP_STAT_CRC) == 0 || (stat.valid & ZIP_STAT_SIZE) == 0) return false;
  crc = stat.crc;
  size = stat.size;
  return true;
}

// Inflates the member to its end and throws the bytes away. libzip compares the checksum when it
// reaches the end and reports a mismatch as a read error, so a last result of 0 means that the
// data inflated and matched, and a negative one that it did not.
bool CZipReader::IsWhole(uint64_t index) const {
  if (zip_ == nullptr) return false;
  zip_file_t* file = zip_fopen_index(zip_, index, 0);
  if (file == nullptr) return false;
  char buffer[64 * 1024];
  zip_int64_t got = 0;
  do {
    got = zip_fread(file, buffer, sizeof buffer);
  } while (got > 0);
  zip_fclose(file);
  return got == 0;
}

// Either the whole member or nothing: bytes is cleared first and again on failure, so a caller
// never gets a part. A member of exactly the limit still passes; one byte more is kPastLimit.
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

// ---- Parsing XML members -----------------------------------------------------

CXmlStream::CXmlStream(CZipReader& archive, const char* member, IXmlEvents& events) : scanner_(events) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (!archive.IsOpen() || zip_stat(archive.Get(), member, 0, &stat) != 0) {
    result_ = kMalformed;
    return;
  }
  // A claimed size above the limit is refused before anything is inflated. The claim may be
  // missing or too small, so Step counts the real bytes as well.
  if ((stat.valid & ZIP_STAT_SIZE) != 0 && stat.size > MaxZipMember()) {
    result_ = kPastLimit;
    return;
  }
  file_ = zip_fopen(archive.Get(), member, 0);
  if (file_ == nullptr) result_ = kMalformed;
}

CXmlStream::~CXmlStream() {
  if (file_ != nullptr) zip_fclose(file_);
}

// The first failure stays. The scanner is told too, so that it reads nothing more even when a
// handler fails the stream in the middle of a piece.
void CXmlStream::Fail(int result) {
  if (result_ == kOk) result_ = result;
  scanner_.Fail(result);
}

// Reads and parses one piece. False means either that the end was reached or that something
// failed; only the result tells which.
bool CXmlStream::Step() {
  if (done_ || result_ != kOk || file_ == nullptr) return false;
  char buffer[32 * 1024];
  const zip_int64_t got = zip_fread(file_, buffer, sizeof buffer);
  if (got < 0) {
    Fail(kMalformed);
    return false;
  }
  consumed_ += static_cast<uint64_t>(got);
  // Checked before the piece is fed, so handlers see none of a piece that crosses the limit. With
  // a limit of 100000 and full reads of 32768, three pieces (98304 bytes) pass, and a fourth of
  // 1697 makes 100001 and is refused whole.
  if (consumed_ > MaxZipMember()) {
    Fail(kPastLimit);
    return false;
  }
  // The handlers run inside the scanner, and this may run inside libzip's
  // callbacks: what they throw (a failed allocation) becomes the result.
  try {
    if (got == 0) {
      // Set before Finish, so that the stream counts as ended even if a handler throws there.
      done_ = true;
      (void)scanner_.Finish();
    } else {
      (void)scanner_.Feed(buffer, static_cast<size_t>(got));
    }
  } catch (...) {
    Fail(CaughtResult());
  }
  // The scanner keeps its own result, for malformed input or a handler's refusal; it is copied
  // here so that Run and the next Step see it.
  if (scanner_.Result() != kOk) Fail(scanner_.Result());
  return !done_ && result_ == kOk;
}

int CXmlStream::Run() {
  while (Step()) {
  }
  return result_;
}

// ---- Writing XML -------------------------------------------------------------

namespace {

void AppendName(const char* prefix, const char* local, std::string& out) {
  if (*prefix != '\0') {
    out += prefix;
    out += ':';
  }
  out += local;
}

// Unescaped bytes are copied in runs: start is the first byte not yet written, and moves past each
// escaped one. Tab, line feed and carriage return become references because a parser would
// otherwise normalise them to blanks in an attribute.
void AppendAttributeValue(const char* value, size_t length, std::string& out) {
  size_t start = 0;
  for (size_t i = 0; i < length; ++i) {
    const char* escape = nullptr;
    switch (value[i]) {
      case '&': escape = "&amp;"; break;
      case '<': escape = "&lt;"; break;
      case '"': escape = "&quot;"; break;
      case '\t': escape = "&#9;"; break;
      case '\n': escape = "&#10;"; break;
      case '\r': escape = "&#13;"; break;
      default: continue;
    }
    out.append(value + start, i - start);
    out += escape;
    start = i + 1;
  }
  out.append(value + start, length - start);
}

}  // namespace

void CXmlOutput::Start(const SXmlElement& element) {
  CloseTag();
  out_ += '<';
  AppendName(element.prefix, element.local, out_);
  // The namespace declarations first, then the attributes.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < element.attributeCount; ++i) {
      const SXmlAttribute& attribute = element.attributes[i];
      // Pass 0 takes the declarations and pass 1 the rest, each in the order given.
      if (attribute.isNamespace != (pass == 0)) continue;
      out_ += ' ';
      AppendName(attribute.prefix, attribute.local, out_);
      out_ += "=\"";
      AppendAttributeValue(attribute.value, attribute.length, out_);
      out_ += '"';
    }
  }
  // The tag is left without its '>', so that End can still make it an empty element if nothing
  // comes between.
  open_ = true;
}

// With the start tag still open the element had no content, and "/>" closes it. The flag must be
// cleared here, or the parent's end would also be written as "/>".
void CXmlOutput::End(const char* prefix, const char* local) {
  if (open_) {
    out_ += "/>";
    open_ = false;
    return;
  }
  out_ += "</";
  AppendName(prefix, local, out_);
  out_ += '>';
}

// Each byte is escaped on its own, so text may arrive split at any place. Escaping '>' keeps "]]>"
// out of the text, where XML forbids it, and a bare carriage return would be read back as a line
// feed.
void CXmlOutput::Characters(const char* utf8, size_t length) {
  CloseTag();
  size_t start = 0;
  for (size_t i = 0; i < length; ++i) {
    const char* escape = nullptr;
    switch (utf8[i]) {
      case '&': escape = "&amp;"; break;
      case '<': escape = "&lt;"; break;
      case '>': escape = "&gt;"; break;
      case '\r': escape = "&#13;"; break;
      default: continue;
    }
    out_.append(utf8 + start, i - start);
    out_ += escape;
    start = i + 1;
  }
  out_.append(utf8 + start, length - start);
}

// Appends to out. A character with a Windows-1252 byte becomes that byte; others, and those whose
// byte is itself used by the codes, are written as a code, so that text is not mistaken for one
// when read back.
void Utf8ToCp1252(const char* utf8, size_t length, std::string& out) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(utf8);
  size_t i = 0;
  while (i < length) {
    // ASCII goes out in runs.
    size_t run = i;
    while (run < length && bytes[run] < 0x80) ++run;
    out.append(utf8 + i, run - i);
    i = run;
    if (i >= length) break;
    size_t used = 1;
    const int32_t code = DecodeUtf8(bytes + i, length - i, used);
    // A byte that does not decode is passed through unchanged, and decoding starts again at the
    // next one.
    if (code < 0) {
      out += static_cast<char>(bytes[i]);
      ++i;
      continue;
    }
    const int byte = UnicodeToCp1252(static_cast<uint32_t>(code));
    if (IsUnicodeSpace(static_cast<uint32_t>(code))) {
      // A blank to the words on either side, the space itself between.
      out += ' ';
      AppendCharacterCode(static_cast<uint32_t>(code), out);
      out += ' ';
    } else if (byte >= 0 && !IsCodeByte(static_cast<char>(byte))) {
      out += static_cast<char>(byte);
    } else {
      AppendCharacterCode(static_cast<uint32_t>(code), out);
    }
    i += used;
  }
}

// Writes the code in base 4 between two marks. The digits come out lowest first and are then
// reversed: 0x2003 (8195) gives 3, 0, 0, 0, 0, 0, 2 and is written as 2000003, nine bytes with its
// marks. Sixteen digits hold any 32-bit value, and zero still gets one digit.
void AppendCharacterCode(uint32_t code, std::string& out) {
  char digits[16];
  size_t count = 0;
  do {
    digits[count++] = kCodeDigits[code % 4];
    code /= 4;
  } while (code != 0 && count < sizeof digits);
  out += kCodeMark;
  while (count > 0) out += digits[--count];
  out += kCodeMark;
}

// Answers how many bytes the code takes, marks included, or 0 when none starts here; code may have
// been changed even then. Up to 11 digits are accepted, as many as 0x10FFFF needs, since ten reach
// only 1048575.
size_t ReadCharacterCode(const char* bytes, size_t length, uint32_t& code) {
  if (length < 3 || bytes[0] != kCodeMark) return 0;
  code = 0;
  for (size_t i = 1; i < length && i <= 12; ++i) {
    // Two marks with no digit between them are no code.
    if (bytes[i] == kCodeMark) return i > 1 && code <= 0x10FFFF ? i + 1 : 0;
    int digit = -1;
    for (int d = 0; d < 4; ++d) {
      if (bytes[i] == kCodeDigits[d]) digit = d;
    }
    if (digit < 0) return 0;
    code = code * 4 + static_cast<uint32_t>(digit);
  }
  return 0;
}

namespace {

// The bytes Cp1252ToXml passes as they are.
struct SPlainXmlBytes {
  bool plain[256] = {};
  constexpr SPlainXmlBytes() {
    // Bytes from 0x80 up stay false, since they need converting to UTF-8 or may begin a code. The
    // quote is left out too, so the output also fits inside a quoted attribute value.
    for (int byte = 0x20; byte < 0x80; ++byte) plain[byte] = byte != '&' && byte != '<' && byte != '>' && byte != '"';
  }
};
constexpr SPlainXmlBytes kPlainXmlBytes;

}  // namespace

void Cp1252ToXml(const char* bytes, size_t length, std::string& out) {
  size_t start = 0;
  for (size_t i = 0; i < length; ++i) {
    const uint8_t byte = static_cast<uint8_t>(bytes[i]);
    if (kPlainXmlBytes.plain[byte]) continue;
    // The run is flushed before the byte is handled, which also puts a blank standing before a
    // coded space into out, where it can be taken back.
    out.append(bytes + start, i - start);
    start = i + 1;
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
      default: {
        // XML 1.0 has no place for most control characters.
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') break;
        uint32_t code = 0;
        if (const size_t coded = ReadCharacterCode(bytes + i, length - i, code); coded != 0) {
          // A space of another kind takes the place of the blanks the
          // reader put around it.
          const bool space = IsUnicodeSpace(code);
          if (space && !out.empty() && out.back() == ' ') out.pop_back();
          AppendUtf8(code, out);
          // One less than the code's length, because the loop adds the last step itself.
          i += coded - 1;
          // Only one blank is taken on each side, the one Utf8ToCp1252 added. Two coded spaces in
          // a row have two blanks between them: the first code takes one, the second the other,
          // and no blank is left over.
          if (space && i + 1 < length && bytes[i + 1] == ' ') ++i;
          start = i + 1;
          break;
        }
        AppendUtf8(Cp1252ToUnicode(byte), out);
      }
    }
  }
  out.append(bytes + start, length - start);
}

// ---- Writing archives --------------------------------------------------------

namespace {

struct SProducerSource {
  IByteProducer* producer;
  zip_error_t error;
  int thrown;  // the result of what the producer threw; kOk when nothing
};

// Lets libzip pull a member's bytes from a producer. Open, close and free have nothing to do,
// because the CZipWriter owns the state.
zip_int64_t ProducerCallback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto* source = static_cast<SProducerSource*>(state);
  switch (command) {
    case ZIP_SOURCE_OPEN:
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
      return 0;
    case ZIP_SOURCE_READ: {
      // libzip calls this while the archive is closed: what the producer
      // throws (a failed allocation) must not unwind through its frames.
      int64_t produced = -1;
      try {
        produced = source->producer->Produce(static_cast<char*>(data), static_cast<size_t>(length));
      } catch (...) {
        if (source->thrown == kOk) source->thrown = CaughtResult();
      }
      // Covers both a producer that answered a negative count and one that threw; libzip then
      // fails the close.
      if (produced < 0) zip_error_set(&source->error, ZIP_ER_READ, 0);
      return produced;
    }
    case ZIP_SOURCE_STAT: {
      if (length < sizeof(zip_stat_t)) return -1;
      // No field is marked valid, so libzip learns that the size is not known beforehand.
      zip_stat_init(static_cast<zip_stat_t*>(data));
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&source->error, data, length);
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                            ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
      zip_error_set(&source->error, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

}  // namespace

CZipWriter::CZipWriter(const char* path) {
  int error = 0;
  zip_ = zip_open(path, ZIP_CREATE | ZIP_TRUNCATE, &error);
}

CZipWriter::~CZipWriter() {
  // The archive goes first, because its sources still point to the states deleted below.
  Discard();
  for (void* state : states_) {
    auto* source = static_cast<SProducerSource*>(state);
    zip_error_fini(&source->error);
    delete source;
  }
}

void CZipWriter::Discard() {
  if (zip_ != nullptr) zip_discard(zip_);
  zip_ = nullptr;
}

bool CZipWriter::Added(int64_t index, bool stored) {
  if (index < 0) return false;
  if (stored) (void)zip_set_file_compression(zip_, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  return true;
}

// The bytes are not copied: the string must stay unchanged until Close. A member already added
// under this name is replaced.
bool CZipWriter::AddBytes(const char* name, const std::string& bytes, bool stored) {
  if (zip_ == nullptr) return false;
  zip_source_t* source = zip_source_buffer(zip_, bytes.data(), bytes.size(), 0);
  if (source == nullptr) return false;
  const zip_int64_t index = zip_file_add(zip_, name, source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
  // libzip takes over the source only when the add succeeds; after a failure it is still ours to
  // free.
  if (index < 0) zip_source_free(source);
  return Added(index, stored);
}

// The archive copied from must stay open until this one is closed, since its bytes are read only
// then.
bool CZipWriter::AddCopy(CZipReader& from, uint64_t index, const char* name, bool stored) {
  if (zip_ == nullptr || !from.IsOpen()) return false;
  // A member stored or deflated, and not encrypted, goes over as its
  // compressed bytes: inflating and deflating a document's images again
  // would cost more than the text itself.
  zip_stat_t stat;
  zip_stat_init(&stat);
  const bool statted = zip_stat_index(from.Get(), index, 0, &stat) == 0;
  const bool raw = statted && (stat.valid & ZIP_STAT_COMP_METHOD) != 0 &&
                   (stat.comp_method == ZIP_CM_STORE || stat.comp_method == ZIP_CM_DEFLATE) &&
                   ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) == 0 || stat.encryption_method == ZIP_EM_NONE);
  zip_source_t* source = zip_source_zip(zip_, from.Get(), index, raw ? ZIP_FL_COMPRESSED : 0, 0, -1);
  if (source == nullptr) return false;
  const zip_int64_t added = zip_file_add(zip_, name, source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
  if (added < 0) {
    zip_source_free(source);
    return false;
  }
  // The source's method is set explicitly, or the default would apply and a stored member would be
  // deflated.
  if (!stored && raw) {
    (void)zip_set_file_compression(zip_, static_cast<zip_uint64_t>(added), stat.comp_method, 0);
  }
  return Added(added, stored);
}

// The producer is only referred to here and is first asked for bytes during Close, so it must
// outlive that call. When adding fails, the state stays in states_ until the destructor frees it.
bool CZipWriter::AddStream(const char* name, IByteProducer& producer) {
  if (zip_ == nullptr) return false;
  // Room first, so that the state is never left unowned. A failed
  // allocation throws, as the standard containers' do, and comes back from
  // the library's entry as kOutOfMemory.
  states_.reserve(states_.size() + 1);
  auto* state = new SProducerSource{&producer, {}, kOk};
  zip_error_init(&state->error);
  states_.push_back(state);
  zip_source_t* source = zip_source_function(zip_, &ProducerCallback, state);
  if (source == nullptr) return false;
  const zip_int64_t index = zip_file_add(zip_, name, source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(source);
    return false;
  }
  (void)zip_set_file_compression(zip_, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, kStreamCompression);
  return true;
}

// Gives the first exception's result in the order the streams were added. It can still be asked
// after Close, whether that succeeded or not, because the states live as long as the writer.
int CZipWriter::ThrownResult() const {
  for (void* state : states_) {
    if (const int thrown = static_cast<const SProducerSource*>(state)->thrown; thrown != kOk) return thrown;
  }
  return kOk;
}

bool CZipWriter::Close() {
  if (zip_ == nullptr) return false;
  // A successful zip_close frees the archive, so zip_ is only set to null afterwards; a failed one
  // leaves it allocated, and Discard must release it. The error belongs to the archive and has to
  // be read before that.
  if (zip_close(zip_) != 0) {
    // The system's reason, where the library's error has one.
    zip_error_t* const error = zip_get_error(zip_);
    if (zip_error_system_type(error) == ZIP_ET_SYS) errno = zip_error_code_system(error);
    NoteWriteFailure();
    Discard();
    return false;
  }
  zip_ = nullptr;
  return true;
}

bool WriteZip(const char* path, const std::vector<SZipMember>& members) {
  CZipWriter writer(path);
  if (!writer.IsOpen()) return false;
  for (const SZipMember& member : members) {
    // Returning early leaves the writer's destructor to discard the archive, so nothing is written
    // to path.
    if (!writer.AddBytes(member.name.c_str(), member.bytes, member.stored)) return false;
  }
  return writer.Close();
}

}  // namespace mdfconv
