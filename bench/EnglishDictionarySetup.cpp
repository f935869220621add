/*
 * Turns the source tree's English data into dictionary files on disk. Headwords read from the word
 * list feed two writers: one lays them out as text lines for the flat dictionary's parser, the
 * other runs them through the caller's inflector and files each surface form under its lookup key,
 * pointing back to the headword. Category and inflection class travel with the headword, so the
 * index is generated from the same classes the main dictionary stores. The builders return false
 * at their first failing step.
 */
#include "EnglishDictionarySetup.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "base/files/FileRoles.h"
#include "base/files/OpenByRole.h"
#include "model/grammar/FeatureSpec.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "morphology/FormPlaceholders.h"
#include "morphology/MorphologyFileFormat.h"
#include "morphology/MorphologyTableBuilder.h"
#include "storage/records/DictRecordStore.h"
#include "storage/dictionaries/SecondaryIndexCodec.h"
#include "storage/flat/FlatDictionarySource.h"
#include "storage/flat/FlatDictionaryWriter.h"

namespace english_dictionary_setup {

namespace {

std::string Text(const CRefString& text) { return std::string(text.GetText(), text.GetLength()); }

// The key a form is filed under in the index: an English form ending in an
// apostrophe goes under the form without it, where the index looks it up.
std::string FiledKey(const CRefString& surface) {
  std::string key = Text(MakeDictionaryKey(surface, kLanguageEnglish));
  // Only one apostrophe goes: a key of dogs' is filed as dogs, beside the plain plural. The test
  // for empty is needed because back() requires a character.
  if (!key.empty() && key.back() == '\'') key.pop_back();
  return key;
}

}  // namespace

std::string ReadDataFile(const std::string& relative) {
  // The path starts from where this source was compiled, so the data folder must still stand there
  // at run time.
  const std::filesystem::path path =
      std::filesystem::path(__FILE__).parent_path() / ".." / "data" / relative;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  return text.str();
}

CFileBase* CDirectoryProvider::OpenTableFile(const CRefString& name) {
  // SetDirectory has to come first: with an empty directory the path would be "/" plus the name,
  // at the root.
  return OpenFileByRole(kRoleAsGiven, CRefString((directory_ + "/").c_str()) + name);
}

std::vector<SHeadword> ReadInstallationHeadwords(std::set<std::string>& seen) {
  std::vector<SHeadword> words;
  std::istringstream list(ReadDataFile("morphology/english/words.txt"));
  for (std::string line; std::getline(list, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string category;
    int inflectionClass = 0;
    std::string text;
    fields >> category >> inflectionClass >> text;
    // A short line, or a class that is no number, leaves text empty and is skipped. The first line
    // of a headword wins, and words already in `seen` on entry are left out.
    if (text.empty() || !seen.insert(text).second) continue;
    CRefString abbreviation(category.c_str());
    words.push_back(SHeadword{text, FindPartOfSpeechByAbbreviation(abbreviation),
                              static_cast<uint8_t>(inflectionClass)});
  }
  return words;
}

bool InstallEnglishTables(const std::string& directory) {
  const std::string source = ReadDataFile("morphology/english/tables.txt");
  if (source.empty()) return false;
  SMorphologyTables tables = BuildMorphologyTables(source);
  const CRefString base = CRefString((directory + "/").c_str());
  return WriteMorphologyTables(tables, kRoleAsGiven,
                               base + GetMorphologyFileName(kLanguageEnglish, "VER"),
                               base + GetMorphologyFileName(kLanguageEnglish, "MOD")) ==
         kMorphBuildOk;
}

bool WriteMainDictionary(const std::vector<SHeadword>& words, const std::string& base) {
  std::string text = "@languages E G\n";
  int serial = 0;
  for (const SHeadword& word : words) {
    // A first word of category 1 and class 3 becomes the fields word, 1, t0, three empty ones and
    // 3; the serial keeps the third field different for each headword.
    text += word.text + "\t" + std::to_string(word.category) + "\tt" + std::to_string(serial++) +
            "\t\t\t\t" + std::to_string(word.inflectionClass) + "\n";
  }
  CFlatDictionarySource source;
  CFlatDictionaryWriter writer(kFlatEntryRecords);
  return source.Parse(text) && source.WriteTo(writer) &&
         writer.Write(kRoleAsGiven, (base + ".IDD").c_str());
}

bool WriteFormIndex(const CInflectorRef& inflector, const std::vector<SHeadword>& words,
                    const std::string& base,
                    const std::function<void(const std::string&)>& onSurface) {
  // Gathered whole before writing, because several headwords can share a form, as leaf and leave
  // would share leaves. The map then yields each key once, in byte order.
  std::map<std::string, std::vector<CCodedText>> index;
  for (const SHeadword& word : words) {
    CCodedTextArray forms;
    const CRefString headword(word.text.c_str());
    if (!inflector.CollectForms(headword, word.category, word.inflectionClass, CFeatureSpecSet(),
                                forms)) {
      return false;
    }
    for (uint32_t f = 0; f < forms.GetCount(); ++f) {
      const CCodedText& form = forms.GetAt(f);
      const CRefStringArray surfaces = PlaceholderSurfaceWords(form.text);
      for (uint32_t s = 0; s < surfaces.GetCount(); ++s) {
        index[FiledKey(surfaces.GetAt(s))].push_back(
            CCodedText{0, form.formGroup, form.formNumber, headword});
        // The callback gets the form before FiledKey changes it, and again each time another form
        // repeats it.
        onSurface(Text(surfaces.GetAt(s)));
      }
    }
  }
  CFlatDictionaryWriter writer(kFlatCompanionRecords);
  CSecondaryIndexCodec codec;
  for (const auto& [key, items] : index) {
    CCodedTextArray list;
    for (const CCodedText& item : items) list.Append(item);
    codec.SetRecord(key.c_str(), list);
    // Encode must succeed before the buffer and length are read; a failure returns before Write is
    // reached.
    if (!codec.Encode() || !writer.Add(key.c_str(), codec.GetBuffer(), codec.GetRecordLength())) {
      return false;
    }
  }
  return writer.Write(kRoleAsGiven, (base + ".IID").c_str());
}

}  // namespace english_dictionary_setup
