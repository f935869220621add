// Opening files by role: the four functions through which the system gets
// a file object for a role and a name, deciding between a loose file on
// disk and a member of a mounted `.lex` archive.
//
// Only reading looks into archives. OpenFileByRole searches the archives
// that lie in the same directory as the requested file (directories compare
// upper-cased, '\' and '/' alike); OpenFileInAnyArchive searches them all.
// A loose file on disk always wins over a member.
//
// Every object handed out is on the open-stream list (so loose files may be
// closed idle and reopen themselves); the caller owns it and deletes it.
// Failure is a null answer: nothing is reported to the user.
#pragma once

#include <string>

#include "base/strings/RefString.h"
#include "base/files/Stream.h"

// For reading: the loose file (read-only, shared) when it exists, else the
// member of the first archive of the same directory that holds it, else
// null.
CFileBase* OpenFileByRole(int role, const CRefString& name);
// As OpenFileByRole, but archives of every directory are searched, and the
// loose file is opened for reading and writing (shared unless role 0).
CFileBase* OpenFileInAnyArchive(int role, const CRefString& name);
// The existing loose file for reading and writing with sharing; null when
// it cannot be opened.
CWin32File* OpenFileForUpdateByRole(int role, const CRefString& name);
// A new (or truncated) loose file for reading and writing with sharing;
// null when it cannot be created. The create mode is accepted for the
// callers' sake and changes nothing.
CWin32File* CreateFileByRole(int role, const CRefString& name, int createMode);

// The whole content of the file OpenFileByRole finds, into bytes; false
// when it cannot be opened or read in full.
[[nodiscard]] bool ReadWholeFileByRole(int role, const CRefString& name, std::string& bytes);
