// What the English analysis benchmarks build before they measure: the
// installation's English tables and word list, a flat main dictionary of
// the headwords and the companion index of every form the tables generate,
// written by the project's own writers into a scratch directory, and a
// table provider that reads from it.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "morphology/Inflector.h"
#include "morphology/LanguageTableProvider.h"

namespace english_dictionary_setup {

// A file of the source tree's data/ folder, whole; empty when missing.
std::string ReadDataFile(const std::string& relative);

// Tables read from one directory.
class CDirectoryProvider : public CTableFileProvider {
 public:
  void SetDirectory(const std::string& directory) { directory_ = directory; }

 protected:
  CFileBase* OpenTableFile(const CRefString& name) override;

 private:
  std::string directory_;
};

struct SHeadword {
  std::string text;  // ASCII: the list and the synthetic words need no accents
  uint8_t category;
  uint8_t inflectionClass;
};

// The installation's word list ("<pos> <class> <headword>"), each headword
// once; `seen` receives the headwords.
std::vector<SHeadword> ReadInstallationHeadwords(std::set<std::string>& seen);

// The English .VER and .MOD tables in the directory.
bool InstallEnglishTables(const std::string& directory);

// The flat main dictionary `base`.IDD of the headwords.
bool WriteMainDictionary(const std::vector<SHeadword>& words, const std::string& base);

// The companion index `base`.IID of every generated form; each surface
// form goes to `onSurface` as it is filed.
bool WriteFormIndex(const CInflectorRef& inflector, const std::vector<SHeadword>& words,
                    const std::string& base,
                    const std::function<void(const std::string&)>& onSurface);

}  // namespace english_dictionary_setup
