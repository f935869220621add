// Operating-system file handles for the engine's file layer: open, close,
// read, write, absolute seek, tell, size, and delete and existence tests by
// name. Names are 1252 text in the engine's spelling (see Path.h).
//
// Handles are int32_t, -1 for none. Every call answers its own success;
// after a failed open, PlatformLastFileStatus says why (it keeps the status
// of the last open only).
//
// Sharing. POSIX has no share modes, so they are mapped onto advisory
// flock locks, which conflict between separate opens even inside one
// process: an open without kFileShare takes a non-blocking exclusive lock,
// an open with kFileShare a non-blocking shared lock. A non-shared open thus
// refuses, and is refused by, every other open of the same file through this
// layer, while shared opens coexist, as Windows sharing violations behave
// (read and write sharing are one flag here). A lock that cannot be taken
// fails the open with kFileSharingViolation. Programs that do not go through
// this layer are not kept out.
//
// Deleting does not wait for other opens: an open handle keeps reading the
// deleted file, and a later open by name fails.
#pragma once

#include <cstdint>
#include <string>

enum : uint32_t {
  kFileRead = 1,    // access for reading
  kFileWrite = 2,   // access for writing
  kFileShare = 4,   // others may read and write the file meanwhile
  kFileCreate = 8,  // create the file, or truncate it when it exists
};

enum EFileStatus : int {
  kFileOk = 0,
  kFileNotFound = 1,          // the file (or its directory) does not exist
  kFileNoHandle = 2,          // no handle free (EMFILE, ENFILE, or the test limit)
  kFileSharingViolation = 3,  // another open's share mode refuses this one
  kFileAccessDenied = 4,      // permissions, or the name is a directory
  kFileFailed = 5,            // anything else
};

// Opens (or with kFileCreate creates) the file; -1 on failure. Access with
// neither kFileRead nor kFileWrite reads.
int32_t PlatformOpenFile(const std::string& name, uint32_t flags);
EFileStatus PlatformLastFileStatus();
// REQUIRES: handle came from PlatformOpenFile and is not closed yet.
bool PlatformCloseFile(int32_t handle);

// Reads until count bytes came or the file ended; false only when the
// system refused the read (countRead then holds what came before).
bool PlatformReadFile(int32_t handle, void* buffer, uint32_t count, uint32_t& countRead);
// Writes all count bytes; false when any could not be written.
bool PlatformWriteFile(int32_t handle, const void* buffer, uint32_t count);
// Absolute position; a negative position fails. Seeking past the end is
// allowed (a later write fills the gap with zero bytes).
bool PlatformSeekFile(int32_t handle, int32_t position);
// The current position, or -1 (also when it does not fit 31 bits).
int32_t PlatformTellFile(int32_t handle);
// The size in bytes without moving the position, or -1.
int32_t PlatformFileSize(int32_t handle);

// Deletes the file; false when it does not exist or cannot be deleted.
bool PlatformDeleteFile(const std::string& name);
// True when the name exists and is not a directory; nothing is opened.
bool PlatformFileExists(const std::string& name);

// Test seam: while limit >= 0, an open that would make more than limit
// handles of this layer open at once fails as kFileNoHandle (0 refuses
// every open). kNoHandleLimit turns it off.
constexpr int kNoHandleLimit = -1;
void PlatformSetHandleLimitForTests(int limit);
// The handles this layer has open now.
int PlatformOpenHandleCount();
