// File names between the engine's Windows habits and the POSIX file system.
//
// The engine spells names in Windows-1252 with '\' or '/' separators, may
// put a drive prefix in front, and expects names to match whatever their
// case (as the Windows file system does). ToNativePath turns such a name
// into the path to hand to the system; FromNativePath goes back.
// Nothing here opens files; the resolution reads directories only.
//
// A path is the system's bytes, whatever they spell: a folder may be named
// in any script, or in bytes that are no UTF-8 at all. The engine's spelling
// keeps every character Windows-1252 has as its 1252 byte (so "M\xFCller"
// shows as the user wrote it) and every other byte of the path as the
// 1252 code 0x81, which no character has, and two hexadecimal digits
// (upper case written, either case read, so case folding does no harm).
// U+0081 travels the same way. Thus the way there and back is lossless:
// NativeSpelling(FromNativePath(p)) == p for every path p, and
// ToNativePath(FromNativePath(p)) names p again, but where the engine's
// own habits read p otherwise: a '\' is a separator to it, and a leading
// "X:" a drive.
#pragma once

#include <string>

// '\' becomes '/', a leading drive prefix "X:" is dropped, the text becomes
// the system's bytes (NativeSpelling). When that exact spelling does not
// exist, the name is resolved one component at a time, each component matching an existing entry of its
// directory case-insensitively (the exact spelling first, otherwise the
// smallest matching spelling in byte order, so the choice is stable). A
// component that matches nothing is kept as written, and so is everything
// behind it: a new file can be created in an existing directory.
std::string ToNativePath(const std::string& name);

// A path the system handed out as the engine's text; separators stay '/'.
std::string FromNativePath(const std::string& nativePath);

// The system's bytes the engine's text spells, as they are: no separator
// changed, no case resolved. For text that holds a path, such as a message
// naming a file (1252 text without the escape converts as Win1252ToUtf8).
std::string NativeSpelling(const std::string& text);

// A path read from a text file the system's tools wrote (the build writes
// the installation's engine.cfg): well-formed UTF-8 is the system's bytes
// and becomes the engine's spelling of them; anything else is taken as
// 1252 text already, as a file written in 1252 spells it.
std::string FromWrittenPath(const std::string& written);
