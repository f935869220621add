// Directory roles: files are named by a role (which directory) and a name;
// a bare name is completed with its role's directory, so nothing else in
// the system builds absolute paths by hand. Also the file functions that
// work by role (exists, delete, size) and the one program-wide directory
// search.
//
// Role directories end in their separator ('\' or '/'; a directory given
// without one gets the kind it already uses, '\' when it has none) or are
// empty. A name that holds '\', '/' or ':' is taken as it is. Nothing here
// reports to the user: missing files answer false or -1. Not thread-safe:
// the roles and the search are globals of the one thread.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"

enum : int {
  kRoleProgram = 0,      // the program directory
  kRoleData = 1,         // the working data directory (switch A)
  kRoleSecondData = 2,   // an optional second data directory (switch D)
  kRoleAsGiven = 3,      // names are used as they are
  kRoleInitialData = 4,  // role 1 as it stood when InitDirectories ran
  kRoleTemporary = 5,    // temporary files
  kRoleDictionary = 6,   // the engine's switch Q, upper-cased
  kRoleShared = 7,       // the shared directory, upper-cased
  kRoleCount = 8,
};

// Start-up and the role directories.
// Role 4 = role 1 as it stands; role 5 = the temporary directory; roles 0
// and 1 = the program directory; role 2 empty. The first call also makes
// the open-stream list's anchor; when that fails, "Out of memory!!!" goes to
// the message hook and the program ends with exit code 1. Answers true.
[[nodiscard]] bool InitDirectories(const CRefString& programDirectory);
void SetDirectoryA(const CRefString& directory);
void SetDirectoryD(const CRefString& directory);
// These two store the directory upper-cased.
void SetDirectoryQ(const CRefString& directory);
void SetSharedDirectory(const CRefString& directory);
CRefString GetProgramDirectory();
CRefString GetDirectoryQ();
CRefString GetSharedDirectory();
// Any role's directory; empty for role 3 and unknown roles.
CRefString GetRoleDirectory(int role);

// Completes the name in place with the role's directory, unless the name
// holds '\', '/' or ':', or the role is 3 or unknown.
void QualifyPath(int role, CRefString& name);

// By role. An empty name answers false (or -1).
// True when the qualified file exists on disk (nothing is opened); for
// role 0 also when the archive test (below) knows the name's file-name part.
bool FileExistsByRole(int role, const CRefString& name);
bool DeleteFileByRole(int role, const CRefString& name);
// The size of the file, or -1 when it cannot be opened for reading. The
// flag is accepted for the callers' sake and changes nothing.
int32_t GetFileSizeByRole(int role, const CRefString& name, int flag);

// The one directory search of the program (see platform/DirectorySearch.h
// for the pattern). Starting a search ends the one running. Names come
// back without directory; an empty name (and false) when nothing (more)
// matches. Callers pass 0 as the unused argument.
bool FindFirstFileName(const CRefString& pattern, int unused, CRefString& name);
bool FindNextFileName(CRefString& name);
void EndFindFile();

// At program end: empties the archive list (through the release hook),
// ends the search and releases every role directory.
void ReleaseFileLayer();

// Hooks of the archive unit, which mounts archives above this layer.
// The test answers whether a mounted archive holds a member of that bare
// file name; the release empties the list of mounted archives. Null
// removes a hook.
using ArchiveMemberTest = bool (*)(const CRefString& fileName);
void SetArchiveMemberTest(ArchiveMemberTest test);
using ArchiveListRelease = void (*)();
void SetArchiveListRelease(ArchiveListRelease release);
