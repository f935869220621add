// MDF on both sides of the converter. CMdfWriter receives a document's
// events and writes the MDF the engine reads: the "dx0" and "da0" header,
// the properties as "dt" elements, the fonts ("dh0"), the style
// definitions ("de0" ... "df0"), a text-free "s" group, then the body: a
// "pa" element naming a defined style per paragraph, character formats as
// flagged c elements ("ca" bold, "cb" italic, "cc" underline logicals, "cg"
// font, "ci" size and "co" inline-object anchor numbers), "eb" line and "es" section breaks, and text
// with '<', '>' and the backslash escaped and NUL bytes dropped. String
// values lose '"' and '>', which they cannot hold.
//
// ReadMdf streams an MDF file into events: the header first, then the body;
// a markup element longer than kMaxMdfElement, or input that ends inside
// one, is refused (kMalformed). CMdfEventReader does the same a step at a
// time, for a writer that pulls the document while it writes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "converter/ByteInput.h"
#include "converter/DocumentEvents.h"

namespace mdfconv {

inline constexpr size_t kMaxMdfElement = 64 * 1024;
// Style numbers of MDF documents start here, the first one being the root.
inline constexpr int32_t kFirstMdfStyle = 1024;

class CMdfWriter final : public IDocumentEvents {
 public:
  explicit CMdfWriter(CByteOutput& output) : output_(output) {}

  void DocumentName(const std::string& name) override { name_ = name; }
  void DeclareFont(int32_t index, const std::string& name) override;
  void DeclareStyle(int32_t number, int32_t basedOn, const std::string& name) override;
  void DeclareProperty(char code, int32_t value) override;
  void DeclareSource(const std::string& path, const std::string& fingerprint) override;
  // The body goes to a temporary file until End writes the header, then
  // the body, to the output.
  void StylesFollow() override;
  void BeginParagraph(int32_t style) override;
  void Format(const SCharFormat& format) override { pending_ = format; }
  void Text(const char* bytes, size_t length) override;
  void LineBreak() override;
  void SectionBreak() override;
  int End() override;

 private:
  void WriteHeader();
  void StartBody();
  CByteOutput& Body() { return held_ != nullptr ? *held_ : output_; }
  void WriteFormatChanges();
  int32_t StyleNumber(int32_t style);
  void Number(int32_t value);

  CByteOutput& output_;
  std::unique_ptr<CByteOutput> held_;
  std::string name_ = "Document";
  std::string header_;
  std::map<int32_t, int32_t> styles_;  // the reader's numbers to MDF numbers
  int32_t nextStyle_ = kFirstMdfStyle;
  bool headerWritten_ = false;
  bool inParagraph_ = false;
  SCharFormat written_;
  SCharFormat pending_;
};

class CMdfEventReader {
 public:
  CMdfEventReader(CByteInput& input, IDocumentEvents& events) : input_(input), events_(events) {}
  CMdfEventReader(const CMdfEventReader&) = delete;
  CMdfEventReader& operator=(const CMdfEventReader&) = delete;

  // Reads one element or one piece of text and tells its events; at the
  // end of the input tells End. False once the document has ended or
  // failed.
  bool Step();
  // kOk while all is well; the first failure, or at the end End's result.
  int Result() const { return result_; }
  bool HasEnded() const { return ended_; }

 private:
  int ReadElement(std::string& element);
  void Element(const std::string& element);
  void BodyElement(char category, char code, int32_t number);
  void FlushText();
  void Finish();

  CByteInput& input_;
  IDocumentEvents& events_;
  std::string text_;
  std::string element_;
  SCharFormat format_;
  bool inStyle_ = false;
  bool ended_ = false;
  int result_ = kOk;
};

int ReadMdf(CByteInput& input, IDocumentEvents& events);

// Whether the file is MDF (it begins with the "dx0" element).
bool LooksLikeMdf(CByteInput& input);

// A text fit for an MDF string value: '"' and '>' dropped, NUL too.
std::string MdfStringValue(const std::string& text);

}  // namespace mdfconv
