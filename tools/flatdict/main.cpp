// flatdict: makes a flat main dictionary file from its readable source or
// from a keyed-file dictionary.
//
//   flatdict [--block-size N] <source.txt> <output.IDD>
//   flatdict [--block-size N] --keyed <first> <second> <base> <output.IDD>
//
// The source format is described in storage/flat/FlatDictionarySource.h.
// A keyed-file dictionary is named by its base name (the set base.CDS, or
// base.CDD and base.CDI) and its two languages, by letter (E S G F I P) or
// code ("germ"). After writing, the tool opens the file with the
// dictionary reader and reads every entry back. A line that does not
// parse, an entry the file cannot hold (named with its line and key), or a
// file that cannot be written or read back is reported through the message
// hook (standard error here) and the exit code is not zero.
#include <cstdint>
#include <cstring>
#include <string>

#include "base/files/FileRoles.h"
#include "base/core/MessageHook.h"
#include "base/files/OpenByRole.h"
#include "base/strings/RefString.h"
#include "base/files/Stream.h"
#include "model/grammar/LanguageTable.h"
#include "platform/Path.h"
#include "storage/dictionaries/CtreeDictTable.h"
#include "storage/records/DictRecordStore.h"
#include "storage/dictionaries/FlatDictionaryCopy.h"
#include "storage/flat/FlatDictionaryFile.h"
#include "storage/flat/FlatDictionarySource.h"
#include "storage/flat/FlatDictionaryWriter.h"

namespace {

enum : int { kExitOk = 0, kExitBadSource = 1, kExitUsage = 2, kExitFile = 3, kExitReadBack = 4 };

void Report(const CRefString& text) {
  CallMessageHook(CRefString::TextConcat("flatdict: ", text).GetText());
}

// Opens the written file and decodes every entry, walking it in key order.
bool ReadsBack(const CRefString& name, int32_t language, int32_t otherLanguage, uint32_t entries) {
  CDict700RecordStore store(language, otherLanguage);
  CFlatDictionaryFile file(name, &store, kFlatEntryRecords);
  if (!file.IsOpen() || file.GetEntryCount() != entries) return false;
  if (entries == 0) return true;
  SFlatPosition position;
  if (!file.ReadAt(position)) return false;
  uint32_t read = 1;
  while (file.ReadNext(position)) ++read;
  return read == entries && file.GetStatus() == 0 && store.GetStatus() == 0;
}

bool ParseBlockSize(const char* text, uint32_t& blockSize) {
  if (*text == '\0' || std::strlen(text) > 3) return false;
  blockSize = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return false;
    blockSize = blockSize * 10 + static_cast<uint32_t>(*c - '0');
  }
  return true;
}

int32_t ParseLanguage(const char* text) {
  if (std::strlen(text) == 1) return LanguageIdFromLetter(text[0]);
  return LanguageIdFromCode(text);
}

// The entries of the readable source in the writer.
int FillFromSource(const CRefString& sourceName, CFlatDictionaryWriter& writer, int32_t& language,
                   int32_t& otherLanguage) {
  std::string text;
  if (!ReadWholeFileByRole(kRoleAsGiven, sourceName, text)) {
    Report(CRefString::TextConcat("cannot read ", sourceName));
    return kExitFile;
  }
  CFlatDictionarySource source;
  if (!source.Parse(text) || !source.WriteTo(writer)) {
    Report(sourceName + ": " + source.GetMessage());
    return kExitBadSource;
  }
  language = source.GetLanguage();
  otherLanguage = source.GetOtherLanguage();
  return kExitOk;
}

// The entries of a keyed-file dictionary in the writer.
int FillFromKeyed(const CRefString& baseName, int32_t language, int32_t otherLanguage,
                  CFlatDictionaryWriter& writer) {
  CCtreeDictTable table(language, otherLanguage, baseName, kCtreeDictOpen, CRefString());
  CRefString message;
  if (!CopyTableToFlatWriter(table, writer, message)) {
    Report(baseName + ": " + message);
    return kExitBadSource;
  }
  return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  SetMessageHook(WriteMessageToStandardError);
  const char* const usage =
      "usage: flatdict [--block-size N] <source.txt> <output.IDD>\n"
      "       flatdict [--block-size N] --keyed <first> <second> <base> <output.IDD>";
  int next = 1;
  uint32_t blockSize = 0;
  if (argc > next + 1 && std::strcmp(argv[next], "--block-size") == 0) {
    if (!ParseBlockSize(argv[next + 1], blockSize)) {
      Report("the block size is a number from 1 to 255");
      return kExitUsage;
    }
    next += 2;
  }
  const bool keyed = argc > next && std::strcmp(argv[next], "--keyed") == 0;
  if (argc - next != (keyed ? 5 : 2)) {
    Report(usage);
    return kExitUsage;
  }
  const CRefString outputName =
      CRefString(FromNativePath(argv[argc - 1]).c_str()).MakeAbsolutePath();

  CFlatDictionaryWriter writer(kFlatEntryRecords);
  if (!writer.SetBlockSize(blockSize)) {
    Report(writer.GetMessage());
    return kExitUsage;
  }
  int32_t language = kLanguageNone;
  int32_t otherLanguage = kLanguageNone;
  int result = kExitOk;
  if (keyed) {
    language = ParseLanguage(argv[next + 1]);
    otherLanguage = ParseLanguage(argv[next + 2]);
    if (language == kLanguageNone || otherLanguage == kLanguageNone) {
      Report("the languages are letters (E S G F I P) or codes (\"germ\")");
      return kExitUsage;
    }
    const CRefString baseName =
        CRefString(FromNativePath(argv[next + 3]).c_str()).MakeAbsolutePath();
    result = FillFromKeyed(baseName, language, otherLanguage, writer);
  } else {
    result = FillFromSource(CRefString(FromNativePath(argv[next]).c_str()), writer, language,
                            otherLanguage);
  }
  if (result != kExitOk) return result;

  if (!writer.Write(kRoleAsGiven, outputName)) {
    Report(writer.GetMessage());
    const int32_t status = writer.GetStatus();
    return status == TBL_CANT_CREATE || status == TBL_WRITE_ERROR ? kExitFile : kExitBadSource;
  }
  if (!ReadsBack(outputName, language, otherLanguage, writer.GetEntryCount())) {
    Report(outputName + ": the written file does not read back");
    return kExitReadBack;
  }
  return kExitOk;
}
