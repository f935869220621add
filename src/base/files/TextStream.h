// CTextStream: line-by-line reading and writing of text files (options,
// word lists, rule sources, listings) through one 4096-byte window over a
// loose file or an archive member.
//
// The window serves reading and writing at any position: it is loaded when
// the position leaves it and written back first when it holds changes.
// Reading ends a line at LF (after CR LF or a bare LF alike) or at a zero
// byte. Line mode 1 keeps CR bytes; mode 2 (the default) drops them when
// reading and writes '\n' as CR LF. The stream owns its file object and its window: no copying.
//
// Errors (CStreamBase codes): 3 no file could be opened or created, 3000 no
// memory for the window, and the file's own 1 (read), 2 (write) and 4
// (seek), moved onto the stream when the window moves or is written back.
// A write-back that fails keeps error 2 on the stream, so Close, which
// answers nothing, leaves it for the caller to read with GetError. Once an
// error is set, ReadLine gives empty lines, GetChar and Write -1.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"
#include "base/files/Stream.h"

constexpr int32_t kTextWindowSize = 4096;
constexpr int32_t kLineModeLf = 1;    // CR bytes are kept
constexpr int32_t kLineModeCrLf = 2;  // CR bytes are dropped, LF written as CR LF

class CTextStream : public CStreamBase {
 public:
  // A new stream is closed, in line mode 2, with its end-of-data flag set.
  CTextStream(const CRefString& name, bool write, bool share, bool read);
  // Writes the window back, then deletes the file object and the window.
  ~CTextStream() override;

  // The operations every stream has.
  bool CanCloseIdle() override { return false; }
  // When closed: reopens the file, or opens one for the (qualified) name:
  // for update when writing with sharing, in any archive when writing
  // without, by role for reading. Clears the end-of-data flag.
  bool EnsureOpen() override;
  // Writes the window back; the stream counts as closed but keeps its file.
  // A failed write-back shows in GetError (2).
  void Close() override;
  // Writes the window back and deletes the file; true when it was deleted.
  bool Remove() override;
  // Creates (or truncates) the file when the stream has none yet.
  bool Create() override;
  bool Open() override;

  // The text operations.
  virtual bool OpenForCreate();
  virtual void CloseAndReset();
  // Set when a read found no more data.
  virtual bool IsAtEnd();
  // Ignored while an error is set; clears the end-of-data flag.
  virtual void SetPosition(int32_t position);
  virtual int32_t GetPosition();
  // The next line without its line end. A line longer than 29,999
  // characters comes in pieces (each call stops at the first 80-byte read
  // that took it past that). The last line of a file without a final line
  // end comes with the end-of-data flag set; after a final line end one
  // more, empty, line does.
  virtual void ReadLine(CRefString& line);
  // Copies up to count bytes from the position; answers how many (0 for a
  // null buffer, a count of 0 or an error). Sets the end-of-data flag when
  // the data ran out.
  virtual uint32_t Read(void* buffer, uint32_t count);
  // These answer -1 once the stream has an error.
  virtual int32_t WriteNewLine();
  virtual int32_t WriteLine(const CRefString& text);
  virtual int32_t WriteChar(char character);
  virtual int32_t WriteString(const CRefString& text);
  // Every byte through PutChar (so LF becomes CR LF in mode 2); answers the
  // count.
  virtual int32_t Write(const void* bytes, uint32_t count);
  // In mode 2, '\n' is put as CR LF; anything else as one byte. Answers the
  // last byte put.
  virtual int32_t PutChar(char character);
  // One byte at the position; answers it (0-255).
  virtual int32_t PutByte(uint8_t byte);
  // The byte at the position (mode 2 skips CR bytes); -1 at the end of the
  // data (end-of-data flag set) or after an error.
  virtual int32_t GetChar();
  // 'b' gives mode 1, any other letter mode 2.
  virtual void SetLineMode(char letter);

  int32_t GetLineMode() const { return lineMode_; }
  // Writes the window back when it holds changes. When that fails the
  // window stays marked as changed and the file's error becomes the
  // stream's.
  void Flush();

  // The window at the position with count bytes valid from there (count may
  // come back smaller, down to 0 at the end of the data); null without a
  // file, for a count above 4096, or when an error is set.
  const uint8_t* GetBufferAt(int32_t position, uint32_t& count) {
    if (buffer_ != nullptr && position >= bufferPosition_ &&
        static_cast<int64_t>(position) + count <=
            static_cast<int64_t>(bufferPosition_) + validBytes_) {
      return buffer_ + (position - bufferPosition_);
    }
    return LoadWindow(position, count);
  }

 private:
  // Slow path of GetBufferAt: writes the window back and loads it at the
  // position.
  const uint8_t* LoadWindow(int32_t position, uint32_t& count);
  // True when the byte just before the position is a CR.
  bool AllocateBuffer();
  // Moves an error of the file onto the stream.
  void TakeFileError();

  bool atEnd_ = true;
  int32_t lineMode_ = kLineModeCrLf;
  uint8_t* buffer_ = nullptr;
  int32_t bufferPosition_ = 0;
  int32_t validBytes_ = 0;
  CFileBase* file_ = nullptr;
  bool modified_ = false;
};

// Factories; the caller owns the stream. The name is qualified with the
// role; the letter picks the line mode ('t' text, 'b' LF lines). Null when
// the file cannot be opened or created.
// For reading: a loose file, or a member of an archive of its directory.
CTextStream* OpenTextStreamByRole(int role, const CRefString& name, char lineModeLetter);
// An existing loose file for reading and writing, shared.
CTextStream* OpenTextStreamForUpdate(int role, const CRefString& name, char lineModeLetter);
// A new (or truncated) file for reading and writing; the create mode
// changes nothing.
CTextStream* CreateTextStreamByRole(int role, const CRefString& name, char lineModeLetter,
                                    int createMode);
