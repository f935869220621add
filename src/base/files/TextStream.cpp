#include "base/files/TextStream.h"

#include <cstring>
#include <new>

#include "base/files/FileRoles.h"
#include "base/files/OpenByRole.h"

namespace {

// Lines are read in pieces of this many bytes from the window.
constexpr uint32_t kLinePiece = 80;
// A line that already holds more than this many characters is handed out
// before the next piece, the rest coming with the next call.
constexpr uint32_t kLongLine = 29999;

// Appends one piece of a line. The line's room grows by doubling, so that a
// long line costs linear copying rather than a new body every few pieces.
void AppendPiece(CRefString& line, const char* bytes, uint32_t count) {
  if (count == 0) return;
  const uint32_t needed = line.GetLength() + count + 1;
  if (needed > line.GetCapacity()) {
    const uint32_t doubled = line.GetCapacity() * 2;
    line.Reserve((doubled > needed ? doubled : needed) - 1);
  }
  line.Append(CRefString::FromBytes(bytes, count));
}

}  // namespace

CTextStream::CTextStream(const CRefString& name, bool write, bool share, bool read)
    : CStreamBase(name, write, share, read) {}

CTextStream::~CTextStream() {
  Flush();
  delete file_;
  delete[] buffer_;
}

void CTextStream::TakeFileError() {
  if (file_ != nullptr && file_->HasError()) SetError(file_->TakeError());
}

// The name was qualified by the factory, so the files are opened as given:
// a bare name stays relative to the current directory, as its role meant.
bool CTextStream::EnsureOpen() {
  if (HasError()) return false;
  if (!open_) {
    if (file_ != nullptr) {
      file_->EnsureOpen();
      TakeFileError();
    } else {
      if (write_ && share_) {
        file_ = OpenFileForUpdateByRole(kRoleAsGiven, name_);
      } else if (write_) {
        file_ = OpenFileInAnyArchive(kRoleAsGiven, name_);
      } else {
        file_ = OpenFileByRole(kRoleAsGiven, name_);
      }
      if (file_ == nullptr) {
        SetError(kStreamOpenFailed);
        return false;
      }
      file_->Seek(position_);
      TakeFileError();
    }
    if (HasError()) return false;
    open_ = true;
    atEnd_ = false;
  }
  return !HasError();
}

bool CTextStream::Open() { return EnsureOpen(); }

bool CTextStream::OpenForCreate() { return EnsureOpen(); }

bool CTextStream::Create() {
  if (HasError()) return false;
  if (!open_ && file_ == nullptr) {
    file_ = CreateFileByRole(kRoleAsGiven, name_, 0);
    if (file_ == nullptr) {
      SetError(kStreamOpenFailed);
      return false;
    }
    TakeFileError();
    if (!HasError()) open_ = true;
  }
  return open_ && !HasError();
}

void CTextStream::Close() {
  Flush();
  open_ = false;
}

void CTextStream::CloseAndReset() { Close(); }

bool CTextStream::Remove() {
  Flush();
  open_ = false;
  if (file_ != nullptr) return file_->Remove();
  return DeleteFileByRole(kRoleAsGiven, name_);
}

void CTextStream::Flush() {
  if (file_ == nullptr || buffer_ == nullptr || !modified_ || validBytes_ <= 0) return;
  if (!file_->HasError() && file_->Seek(bufferPosition_)) {
    file_->Write(buffer_, static_cast<uint32_t>(validBytes_));
  }
  // Bytes that did not reach the file stay marked as changed: the failure
  // stays on the stream for the caller to see.
  if (file_->HasError()) {
    TakeFileError();
    return;
  }
  modified_ = false;
}

bool CTextStream::AllocateBuffer() {
  if (buffer_ == nullptr) buffer_ = new (std::nothrow) uint8_t[kTextWindowSize];
  if (buffer_ == nullptr) SetError(kStreamBufferMemory);
  return buffer_ != nullptr;
}

const uint8_t* CTextStream::LoadWindow(int32_t position, uint32_t& count) {
  if (!AllocateBuffer() || file_ == nullptr) return nullptr;
  if (count > static_cast<uint32_t>(kTextWindowSize)) return nullptr;
  Flush();
  // A window whose changes could not be written back is not given up.
  if (HasError()) return nullptr;
  // Nothing is read at or past the end: an archive member counts such a
  // read as an error, and the end of the data is no error of the stream.
  uint32_t countRead = 0;
  if (position < file_->GetSize() && file_->Seek(position)) {
    file_->ReadSome(buffer_, kTextWindowSize, countRead);
  }
  validBytes_ = static_cast<int32_t>(countRead);
  bufferPosition_ = position;
  modified_ = false;
  if (count > countRead) count = countRead;
  TakeFileError();
  return HasError() ? nullptr : buffer_;
}

bool CTextStream::IsAtEnd() { return atEnd_; }

void CTextStream::SetPosition(int32_t position) {
  if (HasError()) return;
  position_ = position;
  atEnd_ = false;
}

int32_t CTextStream::GetPosition() { return position_; }

void CTextStream::ReadLine(CRefString& line) {
  line.Empty();
  if (HasError() || !EnsureOpen()) return;
  // An LF ends a line in both modes: files written on Unix end their lines
  // with a bare LF, and a CR LF file's CR is dropped before its LF anyway.
  // Mode 2 differs only in dropping every CR.
  const bool dropCr = lineMode_ == kLineModeCrLf;
  char kept[kLinePiece];
  for (;;) {
    if (line.GetLength() > kLongLine) return;
    uint32_t count = kLinePiece;
    const uint8_t* piece = GetBufferAt(position_, count);
    if (piece == nullptr || count == 0 || HasError()) {
      atEnd_ = true;
      return;
    }
    uint32_t keptCount = 0;
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t byte = piece[i];
      if (byte == 0 || byte == '\n') {
        AppendPiece(line, kept, keptCount);
        position_ += static_cast<int32_t>(i + 1);
        return;
      }
      if (byte != '\r' || !dropCr) kept[keptCount++] = static_cast<char>(byte);
    }
    AppendPiece(line, kept, keptCount);
    position_ += static_cast<int32_t>(count);
  }
}

uint32_t CTextStream::Read(void* buffer, uint32_t count) {
  if (buffer == nullptr || count == 0 || HasError() || !EnsureOpen()) return 0;
  uint8_t* out = static_cast<uint8_t*>(buffer);
  uint32_t copied = 0;
  while (copied < count) {
    const uint32_t rest = count - copied;
    const uint32_t wanted = rest > static_cast<uint32_t>(kTextWindowSize) ? kTextWindowSize : rest;
    uint32_t available = wanted;
    const uint8_t* window = GetBufferAt(position_, available);
    if (window == nullptr) break;
    std::memcpy(out + copied, window, available);
    copied += available;
    position_ += static_cast<int32_t>(available);
    if (available < wanted) break;
  }
  if (copied < count) atEnd_ = true;
  return copied;
}

int32_t CTextStream::GetChar() {
  if (HasError() || !EnsureOpen()) {
    atEnd_ = false;
    return -1;
  }
  for (;;) {
    uint32_t count = 1;
    const uint8_t* window = GetBufferAt(position_, count);
    if (window == nullptr || count == 0) {
      atEnd_ = !HasError();
      return -1;
    }
    const uint8_t byte = *window;
    ++position_;
    if (byte == '\r' && lineMode_ == kLineModeCrLf) continue;
    return byte;
  }
}

int32_t CTextStream::PutByte(uint8_t byte) {
  if (HasError()) return -1;
  const bool insideWindow = buffer_ != nullptr && position_ >= bufferPosition_ &&
                            position_ - bufferPosition_ < kTextWindowSize;
  if (!insideWindow) {
    uint32_t count = 1;
    if (GetBufferAt(position_, count) == nullptr) return -1;
  }
  const int32_t offset = position_ - bufferPosition_;
  // A position set past the valid bytes leaves a gap: it reaches the file
  // as zero bytes, as a seek past a file's end would.
  if (offset > validBytes_) std::memset(buffer_ + validBytes_, 0, offset - validBytes_);
  buffer_[offset] = byte;
  ++position_;
  modified_ = true;
  if (offset + 1 > validBytes_) validBytes_ = offset + 1;
  return byte;
}

int32_t CTextStream::PutChar(char character) {
  if (character == '\n' && lineMode_ == kLineModeCrLf) PutByte('\r');
  return PutByte(static_cast<uint8_t>(character));
}

int32_t CTextStream::Write(const void* bytes, uint32_t count) {
  const char* text = static_cast<const char*>(bytes);
  for (uint32_t i = 0; i < count && !HasError(); ++i) PutChar(text[i]);
  return HasError() ? -1 : static_cast<int32_t>(count);
}

int32_t CTextStream::WriteString(const CRefString& text) {
  return Write(text.GetText(), text.GetLength());
}

int32_t CTextStream::WriteChar(char character) { return PutChar(character); }

int32_t CTextStream::WriteNewLine() { return PutChar('\n'); }

int32_t CTextStream::WriteLine(const CRefString& text) {
  WriteString(text);
  return WriteNewLine();
}

void CTextStream::SetLineMode(char letter) {
  lineMode_ = letter == 'b' ? kLineModeLf : kLineModeCrLf;
}

// Factories

namespace {

CTextStream* MakeTextStream(int role, const CRefString& name, char lineModeLetter, bool write,
                            bool share) {
  CRefString path = name;
  QualifyPath(role, path);
  CTextStream* stream = new (std::nothrow) CTextStream(path, write, share, true);
  if (stream != nullptr) stream->SetLineMode(lineModeLetter);
  return stream;
}

CTextStream* Opened(CTextStream* stream, bool opened) {
  if (opened) return stream;
  delete stream;
  return nullptr;
}

}  // namespace

CTextStream* OpenTextStreamByRole(int role, const CRefString& name, char lineModeLetter) {
  CTextStream* stream = MakeTextStream(role, name, lineModeLetter, false, true);
  return stream == nullptr ? nullptr : Opened(stream, stream->Open());
}

CTextStream* OpenTextStreamForUpdate(int role, const CRefString& name, char lineModeLetter) {
  CTextStream* stream = MakeTextStream(role, name, lineModeLetter, true, true);
  return stream == nullptr ? nullptr : Opened(stream, stream->Open());
}

CTextStream* CreateTextStreamByRole(int role, const CRefString& name, char lineModeLetter,
                                    int createMode) {
  (void)createMode;  // every create truncates; the mode never changed that
  CTextStream* stream = MakeTextStream(role, name, lineModeLetter, true, false);
  return stream == nullptr ? nullptr : Opened(stream, stream->Create());
}
