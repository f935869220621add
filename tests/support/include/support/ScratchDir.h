// A scratch directory for tests: a fresh, uniquely named directory under the
// system's temporary directory, removed with everything in it when the
// object goes. Helpers write and read files inside it by relative name.
//
// Names given to the helpers are native (UTF-8) relative paths; a test that
// needs a 1252 name on disk converts it first. Failures answer false or an
// empty text; nothing throws. Owns the directory; not copyable.
#pragma once

#include <filesystem>
#include <string>

class CScratchDir {
 public:
  CScratchDir();
  ~CScratchDir();
  CScratchDir(const CScratchDir&) = delete;
  CScratchDir& operator=(const CScratchDir&) = delete;

  // False when no directory could be made; every helper then fails.
  bool IsValid() const { return !root_.empty(); }
  const std::filesystem::path& Path() const { return root_; }
  // The directory as text with a trailing '/'.
  std::string PathText() const;
  // The full path of a name inside the directory.
  std::filesystem::path FilePath(const std::string& relativeName) const;
  std::string FilePathText(const std::string& relativeName) const;

  // Writes the bytes as the whole file (directories on the way are made).
  bool WriteFile(const std::string& relativeName, const std::string& bytes) const;
  // The whole file; false (bytes emptied) when it cannot be read.
  bool ReadFile(const std::string& relativeName, std::string& bytes) const;
  // The whole file, or the empty text when it cannot be read.
  std::string ReadFile(const std::string& relativeName) const;
  bool Exists(const std::string& relativeName) const;
  bool MakeDirectory(const std::string& relativeName) const;

 private:
  std::filesystem::path root_;
};
