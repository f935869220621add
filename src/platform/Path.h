// File names between the engine's Windows habits and the POSIX file system.
//
// The engine spells names in Windows-1252 with '\' or '/' separators, may
// put a drive prefix in front, and expects names to match whatever their
// case (as the Windows file system does). ToNativePath turns such a name
// into the UTF-8 path to hand to the system; FromNativePath goes back.
// Nothing here opens files; the resolution reads directories only.
#pragma once

#include <string>

// '\' becomes '/', a leading drive prefix "X:" is dropped, the text becomes
// UTF-8. When that exact spelling does not exist, the name is resolved one
// component at a time, each component matching an existing entry of its
// directory case-insensitively (the exact spelling first, otherwise the
// smallest matching spelling in byte order, so the choice is stable). A
// component that matches nothing is kept as written, and so is everything
// behind it: a new file can be created in an existing directory.
std::string ToNativePath(const std::string& name);

// A path the system handed out (UTF-8) as 1252 text; separators stay '/'.
std::string FromNativePath(const std::string& nativePath);
