// CMdfFile: one MDF document on its way through the system. Reading: it
// owns the character source and the markup lexer over an MDF text, reads
// the header (document name, font table, style definitions, other
// document-level elements) and hands out the body token by token. Writing:
// it keeps the header elements to preserve in a temporary record store
// and writes them, with a new "dx0"/"da0" header, the fonts and the styles,
// at the start of an output.
//
// Statuses: kMdfStatusOutOfRoom when the store, the source or the lexer
// cannot be made (an unreadable file included); a malformed or oversized
// token of the lexer and a failing record store are moved into the file's
// status, so an import learns that the document ended early. While the
// status is set the read loops stop. Owns files: no copies.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "base/strings/RefString.h"
#include "documents/mdf/MdfElement.h"
#include "documents/mdf/MdfElementList.h"
#include "documents/mdf/MdfLexer.h"
#include "documents/mdf/MdfSink.h"
#include "documents/mdf/MdfSource.h"
#include "documents/store/TempRecordStore.h"
#include "documents/styles/FontTable.h"
#include "documents/styles/StyleSheet.h"

class CMdfFile {
 public:
  // With `create` the name is kept and the record store made; otherwise
  // the name is opened for reading.
  CMdfFile(const CRefString& name, bool create);
  virtual ~CMdfFile();
  CMdfFile(const CMdfFile&) = delete;
  CMdfFile& operator=(const CMdfFile&) = delete;

  int32_t GetStatus() const { return status_; }
  void Reset();
  bool CreateStore(const CRefString& name);
  bool Open(const CRefString& name);
  // Reads from a source the caller hands over (a text in memory).
  bool OpenSource(std::unique_ptr<CMdfByteSource> source);
  void Close();

  void SetFileName(const CRefString& name) { fileName_ = name; }
  void SetDocumentName(const CRefString& name) { documentName_ = name; }
  const CRefString& GetDocumentName() const { return documentName_; }

  bool BeginRead();
  // The next header element the caller must handle; false at the body.
  bool ReadHeader(CMdfElement& element);
  // The next body token; false at the end or on an error. A document
  // element or style definition inside the body joins the header's (fonts
  // and styles to their tables, the name, the preserved elements) and
  // reading goes on.
  bool ReadToken();
  int32_t GetTokenKind() const { return tokenKind_; }
  const CRefString& GetTokenText() const { return tokenText_; }
  const CMdfElementList& GetTokenElements() const { return tokenElements_; }

  // Appends the element's text as one record of the preserved elements.
  [[nodiscard]] bool WriteElement(const CMdfElement& element);
  // "dx0", "da0", the preserved elements (by length: a NUL byte inside one
  // is written too), then the fonts most recent first. False when the sink
  // or the store failed.
  bool WriteHeader(CMdfSink* sink);
  bool WriteStyles(CMdfSink* sink);

  CMdfFontTable& GetFontTable() { return fonts_; }
  CMdfStyleSheet& GetStyleSheet() { return styles_; }

 protected:
  // ReadToken without making the token's text or elements: its bytes as
  // the lexer cut them (a paragraph after a style run with its flag
  // cleared), valid until the next read.
  bool ReadTokenBytes();
  const std::string& GetTokenBytes() const { return tokenBytes_; }
  void SetStatus(int32_t status) {
    if (status_ == 0) status_ = status;
  }

 private:
  bool TakeLateDefinition();

  int32_t status_ = 0;
  CRefString documentName_;
  CMdfStyleSheet styles_;
  CMdfFontTable fonts_;
  std::unique_ptr<CMdfMarkupLexer> lexer_;
  bool pendingStyleRun_ = false;
  int32_t phase_ = 0;
  int32_t tokenKind_ = 0;
  CRefString tokenText_;
  std::string tokenBytes_;
  CMdfElementList tokenElements_;
  CRefString fileName_;
  std::unique_ptr<CMdfByteSource> source_;
  std::unique_ptr<CTempRecordStore> store_;
  uint16_t chain_ = 0;
  std::array<char, 4096> buffer_{};
};
