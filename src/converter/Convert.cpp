#include "converter/Convert.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "converter/Formats.h"
#include "converter/MdfFormat.h"

namespace mdfconv {

namespace {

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
  char start[64] = {};
  size_t length = 0;
  for (int c = input.Get(); c >= 0 && length < sizeof start - 1; c = input.Get()) {
    start[length++] = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  (void)input.Rewind();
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
  }
  void BeginParagraph(int32_t) override { body = true; }
  void Format(const SCharFormat&) override {}
  void Text(const char*, size_t) override { body = true; }
  void LineBreak(const std::string&) override { body = true; }
  void SectionBreak() override { body = true; }
  void Markup(const char*, size_t) override { body = true; }
  int End() override { return kOk; }

  int32_t origin = kFormatUnknown;
  bool body = false;
};

EFormat OriginOf(CByteInput& input) {
  COriginProperty header;
  CMdfEventReader reader(input, header);
  while (!header.body && reader.Step()) {
  }
  (void)input.Rewind();
  return header.origin > kFormatUnknown && header.origin <= kFormatDocx ? static_cast<EFormat>(header.origin)
                                                                       : kFormatUnknown;
}

// An output whose name's ending says no format gets the format the
// document came from.
int Export(CByteInput& input, const std::string& outputPath) {
  EFormat format = FormatOfExtension(outputPath);
  if (format == kFormatUnknown) format = OriginOf(input);
  if (format == kFormatUnknown) return kUnknownFormat;
  // The office formats write their archive through the zip library.
  if (format == kFormatOdt) return WriteOdt(input, outputPath.c_str());
  if (format == kFormatDocx) return WriteDocx(input, outputPath.c_str());
  CByteOutput output(outputPath.c_str());
  if (!output.IsOpen()) return kOutputUnwritable;
  std::unique_ptr<IDocumentEvents> writer;
  switch (format) {
    case kFormatText:
      writer = MakePlainTextWriter(output);
      break;
    case kFormatHtml:
      writer = MakeHtmlWriter(output);
      break;
    default:
      writer = MakeRtfWriter(output);
      break;
  }
  return ReadMdf(input, *writer);
}

int Import(CByteInput& input, const std::string& inputPath, const std::string& outputPath) {
  EFormat format = FormatOfExtension(inputPath);
  if (format == kFormatUnknown) format = FormatOfContent(input, inputPath);
  if (format == kFormatUnknown) return kUnknownFormat;
  CByteOutput output(outputPath.c_str());
  if (!output.IsOpen()) return kOutputUnwritable;
  CMdfWriter writer(output);
  writer.DeclareProperty(kPropertyOrigin, format);
  const std::string name = FileNameOf(inputPath);
  switch (format) {
    case kFormatHtml:
      return ReadHtml(input, name, writer);
    case kFormatRtf:
      return ReadRtf(input, name, writer);
    case kFormatOdt:
      return ReadOdt(inputPath.c_str(), name, writer);
    case kFormatDocx:
      return ReadDocx(inputPath.c_str(), name, writer);
    default:
      return ReadPlainText(input, name, writer);
  }
}

bool PathsAccepted(const char* inputPath, const char* outputPath) {
  return inputPath != nullptr && outputPath != nullptr && *inputPath != '\0' && *outputPath != '\0' &&
         std::strcmp(inputPath, outputPath) != 0;
}

}  // namespace

int Convert(const char* inputPath, const char* outputPath) {
  if (!PathsAccepted(inputPath, outputPath)) return kPathRefused;
  int result = kOk;
  {
    CByteInput input(inputPath);
    if (!input.IsOpen()) return kInputUnreadable;
    result = LooksLikeMdf(input) ? Export(input, outputPath) : Import(input, inputPath, outputPath);
  }
  return result == kOk ? kOk : DiscardOutput(inputPath, outputPath, result);
}

int DiscardOutput(const char* inputPath, const char* outputPath, int result) {
  if (PathsAccepted(inputPath, outputPath)) (void)std::remove(outputPath);
  return result;
}

}  // namespace mdfconv
