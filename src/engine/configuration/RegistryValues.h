// The installation values the engine reads from the registry: the shared
// directory (SharedPath) and the dictionary order (DictionaryOrder) of an
// engine server. On this system the registry is the settings file
// `registry.ini` in the program directory (platform/Registry.h gives its
// format); a value is the default value of the key
//   LXAPI\Servers\<server name>\<value name>
// where the server name is the short form of the program directory, a
// backslash and "tivorenza", with every backslash in it turned into a
// forward slash. So for a program in C:\PROGRA~1\XYZ the shared directory is
// the "@=" line of the section
//   [LXAPI\Servers\C:/PROGRA~1/XYZ/tivorenza\SharedPath]
//
// Values are read into a buffer of 256 bytes: a value of 256 bytes or more
// (with its terminating zero it would not fit) reads as empty, as does a
// missing file, key or value. Nothing is reported.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"
#include "base/strings/WideString.h"

// The longest server name a key is made of, and the buffer a value is read
// into (terminating zero included).
inline constexpr uint32_t kMaxRegistryServerNameLength = 255;
inline constexpr uint32_t kRegistryValueBufferSize = 256;

// The server name with every backslash replaced by a forward slash. A name
// longer than kMaxRegistryServerNameLength is refused: the answer is empty.
CRefString ToRegistryServerName(const CRefString& server);

// The key path of a server's value: "LXAPI\Servers\", the registry form of
// the server name, "\" and the value name. Empty when the server name is
// refused.
CRefString MakeServerRegistryKey(const CRefString& server, const CRefString& valueName);

// The default value of the server's key for the value name, read from the
// settings file of the program directory (role 0). Both names are narrowed
// to 8 bits first (characters of 256 and above become '.'). Empty when
// absent, too long, or when the server name is refused.
CWideString ReadServerRegistryValue(const CWideString& server, const CWideString& valueName);
