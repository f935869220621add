// Files by their native path (the UTF-8 spelling the system takes, as
// ToNativePath in Path.h makes it), for code that hands paths on to a
// library of its own: the one canonical spelling that every open of a file
// shares, what a path names, creating a file that must be new, removing one,
// and which process this is (mappings and locks made before a fork belong to
// the process that made them, never to the child).
//
// Nothing here resolves case or converts code pages, and nothing throws:
// every call answers its own success.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The absolute form of the path: relative paths are taken from the current
// directory, "." and ".." components and repeated separators go, and
// symbolic links are resolved as far as the path exists (a missing tail is
// kept as written, so a file yet to be made has a canonical path too). False
// (canonical emptied) for an empty path or when the current directory cannot
// be learned.
bool PlatformCanonicalPath(const std::string& nativePath, std::string& canonical);

enum EPathKind : int {
  kPathMissing = 0,  // nothing there, or nothing the caller may look at
  kPathFile = 1,     // a regular file
  kPathDirectory = 2,
  kPathOther = 3,  // a device, pipe, socket ...
  kPathLinkLoop = 4,  // symbolic links that never end in anything (a loop)
};

struct SPathFacts {
  EPathKind kind = kPathMissing;
  uint64_t size = 0;  // bytes, for a regular file
};

// What the path names now, symbolic links followed.
SPathFacts PlatformPathFacts(const std::string& nativePath);
// True when anything is there, a dangling symbolic link included.
bool PlatformPathTaken(const std::string& nativePath);

enum ECreateFileStatus : int {
  kCreateFileOk = 0,
  kCreateFileExists = 1,  // something is there already (left untouched)
  kCreateFileFailed = 2,  // no such directory, no permission, read-only medium ...
};

// True when both paths name one file that is there (the same device and
// node, symbolic links followed): a hard link, a symbolic link to it or
// another spelling of the path.
bool PlatformSameFile(const std::string& firstNativePath, const std::string& secondNativePath);
// True when the file open on the descriptor is the one the path names now
// (the same device and node, symbolic links followed): false once it was
// removed, or another file was put under its name.
bool PlatformDescriptorIsPath(int descriptor, const std::string& nativePath);

enum ECopyStatus : int {
  kCopyOk = 0,
  kCopyFailed = 1,   // `to` cannot be opened, or a read or a write failed
  kCopyNoSpace = 2,  // a write failed: the device or the disk is full
};

// Writes the bytes of the regular file `from` into what `to` names, opened
// for writing as it is (a device, a pipe), never made or replaced.
[[nodiscard]] ECopyStatus PlatformCopyInto(const std::string& fromNativePath, const std::string& toNativePath);

// Gives the file `to` the permissions, the owner and the group of the
// regular file `from`, as an editor that saves over a file keeps them: the
// owner and the group as far as the process may give them (another user's
// file keeps its group where the process belongs to it), then the
// permissions (a change of owner clears the set-user-id bit). False when
// `from` is no regular file or the permissions could not be given.
bool PlatformKeepFileIdentity(const std::string& fromNativePath, const std::string& toNativePath);

enum EWriteAccess : int {
  kWriteAllowed = 0,      // the process may write the file, or nothing is there
  kWriteReadOnly = 1,     // the process's user owns the file and has not let it be written
  kWriteOthersFile = 2,   // another user's file the process may not write
  kWriteReadOnlyDisk = 3,  // the file lies on a file system mounted read-only
};

// Whether the process may write what the path names (symbolic links
// followed), as a shell's redirection onto it would find: a file that is
// there is replaced only by whom it lets write it.
EWriteAccess PlatformWriteAccess(const std::string& nativePath);

// The device, the node and the time of the node's last change of the file
// the path names itself (a symbolic link is not followed) as text, when it
// is a regular file; false otherwise. The same text later shows that the
// name still names that file, unchanged since.
bool PlatformFileIdentity(const std::string& nativePath, std::string& identity);

// True when the path names a directory itself (no symbolic link to one) of
// the process's user that no other user may enter, as
// PlatformMakePrivateDirectory makes it: what lies in it was put there by
// that user's processes.
bool PlatformDirectoryIsPrivate(const std::string& nativePath);

// Makes a new, empty regular file (readable and writable as the process's
// file mode mask allows), never touching one that is there already, even one
// another process makes at the same moment.
ECreateFileStatus PlatformCreateNewFile(const std::string& nativePath);

enum EAllocateFileStatus : int {
  kAllocateFileOk = 0,
  kAllocateFileExists = 1,   // something is there already (left untouched)
  kAllocateFileNoSpace = 2,  // the disk or the user's quota is full (nothing is left)
  kAllocateFileFailed = 3,   // no such directory, no permission ... (nothing is left)
};

// Makes a new regular file of `size` zero bytes whose every block is on the
// disk, as PlatformCreateNewFile makes an empty one: a file mapped into
// memory and written there must have its blocks, or the write kills the
// process when the disk is full.
EAllocateFileStatus PlatformAllocateNewFile(const std::string& nativePath, uint64_t size);

// Which file a path names now (symbolic links followed) or a descriptor
// has open: its device and node. Two identities are equal exactly when
// they are one file.
struct SFileIdentity {
  uint64_t device = 0;
  uint64_t node = 0;
  bool operator==(const SFileIdentity& other) const {
    return device == other.device && node == other.node;
  }
};
// False (identity left as it was) when nothing is there.
bool PlatformFileIdentity(const std::string& nativePath, SFileIdentity& identity);
bool PlatformDescriptorIdentity(int descriptor, SFileIdentity& identity);

// Whether an error number of the system says that the disk, or the user's
// quota on it, is full.
bool PlatformIsNoSpaceError(int error);

// Removes the file (or symbolic link); false when nothing was removed.
bool PlatformRemoveFile(const std::string& nativePath);

// Gives the file a new name in one step: a file that the new name named
// before is replaced, and no moment passes in which the name is missing.
// Both names must lie on one file system (in one directory, say); false
// when nothing was renamed.
bool PlatformRenameFile(const std::string& fromNativePath, const std::string& toNativePath);

// Makes a symbolic link at linkNativePath that names targetNativePath;
// false when something is there already or the link cannot be made.
bool PlatformMakeSymbolicLink(const std::string& targetNativePath, const std::string& linkNativePath);

// The path a symbolic link names, as it was written (relative to the
// link's directory unless absolute); false when the path is no symbolic
// link or cannot be read.
bool PlatformReadSymbolicLink(const std::string& linkNativePath, std::string& target);

// The longest path the system opens, in bytes.
size_t PlatformMaxPathLength();
// The longest name of one directory entry, in bytes.
size_t PlatformMaxNameLength();

// Makes a new directory inside the parent, named the prefix and six
// characters no other directory there has, readable by the user only;
// false (made emptied) when none could be made. Made ends in '/'.
bool PlatformMakePrivateDirectory(const std::string& nativeParent, const std::string& prefix,
                                  std::string& made);
// Removes an empty directory; false when it is not there or not empty.
bool PlatformRemoveEmptyDirectory(const std::string& nativePath);

// This process's id: a child made by fork answers its own.
uint32_t PlatformProcessId();
// False when no process of that id runs on this machine any more (one
// that runs as another user counts as running).
bool PlatformProcessRuns(uint32_t processId);

// Whether the process's standard error goes to a terminal (where a line
// may be rewritten in place) rather than to a file or a pipe.
bool PlatformStandardErrorIsTerminal();
