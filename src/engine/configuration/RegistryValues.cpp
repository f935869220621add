/*
 * Builds a section key from a server name and a value name and looks that key up in the settings
 * file. A refused server name travels down as an empty string, so the lookup ends before the file
 * is touched.
 */
#include "engine/configuration/RegistryValues.h"

#include <string>

#include "base/files/FileRoles.h"
#include "platform/Registry.h"

CRefString ToRegistryServerName(const CRefString& server) {
  if (server.GetLength() > kMaxRegistryServerNameLength) return CRefString();
  CRefString name = server;
  for (uint32_t i = 0; i < name.GetLength(); ++i) {
    if (name.GetAt(i) == '\\') name.SetAt(i, '/');
  }
  return name;
}

CRefString MakeServerRegistryKey(const CRefString& server, const CRefString& valueName) {
  const CRefString name = ToRegistryServerName(server);
  // An empty server name stops here as well as one of 256 characters or more, so no key is made
  // with nothing between its backslashes.
  if (name.IsEmpty()) return CRefString();
  CRefString key = "LXAPI\\Servers\\";
  key.Append(name);
  key.AppendChar('\\');
  key.Append(valueName);
  return key;
}

CWideString ReadServerRegistryValue(const CWideString& server, const CWideString& valueName) {
  const CRefString key =
      MakeServerRegistryKey(CRefString::FromWide(server), CRefString::FromWide(valueName));
  if (key.IsEmpty()) return CWideString();
  CRefString settings = kRegistrySettingsFileName;
  QualifyPath(kRoleProgram, settings);
  std::string value;
  if (PlatformReadRegistryDefault(settings.GetText(), key.GetText(), kRegistryValueBufferSize,
                                  value) != kRegistryOk) {
    return CWideString();
  }
  return CRefString::FromBytes(value.data(), static_cast<uint32_t>(value.size())).ToWide();
}
