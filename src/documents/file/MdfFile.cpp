/*
 * Turns an MDF text into a header and a stream of body tokens, and writes a collected header back
 * out. Reading has a fixed order: a source is opened, BeginRead rewinds the lexer, ReadHeader is
 * called until it answers false, then ReadToken goes on from the token ReadHeader put back. Fonts,
 * styles, the name and the preserved elements gather in members on the way, and WriteHeader and
 * WriteStyles send them to a sink. SetStatus keeps the first failure, so after a false answer
 * GetStatus tells an end from an error.
 */
#include "documents/file/MdfFile.h"

#include <new>

#include "documents/mdf/MdfStatus.h"

namespace {
// Must not exceed the size of buffer_, which WriteHeader fills in pieces of this length.
constexpr uint32_t kPiece = 4095;
}

CMdfFile::CMdfFile(const CRefString& name, bool create) {
  Reset();
  if (create) (void)CreateStore(name);
  else (void)Open(name);
}

CMdfFile::~CMdfFile() = default;

// Leaves the status, the source and the record store as they are, so a failed file stays failed.
void CMdfFile::Reset() {
  phase_ = 0;
  pendingStyleRun_ = false;
  tokenKind_ = 0;
  documentName_ = CRefString();
  styles_.Clear();
  fonts_.Clear();
  tokenText_ = CRefString();
  tokenElements_ = CMdfElementList();
}

bool CMdfFile::CreateStore(const CRefString& name) {
  fileName_ = name;
  store_.reset(new (std::nothrow) CTempRecordStore());
  if (store_ == nullptr || store_->GetStatus() != 0) {
    SetStatus(kMdfStatusOutOfRoom);
    return false;
  }
  chain_ = store_->NewChain();
  return true;
}

bool CMdfFile::Open(const CRefString& name) {
  fileName_ = name;
  return OpenSource(std::make_unique<CMdfFileSource>(name));
}

bool CMdfFile::OpenSource(std::unique_ptr<CMdfByteSource> source) {
  // The old lexer holds a pointer to the old source, so both go before the new source moves in.
  Close();
  source_ = std::move(source);
  if (source_ == nullptr || source_->GetStatus() != 0) {
    source_.reset();
    SetStatus(kMdfStatusOutOfRoom);
    return false;
  }
  lexer_ = std::make_unique<CMdfMarkupLexer>(source_.get());
  return true;
}

void CMdfFile::Close() {
  lexer_.reset();
  source_.reset();
}

bool CMdfFile::BeginRead() {
  if (lexer_ == nullptr || status_ != 0) return false;
  styles_.Clear();
  lexer_->Rewind();
  phase_ = 1;
  pendingStyleRun_ = false;
  tokenText_ = CRefString();
  tokenKind_ = 0;
  tokenElements_.Clear();
  // The lexer's failure is offered first and wins when both have one, since SetStatus ignores
  // later ones.
  SetStatus(lexer_->TakeStatus());
  SetStatus(styles_.TakeStatus());
  return status_ == 0;
}

bool CMdfFile::ReadHeader(CMdfElement& element) {
  if (phase_ != 1 || lexer_ == nullptr || status_ != 0) return false;
  for (;;) {
    const int32_t kind = lexer_->Next();
    CMdfElementList list;
    const std::string& text = lexer_->TokenText();
    if (kind == kMdfTokenDocument || kind == kMdfTokenExtra || kind == kMdfTokenStyleDefinition) {
      (void)list.FromText(text.data(), static_cast<uint32_t>(text.size()));
    }
    // A document token with code h is absorbed into the font table and not handed to the caller:
    // value 0 is the table number, values 1, 2 and 4 are texts, value 3 an integer.
    if (kind == kMdfTokenDocument && list.GetAt(0).GetCode() == 'h') {
      const CMdfElement font = list.GetAt(0);
      const CMdfFontEntry entry{font.GetValue(1).GetText(), font.GetValue(2).GetText(),
                                font.GetValue(3).GetInt(), font.GetValue(4).GetText()};
      (void)fonts_.SetAt(static_cast<uint32_t>(font.GetValue(0).GetInt()), entry);
      continue;
    }
    if (kind == kMdfTokenDocument || kind == kMdfTokenExtra) {
      element = list.GetAt(0);
      return true;
    }
    if (kind == kMdfTokenStyleDefinition) {
      (void)styles_.AddStyleFromList(list);
      SetStatus(styles_.GetStatus());
      if (status_ != 0) return false;
      continue;
    }
    if (lexer_->GetStatus() != 0) {
      SetStatus(lexer_->TakeStatus());
      phase_ = 0;
    } else {
      // This token already belongs to the body, so it goes back for ReadToken to deliver;
      // otherwise the body would lose its first token.
      lexer_->BackUp(1);
      phase_ = 2;
    }
    return false;
  }
}

bool CMdfFile::ReadTokenBytes() {
  if (lexer_ == nullptr) return false;
  for (;;) {
    tokenKind_ = lexer_->Next();
    tokenBytes_.assign(lexer_->TokenText());
    switch (tokenKind_) {
      case kMdfTokenEnd:
        SetStatus(lexer_->TakeStatus());
        return false;
      case kMdfTokenDocument:
      case kMdfTokenStyleDefinition:
        // A definition that comes late is the document's all the same: it
        // joins the header's, and the body goes on.
        if (!TakeLateDefinition()) return false;
        continue;
      case kMdfTokenStyleRun:
        // Kept in a member because the style run and the paragraph it affects leave through
        // separate calls; a paragraph pA1 then reads as pA0.
        pendingStyleRun_ = true;
        return true;
      case kMdfTokenParagraph:
        // A paragraph right after a style run carries its flag-0 form; the
        // lexer has checked that byte 3 of a group is its first flag digit.
        if (pendingStyleRun_ && tokenBytes_.size() > 3) tokenBytes_[3] = '0';
        pendingStyleRun_ = false;
        return true;
      default:
        return true;
    }
  }
}

bool CMdfFile::TakeLateDefinition() {
  CMdfElementList list;
  (void)list.FromText(tokenBytes_.data(), static_cast<uint32_t>(tokenBytes_.size()));
  if (tokenKind_ == kMdfTokenStyleDefinition) {
    (void)styles_.AddStyleFromList(list);
    SetStatus(styles_.GetStatus());
    return status_ == 0;
  }
  const CMdfElement element = list.GetAt(0);
  if (element.GetCode() == 'h') {
    const CMdfFontEntry entry{element.GetValue(1).GetText(), element.GetValue(2).GetText(),
                              element.GetValue(3).GetInt(), element.GetValue(4).GetText()};
    (void)fonts_.SetAt(static_cast<uint32_t>(element.GetValue(0).GetInt()), entry);
  } else if (element.GetCode() == 'a') {
    documentName_ = element.GetValue(0).GetText();
  } else if (element.GetCode() != 'x' && !WriteElement(element)) {
    // Covers an element without a text form and a file without a store; a store failure has
    // already set its own status, which stays.
    SetStatus(kMdfStatusUnwritable);
  }
  return status_ == 0;
}

bool CMdfFile::ReadToken() {
  tokenText_ = CRefString();
  tokenElements_ = CMdfElementList();
  if (!ReadTokenBytes()) return false;
  if (tokenKind_ == kMdfTokenText) {
    tokenText_ = CRefString::FromBytes(tokenBytes_.data(), static_cast<uint32_t>(tokenBytes_.size()));
  } else {
    (void)tokenElements_.FromText(tokenBytes_.data(), static_cast<uint32_t>(tokenBytes_.size()));
  }
  return true;
}

bool CMdfFile::WriteElement(const CMdfElement& element) {
  std::string text;
  if (store_ == nullptr || element.WriteText(text) != 0) return false;
  const bool written = store_->Write(chain_, static_cast<uint32_t>(text.size()), text.data());
  if (!written) SetStatus(store_->GetStatus());
  return written;
}

// Call it after the body has been read: a name, font or element that ReadTokenBytes finds late is
// in the output only then.
bool CMdfFile::WriteHeader(CMdfSink* sink) {
  if (sink == nullptr) {
    SetStatus(kMdfStatusOutOfRoom);
    return false;
  }
  (void)sink->WriteElement(CMdfElement("dx0", CMdfValueRef(CRefString("MDF file"))));
  (void)sink->WriteElement(CMdfElement("da0", CMdfValueRef(documentName_)));
  if (store_ != nullptr && store_->Rewind(chain_)) {
    while (store_->Read(chain_, buffer_.data(), kPiece)) {
      uint32_t n = store_->Remaining(chain_);
      // The sink gets n bytes, not the whole buffer: with 9000 bytes remaining n is 4095, with 810
      // it is 810.
      if (n > kPiece) n = kPiece;
      if (sink->WriteBytes(buffer_.data(), n) != 0) break;
      if (!store_->Advance(chain_, kPiece)) break;
    }
    // A loop ended by a store failure is caught here, one ended by the sink in the answer below.
    SetStatus(store_->GetStatus());
  }
  for (uint32_t position = 0; position < fonts_.GetCount(); ++position) {
    (void)sink->WriteElement(fonts_.GetElement(position));
  }
  return sink->GetStatus() == 0 && status_ == 0;
}

bool CMdfFile::WriteStyles(CMdfSink* sink) {
  if (sink == nullptr) return false;
  for (uint32_t position = 0; position < styles_.GetCount(); ++position) {
    (void)sink->WriteString(styles_.GetStyle(position).ToText());
  }
  return sink->GetStatus() == 0;
}
