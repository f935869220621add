// Free names for temporary files: base + a decimal number 0-999 + ".$$$",
// then the same numbers with ".$$1".
//
// MakeFreeTempFileName only looks: the name it answers may be taken a
// moment later, so nothing creates a file through it. CreateFreeTempFile
// creates the first free candidate exclusively (a file that is there
// already, whoever made it, is never opened, truncated or deleted) and
// fails when every candidate is taken or the directory refuses.
#pragma once

#include <string>

#include "base/strings/RefString.h"

// The candidate names in turn; the first one no file has (role 5), or
// "xxxxyyyy.zzz" when all 2,000 are there.
CRefString MakeFreeTempFileName(const CRefString& base);

// Creates a new empty file under the first candidate name that is free;
// name receives it. False (name emptied) when none could be created.
[[nodiscard]] bool CreateFreeTempFile(const CRefString& base, CRefString& name);

// A directory of the process's own inside the temporary directory (role
// 5), readable by the user only, removed with RemovePrivateTempDirectory
// once the files the caller made in it are gone. Empty when none could be
// made. Its name holds the process's id, and the process holds a lock on a
// file in it for as long as it is in use (the lock goes with the process,
// however it ends). The first call of a process removes the directories
// (and their files) that killed runs left: directories of this user that
// no other user may enter, holding a lock file whose lock is free.
CRefString MakePrivateTempDirectory();
void RemovePrivateTempDirectory(const CRefString& directory);

// Ties a file outside the private directory to it, one at a time: when a
// later process clears the directory as one a killed run left, the file
// goes too (the file a document is written to beside its target). The tie
// records the file's path, device and node and the node's last change: the
// clearing removes only the file that was tied, as it was tied, never
// another put under its name since, and
// the file's name must hold the directory's process id and a '-' behind
// it. The caller unties before the file leaves its name (renamed or
// removed). False when the file is no regular file or the tie cannot be
// made. REQUIRES: nativeFile is absolute.
bool TieToPrivateTempDirectory(const CRefString& directory, const std::string& nativeFile);
// Unties the file again (it was renamed or removed by its own process).
void UntieFromPrivateTempDirectory(const CRefString& directory);
