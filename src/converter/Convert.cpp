/*
 * Turns one file into another by way of MDF: an input that LooksLikeMdf recognises goes to Export,
 * any other to Import. Both settle the format from a path's extension first, then from the origin
 * property or the content, and stream a reader's events straight into a writer. The input may be
 * read more than once, first to look at it and then to convert it, so a look rewinds before the
 * real read begins. Import and Export just return a result; a partial output is left for Convert
 * to remove.
 */
#include "converter/Convert.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "converter/Formats.h"
#include "converter/MdfFormat.h"
#include "converter/TextEncoding.h"

namespace mdfconv {

namespace {

// Answers what follows the last dot, or nothing when that dot belongs to a directory:
// "Report.HTML" gives "html", while "v1.2/readme" gives an empty string because its dot stands
// before the last separator. ASCII letters are lowered by hand, so the locale has no say.
std::string LowerExtension(const std::string& path) {
  const size_t dot = path.rfind('.');
  const size_t slash = path.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
  std::string extension = path.substr(dot + 1);
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return extension;
}

EFormat FormatOfExtension(const std::string& path) {
  const std::string extension = LowerExtension(path);
  if (extension == "txt" || extension == "text") return kFormatText;
  if (extension == "htm" || extension == "html" || extension == "xhtml") return kFormatHtml;
  if (extension == "rtf") return kFormatRtf;
  if (extension == "odt") return kFormatOdt;
  if (extension == "docx") return kFormatDocx;
  return kFormatUnknown;
}

// The format the first bytes show, for a file whose extension says nothing:
// an archive by the text member it holds.
EFormat FormatOfContent(CByteInput& input, const std::string& path) {
  // Zeroed and filled with at most 63 bytes, so the string searches below meet a terminator.
  // Letters are stored in lower case, which is why the zip signature is compared as "pk".
  char start[64] = {};
  size_t length = 0;
  for (int c = input.Get(); c >= 0 && length < sizeof start - 1; c = input.Get()) {
    start[length++] = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  (void)input.Rewind();
  // An archive with neither office text member comes back as kFormatUnknown and is refused by
  // Import; it does not fall through to plain text.
  if (std::strncmp(start, "pk\x03\x04", 4) == 0) return OfficeFormatOf(path.c_str());
  if (std::strncmp(start, "{\\rtf", 5) == 0) return kFormatRtf;
  if (std::strstr(start, "<!doctype html") != nullptr || std::strstr(start, "<html") != nullptr) {
    return kFormatHtml;
  }
  return kFormatText;
}

std::string FileNameOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The format the document was read from, as its header says.
class COriginProperty final : public IDocumentEvents {
 public:
  void DocumentName(const std::string&) override {}
  void DeclareFont(int32_t, const std::string&) override {}
  void DeclareStyle(int32_t, int32_t, const std::string&) override {}
  void DeclareProperty(char code, int32_t value) override {
    if (code == kPropertyOrigin) origin = value;
    if (code == kPropertyEncoding) encoding = value;
  }
  void BeginParagraph(int32_t) override { body = true; }
  void Format(const SCharFormat&) override {}
  void Text(const char*, size_t) override { body = true; }
  void LineBreak(const std::string&) override { body = true; }
  void SectionBreak() override { body = true; }
  void Markup(const char*, size_t) override { body = true; }
  int End() override { return kOk; }

  int32_t origin = kFormatUnknown;
  // Stays plain for a document that declares no encoding, which matches Import: it declares one
  // just when it is not plain.
  int32_t encoding = kEncodingPlain;
  // Set by the first body event. OriginOf stops stepping on it, so a long document is not read
  // through for its header.
  bool body = false;
};

// The format the document was read from and the encoding it was in.
EFormat OriginOf(CByteInput& input, ETextEncoding& encoding) {
  COriginProperty header;
  CMdfEventReader reader(input, header);
  while (!header.body && reader.Step()) {
  }
  (void)input.Rewind();
  // Both numbers come from the file, so each is checked against the range of its enum before the
  // cast; one outside it counts as plain, or as an unknown origin.
  encoding = header.encoding >= kEncodingPlain && header.encoding <= kEncodingUtf16Be
                 ? static_cast<ETextEncoding>(header.encoding)
                 : kEncodingPlain;
  return header.origin > kFormatUnknown && header.origin <= kFormatDocx ? static_cast<EFormat>(header.origin)
                                                                       : kFormatUnknown;
}

std::unique_ptr<IDocumentEvents> MakeWriter(EFormat format, CByteOutput& output) {
  switch (format) {
    case kFormatText:
      return MakePlainTextWriter(output);
    case kFormatHtml:
      return MakeHtmlWriter(output);
    // Export has dealt with the office formats and the unknown one before this, which leaves RTF.
    default:
      return MakeRtfWriter(output);
  }
}

// A text format written back in the encoding it was read in, its mark
// first.
int ExportEncoded(CByteInput& input, EFormat format, ETextEncoding encoding, CByteOutput& output) {
  if (encoding == kEncodingUtf8Mark) output.Put(kUtf8Mark);
  if (encoding != kEncodingUtf16Le && encoding != kEncodingUtf16Be) {
    std::unique_ptr<IDocumentEvents> writer = MakeWriter(format, output);
    return ReadMdf(input, *writer);
  }
  // The writer fills front, front hands its bytes to the encoder, and the encoder writes UTF-16 to
  // the output. Each refers to the one declared before it, so this order of declaration must stay.
  CUtf16Output encoder(output, encoding == kEncodingUtf16Be);
  CByteOutput front(encoder);
  std::unique_ptr<IDocumentEvents> writer = MakeWriter(format, front);
  const int result = ReadMdf(input, *writer);
  if (result != kOk) return result;
  // The writer knows front alone, so the output is closed here, once the encoder has finished.
  // Close runs even when the encoding failed.
  const bool encoded = encoder.Finish();
  return output.Close() && encoded ? kOk : kOutputUnwritable;
}

// An output whose name's ending says no format gets the format the
// document came from.
int Export(CByteInput& input, const std::string& outputPath) {
  ETextEncoding encoding = kEncodingPlain;
  const EFormat origin = OriginOf(input, encoding);
  EFormat format = FormatOfExtension(outputPath);
  if (format == kFormatUnknown) format = origin;
  if (format == kFormatUnknown) return kUnknownFormat;
  // The office formats write their archive through the zip library.
  if (format == kFormatOdt) return WriteOdt(input, outputPath.c_str());
  if (format == kFormatDocx) return WriteDocx(input, outputPath.c_str());
  CByteOutput output(outputPath.c_str());
  if (!output.IsOpen()) return kOutputUnwritable;
  // Another format than the origin's is written in its own way.
  if (format != origin || format == kFormatRtf) encoding = kEncodingPlain;
  // A UTF-16 page exported to .html is written as UTF-16 again; the same page exported to .txt is
  // written plain.
  return ExportEncoded(input, format, encoding, output);
}

int Import(CByteInput& input, const std::string& inputPath, const std::string& outputPath) {
  EFormat format = FormatOfExtension(inputPath);
  if (format == kFormatUnknown) format = FormatOfContent(input, inputPath);
  if (format == kFormatUnknown) return kUnknownFormat;
  // Opened before the encoding is examined, so a refusal further down leaves a begun file, which
  // Convert removes.
  CByteOutput output(outputPath.c_str());
  if (!output.IsOpen()) return kOutputUnwritable;
  CMdfWriter writer(output);
  writer.DeclareProperty(kPropertyOrigin, format);
  const std::string name = FileNameOf(inputPath);
  // What the text and HTML readers read: the input itself, or the UTF-8 copy of a UTF-16 input.
  // The copy belongs to transcoded, declared at this level so that it lives until the reader
  // returns.
  CByteInput* source = &input;
  std::unique_ptr<CByteInput> transcoded;
  ETextEncoding encoding = kEncodingPlain;
  if (format == kFormatText || format == kFormatHtml) {
    encoding = EncodingOfMark(input);
    if (encoding == kEncodingUtf32) return kUnknownEncoding;
    if (encoding == kEncodingUtf16Le || encoding == kEncodingUtf16Be) {
      int result = kOk;
      std::FILE* const utf8 = Utf16ToUtf8File(input, encoding == kEncodingUtf16Be, result);
      if (utf8 == nullptr) return result;
      transcoded = std::make_unique<CByteInput>(utf8);
      source = transcoded.get();
    } else if (encoding == kEncodingUtf8Mark) {
      if (!input.SetStart(3)) return kInputUnreadable;
    } else if (HoldsZeroByte(input)) {
      // UTF-16 without its mark, UTF-32, or no text at all.
      return kUnknownEncoding;
    }
    if (encoding != kEncodingPlain) writer.DeclareProperty(kPropertyEncoding, encoding);
  }
  switch (format) {
    case kFormatHtml:
      // A UTF-16 input has become UTF-8 by now, so an encoding other than plain means UTF-8 bytes
      // here.
      return ReadHtml(*source, name, writer, encoding != kEncodingPlain);
    case kFormatRtf:
      return ReadRtf(input, name, writer);
    case kFormatOdt:
      return ReadOdt(inputPath.c_str(), name, writer);
    case kFormatDocx:
      return ReadDocx(inputPath.c_str(), name, writer);
    default:
      return ReadPlainText(*source, name, writer);
  }
}

// Equal paths are refused because the output would be written over the input while that is still
// being read.
bool PathsAccepted(const char* inputPath, const char* outputPath) {
  return inputPath != nullptr && outputPath != nullptr && *inputPath != '\0' && *outputPath != '\0' &&
         std::strcmp(inputPath, outputPath) != 0;
}

}  // namespace

int Convert(const char* inputPath, const char* outputPath) {
  if (!PathsAccepted(inputPath, outputPath)) return kPathRefused;
  // Cleared first, so that WriteFailedForSpace below speaks of this run and not of an earlier one
  // in the same process.
  ClearWriteFailure();
  int result = kOk;
  {
    // The inner scope ends the input's life before DiscardOutput removes a file.
    CByteInput input(inputPath);
    if (!input.IsOpen()) return kInputUnreadable;
    result = LooksLikeMdf(input) ? Export(input, outputPath) : Import(input, inputPath, outputPath);
  }
  if (result == kOutputUnwritable && WriteFailedForSpace()) result = kOutputNoSpace;
  return result == kOk ? kOk : DiscardOutput(inputPath, outputPath, result);
}

// Checks the paths again because the library's entry calls this from its catch block with the
// caller's pointers: they may be null, and for equal paths the removal would delete the input.
int DiscardOutput(const char* inputPath, const char* outputPath, int result) {
  if (PathsAccepted(inputPath, outputPath)) (void)std::remove(outputPath);
  return result;
}

}  // namespace mdfconv
