/*
 * Makes the starting inputs of the fuzz targets and writes each as a file in a directory named
 * after its target. Some seeds are produced by the program's own writers and codecs from the
 * installation's source data or from small made-up content; others are texts or bytes written out
 * by hand. WriteSeedCorpus creates one CSeedWriter per target and hands it to the function that
 * knows that target's input layout: a leading selector byte, several parts joined by
 * JoinFuzzInput, or plain bytes. A failure marks the writer and the remaining seeds are still
 * made. Content that can only be written to a path goes through scratch files in the fuzz
 * environment's directory, which are removed after being read.
 */
#include "SeedCorpus.h"

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "FuzzLanguages.h"
#include "FuzzTarget.h"
#include "OptionFiles.h"
#include "PivotPairs.h"
#include "RuleBaseInput.h"
#include "RuleBaseSource.h"
#include "VerbisteTemplates.h"
#include "WordClasses.h"
#include "base/strings/BlockDyn.h"
#include "base/files/TextTableFile.h"
#include "base/files/TextTableWriter.h"
#include "compiler/driver/RuleTextCompilerService.h"
#include "documents/file/MdfFile.h"
#include "documents/mdf/MdfElement.h"
#include "documents/mdf/MdfElementList.h"
#include "documents/mdf/MdfSink.h"
#include "documents/mdf/MdfValue.h"
#include "engine/configuration/EngineCommandLine.h"
#include "model/elements/PairRef.h"
#include "model/elements/TransWord.h"
#include "model/elements/TransWordArchive.h"
#include "model/grammar/AttributeTable.h"
#include "model/grammar/FeatureSpec.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/grammar/SlotTable.h"
#include "model/grammar/TaggedValue.h"
#include "model/rules/image/ConstantPool.h"
#include "model/rules/image/ObjectCode.h"
#include "model/tree/GroupNode.h"
#include "model/rules/ObjectPath.h"
#include "model/elements/ParseArchive.h"
#include "model/tree/ParseTree.h"
#include "model/tree/TextNodes.h"
#include "model/tree/TreeArchive.h"
#include "model/tree/WordNode.h"
#include "morphology/MorphologyTableBuilder.h"
#include "platform/Text.h"
#include "storage/records/DictRecordStore.h"
#include "storage/dictionaries/SecondaryIndexCodec.h"
#include "storage/flat/FlatDictionaryFile.h"
#include "storage/flat/FlatDictionarySource.h"
#include "storage/flat/FlatDictionaryWriter.h"
#include "storage/keyed/FileResource.h"
#include "storage/rules/CtreeRuleBase.h"
#include "storage/rules/RuleRecords.h"
#include "support/LexArchiveWriter.h"
#include "workbench/common/WindowPlacement.h"

namespace {

using Bytes = std::string;

// Collects the seeds of one target and writes them.
class CSeedWriter {
 public:
  // Uses the error-code form of create_directories, so a directory that cannot be made is noted in
  // ok_ instead of thrown. A directory that already exists is no error.
  CSeedWriter(const std::filesystem::path& root, const char* target) : directory_(root / target) {
    std::error_code error;
    std::filesystem::create_directories(directory_, error);
    if (error) ok_ = false;
  }

  // Replaces a file of the same name, so names must differ within one target or the later seed
  // wins. A failed open leaves the stream bad as well, so the one test after the write covers
  // both.
  void Add(const std::string& name, const Bytes& bytes) {
    std::ofstream out(directory_ / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) ok_ = false;
  }
  // The seed, and the same cut to half its length and to its first byte.
  void AddWithCuts(const std::string& name, const Bytes& bytes) {
    // The cuts are made on the finished bytes, so a joined seed may break off inside a part. For
    // five bytes the half keeps two. Empty bytes are fine, as position 0 is valid in an empty
    // string.
    Add(name, bytes);
    Add(name + "-half", bytes.substr(0, bytes.size() / 2));
    Add(name + "-first", bytes.substr(0, 1));
  }
  void Fail() { ok_ = false; }
  bool IsOk() const { return ok_; }

 private:
  std::filesystem::path directory_;
  // Nothing sets this back to true: one failure marks the writer for good.
  bool ok_ = true;
};

// A file that cannot be opened gives an empty string and no error; a caller notices only when
// parsing the result fails. Binary mode keeps CR LF pairs as they stand in the file.
Bytes ReadSource(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

Bytes FromBlock(const CBlockDyn& block) {
  return Bytes(reinterpret_cast<const char*>(block.GetData()), block.GetLength());
}

// An encoding that fails gives empty bytes and marks no writer. The bytes are copied out of the
// codec's buffer, so the codec may go away afterwards.
Bytes FromCodec(CRecordCodec& codec) {
  if (!codec.Encode()) return Bytes();
  return Bytes(reinterpret_cast<const char*>(codec.GetBuffer()), codec.GetRecordLength());
}

// Puts the selector byte in front. It comes first so that the target can choose its reader before
// looking at the rest, and so that a half or first-byte cut of the seed still carries it.
Bytes Prefixed(uint8_t selector, const Bytes& bytes) {
  return Bytes(1, static_cast<char>(selector)) + bytes;
}

// ---- Flat dictionaries --------------------------------------------------------------

constexpr const char* kSmallDictionarySource =
    "@languages E F\n"
    "@description Fuzz seed\n"
    "@abbreviations e.g.|etc.\n"
    "house\tNoun\tmaison\t+Feminine\tcomment\t\t3\n"
    "\tVerb\tloger\n"
    "go\tVerb\taller\n"
    "go on\tVerb\tcontinuer\t\t\tgo on\n"
    "L'\tArt.\tle\n";

// Parses the source text, hands its entries to the writer and builds the image. The steps are
// chained, so the first that fails ends the work, and image is assigned only when all of them
// succeed.
bool BuildFlatDictionary(const Bytes& source, Bytes& image) {
  CFlatDictionarySource parsed;
  CFlatDictionaryWriter writer(kFlatEntryRecords);
  CBlockDyn block;
  if (!parsed.Parse(source) || !parsed.WriteTo(writer) || !writer.Build(block)) return false;
  image = FromBlock(block);
  return true;
}

void FlatDictionarySeeds(CSeedWriter& seeds, CSeedWriter& sources, CSeedWriter& records,
                         const std::filesystem::path& data) {
  const Bytes core = ReadSource(data / "dictionaries" / "core" / "EF.txt");
  for (const auto& [name, source] : {std::pair<const char*, Bytes>{"core-EF", core},
                                     std::pair<const char*, Bytes>{"small", kSmallDictionarySource}}) {
    // The source text is kept before the build is tried, so a source that no longer builds still
    // gives its own seed.
    sources.Add(name, source);
    Bytes image;
    if (!BuildFlatDictionary(source, image)) {
      seeds.Fail();
      continue;
    }
    seeds.AddWithCuts(name, image);
    // The records of the entries, for the record codecs: a flat record as
    // the reader hands it over, and the keyed record of the same entry.
    const CBlockDyn block = CBlockDyn::FromBytes(image.data(), static_cast<uint32_t>(image.size()));
    // The file object is given the store's address: ReadEntry leaves the entry it found in the
    // store, from where GetEntryWord hands it to the keyed store below.
    CDict700RecordStore store(kLanguageEnglish, kLanguageFrench);
    CFlatDictionaryFile file(block, name, &store, kFlatEntryRecords);
    for (const char* key : {"HOUSE", "GO", "THE"}) {
      CBlockDyn bytes;
      // A key the dictionary does not hold is passed over without a failure. The small source has
      // entries for house and go but none for THE, so it gives records for the first two at most.
      if (!file.FindRecordBytes(key, bytes)) continue;
      records.Add(std::string("flat-") + name + "-" + key, Prefixed(1, JoinFuzzInput({"", FromBlock(bytes)})));
      if (!file.ReadEntry(key)) continue;
      CDictRecordStore keyed(kLanguageEnglish, kLanguageFrench);
      // Carries the same entry over into the other record format, so the two seeds differ in their
      // encoding and not in their content.
      keyed.SetEntry(store.GetEntryWord());
      records.Add(std::string("keyed-") + name + "-" + key, Prefixed(0, JoinFuzzInput({"", FromCodec(keyed)})));
    }
  }
  CFlatDictionaryWriter empty(kFlatEntryRecords);
  CBlockDyn block;
  // An image without entries. If the writer refuses to build one, the seed is left out and nothing
  // is marked as failed.
  if (empty.Build(block)) seeds.Add("empty-dictionary", FromBlock(block));
  seeds.Add("empty", "");
  sources.Add("empty", "");
}

// Each item is used twice: its encoded record becomes a seed for the record codecs, and the same
// record goes into the index image. The umlaut literals are split in two because a hex escape
// takes in every hex digit that follows, and the C of CK is one.
void CompanionIndexSeeds(CSeedWriter& seeds, CSeedWriter& records) {
  struct SItem {
    const char* key;
    const char* headword;
    uint8_t group;
    // Form number stored beside the group; 0 in the last item is what calls for the wide layout.
    uint8_t form;
  };
  // Sorted by key; the last item needs the wide layout (form byte 0).
  const SItem items[] = {{"CATS", "cat", 1, 2},          {"HOUSES", "house", 1, 2},
                         {"STOPPING", "stop", 1, 5},     {"WENT", "go", 1, 3},
                         {"ZUR\xDC" "CK", "zur\xFC" "ck", 0, 0}};
  CFlatDictionaryWriter writer(kFlatCompanionRecords);
  for (const SItem& item : items) {
    CCodedTextArray list;
    CCodedText text;
    text.text = item.headword;
    text.formGroup = item.group;
    text.formNumber = item.form;
    if (!list.Add(text)) seeds.Fail();
    CSecondaryIndexCodec codec;
    codec.SetRecord(item.key, list);
    const Bytes record = FromCodec(codec);
    // Unlike the other record seeds, which leave the first part empty, this one carries the key in
    // it.
    records.Add(std::string("companion-") + item.key, Prefixed(2, JoinFuzzInput({item.key, record})));
    if (!writer.Add(item.key, reinterpret_cast<const uint8_t*>(record.data()),
                    static_cast<uint32_t>(record.size()))) {
      seeds.Fail();
    }
  }
  CBlockDyn image;
  if (!writer.Build(image)) seeds.Fail();
  seeds.AddWithCuts("forms", FromBlock(image));
  seeds.Add("empty", "");
}

// One record for each of the selectors 3 to 7. Selectors 0 to 2 are used by the dictionary and
// companion seeds, which go into the same directory, so a new record kind needs a number and a
// name that are still free.
void RuleRecordSeeds(CSeedWriter& records) {
  CRuleGroupCodec group;
  group.SetText("phrase building");
  records.Add("rule-group", Prefixed(3, JoinFuzzInput({"", FromCodec(group)})));
  CRuleSetCodec set;
  set.SetText("noun phrases");
  set.SetGroup("phrase building");
  set.SetKind(2);
  records.Add("rule-set", Prefixed(4, JoinFuzzInput({"", FromCodec(set)})));
  CRuleBodyCodec body;
  // Bytes with both 0 and 255 among them, so that the stored image cannot be taken for a
  // zero-ended text.
  const uint8_t code[] = {1, 2, 3, 0, 255, 7};
  body.SetImage(CBlockDyn::FromBytes(code, sizeof code));
  body.SetGroup("agreement");
  body.SetKind(1);
  body.SetCompileState(CRuleBodyCodec::kCompiledPlain);
  records.Add("rule-body", Prefixed(5, JoinFuzzInput({"", FromCodec(body)})));
  CKeyedRuleCodec keyed;
  keyed.Items().Append("first", 1);
  // 70000 is more than 16 bits can hold, so a number field cut to two bytes would show.
  keyed.Items().Append("second", 70000);
  records.Add("keyed-rule", Prefixed(6, JoinFuzzInput({"", FromCodec(keyed)})));
  const CFileResource resource(1, "desc", "A user dictionary", true);
  uint8_t stored[CFileResource::kMaxStoredLength];
  // Only the bytes that WriteStored reports as used are copied; the rest of the buffer is
  // uninitialised.
  const uint32_t length = resource.WriteStored(stored, sizeof stored);
  records.Add("resource", Prefixed(7, JoinFuzzInput({"", Bytes(reinterpret_cast<char*>(stored), length)})));
  records.Add("empty", "");
}

// ---- Morphology ---------------------------------------------------------------------

constexpr const char* kMorphologyFolders[] = {"english", "spanish", "german",
                                              "french",  "italian", "portuguese"};
// Runs parallel to kMorphologyFolders: the same index must name the same language in both. That
// index also goes into the definition seeds, so the order is part of the seed format.
constexpr const char* kDefinitionFiles[] = {"English", "Spanish", "German",
                                            "French",  "Italian", "Portug"};

// Each language folder gives up to four kinds of seed: the source text, the two built tables and
// the definition file. The source and definition seeds are added whether or not the tables build.
void MorphologySeeds(CSeedWriter& tables, CSeedWriter& rules, CSeedWriter& sources,
                     CSeedWriter& definitions, const std::filesystem::path& data) {
  for (uint32_t i = 0; i < 6; ++i) {
    const std::filesystem::path folder = data / "morphology" / kMorphologyFolders[i];
    const Bytes source = ReadSource(folder / "tables.txt");
    const std::string name = kMorphologyFolders[i];
    sources.Add(name, source);
    // French and Italian take their verb classes from elsewhere at build
    // time; their hand-written part alone may not build, and need not.
    CMorphologyTableBuilder builder;
    uint32_t badLine = 0;
    std::vector<uint8_t> ver;
    std::vector<uint8_t> mod;
    if (ParseMorphologySource(source, builder, badLine) == kMorphBuildOk &&
        builder.BuildVer(ver) == kMorphBuildOk && builder.BuildMod(mod) == kMorphBuildOk) {
      // The language byte comes from what the source declared to the builder and not from the loop
      // index.
      const uint8_t selector = FuzzLanguageByte(builder.GetLanguage());
      tables.AddWithCuts(name, Prefixed(selector, Bytes(ver.begin(), ver.end())));
      rules.AddWithCuts(name, Prefixed(selector, Bytes(mod.begin(), mod.end())));
    } else if (i < 3) {
      // Only english, spanish and german, the first three folders, must build. For the other
      // three, portuguese among them, a failed build just means that no table seeds are written.
      tables.Fail();
    }
    // The definition file as the installation holds it: Windows-1252.
    const Bytes definition = Utf8ToWin1252(ReadSource(folder / (std::string(kDefinitionFiles[i]) + ".idf")));
    for (const uint8_t interface : {0, 2}) {
      // The folder index fills the low four bits of the selector and the interface number the bits
      // above: french (3) with interface 2 gives 0x23. The interface number also goes into the
      // name, so the two seeds do not overwrite each other.
      definitions.Add(name + "-" + std::to_string(interface),
                      Prefixed(static_cast<uint8_t>(i | (interface << 4)), definition));
    }
  }
  tables.Add("empty", "");
  rules.Add("empty", "");
  definitions.Add("empty", "");
  sources.Add("empty", "");
}

// ---- Options, settings and configuration ---------------------------------------------

void OptionSeeds(CSeedWriter& files, CSeedWriter& sources, const std::filesystem::path& data) {
  const Bytes source = ReadSource(data / "options" / "options.txt");
  sources.Add("options", source);
  sources.Add("empty", "");
  COptionFileSource parsed;
  // Without a parsed source there is nothing to make files from, so the function ends here and the
  // two fixed seeds at its end are not written either.
  if (!parsed.Parse(source)) {
    files.Fail();
    return;
  }
  // Counts through the language constants from English to Portuguese, one file for each target
  // language. One that cannot be made is marked and passed over, and the others still come.
  for (int32_t target = kLanguageEnglish; target <= kLanguagePortuguese; ++target) {
    Bytes bytes;
    if (!parsed.MakeFile(target, bytes)) {
      files.Fail();
      continue;
    }
    files.Add("target-" + std::to_string(target), bytes);
  }
  files.Add("empty", "");
  // Written by hand: a header and an end line with nothing between them.
  files.Add("header-only", "OptionFile\r\n1\r\n0\r\nend\r\n");
}

// The values reach the ends of the signed 16-bit range, 32767 and -32768, beside ordinary ones and
// a small negative position, so the written file holds signs and the longest 16-bit numbers.
void PlacementSeeds(CSeedWriter& seeds) {
  CWindowPlacement placement;
  placement.dictionaryWidth = 640;
  placement.dictionaryHeight = 480;
  placement.dictionaryX = -20;
  placement.dictionaryY = 32767;
  placement.inflectionWidth = 300;
  placement.inflectionHeight = 200;
  placement.inflectionX = 5;
  placement.inflectionY = -32768;
  const CFuzzEnvironment& environment = FuzzEnvironment();
  if (!placement.WriteFile(environment.Name("seed-Lorin.cfg"))) seeds.Fail();
  // The same file is written under its environment name and read back by its native path, because
  // ReadSource opens it with a standard stream. It is removed once its bytes are taken.
  seeds.Add("written", ReadSource(environment.NativeDirectory() + "seed-Lorin.cfg"));
  environment.RemoveFile("seed-Lorin.cfg");
  // Lines in another order than the fields above, with a width too large for 16 bits, a blank line
  // between them and one position line missing.
  seeds.Add("plain", "DICT_WIN_SIZE:640x480\r\nDICT_WIN_POS:10x20\r\nINFL_WIN_SIZE:99999x1\r\n\r\nINFL_WIN_POS:1x1\r\n");
  seeds.Add("empty", "");
}

void RegistrySeeds(CSeedWriter& seeds, const std::filesystem::path& data) {
  Bytes text = ReadSource(data / "options" / "registry.ini.in");
  const std::string marker = "@WB_REGISTRY_SERVER@";
  // The search starts at the front again after each replacement. It ends because the text put in
  // does not contain the marker. That text is the server path in the keys that the Registry target
  // asks for, so the two must be changed together.
  for (size_t at = text.find(marker); at != Bytes::npos; at = text.find(marker)) {
    text.replace(at, marker.size(), "C:/PROGRA~1/XYZ/tivorenza");
  }
  seeds.Add("installation", text);
  // The first section's key is in lower case where the target asks in mixed case. It holds a named
  // value, a quoted default value with spaces inside the quotes, and a second default value after
  // it.
  seeds.Add("values",
            "# comment\n[lxapi\\servers\\c:/progra~1/xyz/tivorenza\\sharedpath]\n"
            "name=ignored\n@=\"  C:\\SHARED\\  \"\n@=second\n"
            "[LXAPI\\Servers\\C:/PROGRA~1/XYZ/tivorenza\\DictionaryOrder]\n@=3,1,2\n");
  seeds.Add("empty", "");
}

// The named seed puts each switch name of the engine's own table on one line, so a switch added
// there comes into the corpus by itself.
void EngineConfigSeeds(CSeedWriter& seeds) {
  std::string named;
  for (uint32_t i = 0; i < kEngineSwitchNameCount; ++i) {
    named += std::string(" /") + GetEngineSwitchName(i);
  }
  seeds.Add("named", named + "\r\n");
  seeds.Add("letters", "/A C:\\DATA\\ /D second /Q dict /P prog /I import.txt ef\n");
  seeds.Add("stray", "first second -LIVE\n");
  // A switch that takes a value in the letters seed stands here as the last word, with no value
  // after it.
  seeds.Add("missing-values", "/I\n");
  seeds.Add("empty", "");
}

// Sentences for the source nodes with the coded texts of their links (a
// compound's source and target texts, well-formed and broken) and the
// bytes that pick the links' flags and features.
void SourceNodesSeeds(CSeedWriter& seeds) {
  // The four parts are the sentence, the two coded link texts and the settings bytes, in that
  // order. The helper keeps the order in one place for all the seeds of this target.
  const auto add = [&](const std::string& name, const Bytes& text, const Bytes& textA,
                       const Bytes& textB, const Bytes& settings) {
    seeds.AddWithCuts(name, JoinFuzzInput({text, textA, textB, settings}));
  };
  // Single-byte accented text. The literal is broken after the first escape because the D that
  // follows is a hex digit and would be taken into it.
  add("question", "\xBF" "D\xF3nde est\xE1 la casa? \xA1Hola!", "", "", "\x01\x02");
  add("quotes", "He said \"house.\" Then it's 256's 0's d\xE1-me-lo-to-do.", "",
      "", "\x43\x23\xC1");
  add("compound", "Haust\xFCr and Dachhaust\xFCr", "#BHaus--T\xFCr", "#Bhouse--door", "\x10");
  // The source text lacks the letter that follows the # sign in the seed above, and the target
  // text has one piece where two joined by -- stand above.
  add("compound-broken", "Haust\xFCr", "#--T\xFCr", "#Bhouse", "\x60");
  add("coded-many", "a-b-c-d-e-f", "#BDach--CHaus--T\xFCr", "#Broof--Chouse--", "\xFF");
  add("empty", "", "", "", "");
}

// Texts for the segmenter: sentences, markup with escapes, protected
// stretches, and the edges (open and nested tags, cut escapes, lone
// markers).
void TextSplitterSeeds(CSeedWriter& seeds) {
  // The parts are the text and the start and end markers of protected stretches. Empty markers
  // mean that the seed names no protected stretches.
  const auto add = [&](const std::string& name, const Bytes& text, const Bytes& start,
                       const Bytes& end) { seeds.AddWithCuts(name, JoinFuzzInput({text, start, end})); };
  add("sentences",
      "The cat, who was \"quite old\", sat down... Then J.R.R. Tolkien wrote 3.5 books (etc.)!? "
      "It costs $5 -- or 10% ==> don't ask. \x93" "Curly\x94 \x91marks\x92 \xBFQu\xE9? \xA1S\xED!",
      "", "");
  add("tagged", "<p><b>Bold</b> word<i>s</i> and \\060escaped\\062 <a href=x>link</a>.<br>", "",
      "");
  add("tag-open", "word <b", "", "");
  add("tag-nested", "one <a<b> two three", "", "");
  add("escape-cut", "x\\06", "", "");
  add("protected", "{{keep this}} word {{and}} {{this}}, more {{open", "{{", "}}");
  // The start marker comes three times and the end marker not once.
  add("markers-unmatched", "<P> <P> <P> text <P>", "<P>", "</P>");
  // The zero byte is appended as a character: written inside the literal it would end the C string
  // there, and the rest would be lost.
  add("tabs-lines", Bytes("a\tb\t\tc\r\nline two\n\x01") + '\0' + "end", "", "");
  seeds.Add("empty", "");
}

// Texts for the sentence cutter: sentences with abbreviations, numbers,
// quotes and brackets after the final mark, protected stretches inside and
// at the end, and marks without a following word.
void TextSentencesSeeds(CSeedWriter& seeds) {
  // Uses the same three parts as the splitter's seeds, in the same order: text, start marker, end
  // marker.
  const auto add = [&](const std::string& name, const Bytes& text, const Bytes& start,
                       const Bytes& end) { seeds.AddWithCuts(name, JoinFuzzInput({text, start, end})); };
  add("sentences", "Dr. Smith came. He left! Did he? It costs 3.5 euros. e.g. this.", "", "");
  add("quotes", "He said \"Go.\" Then (he left.) \x93Yes!\x94 she said. 'No.' Fine.", "", "");
  // One protected stretch has a full stop inside it, which looks like the end of a sentence, and
  // the last one ends the text with no mark after it.
  add("protected", "Press [[Ctrl+C]] now. [[a.b]] Smith. Say [[x y]]", "[[", "]]");
  // Sentence marks with no space after them, doubled marks, and full stops standing apart.
  add("attached", "End.Next one...two?!Three . . .", "", "");
  add("lines", "One.\r\nTwo.\tThree.\n\n", "", "");
  seeds.Add("empty", "");
}

// ---- Dictd -----------------------------------------------------------------------------

std::string DictdNumber(uint64_t value) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string digits;
  // Base 64 digits with the highest first, without padding. The test comes at the end so that 0
  // still gives one digit, A. 100 is 1 times 64 plus 36 and gives Bk.
  do {
    digits.insert(digits.begin(), kAlphabet[value % 64]);
    value /= 64;
  } while (value != 0);
  return digits;
}

// Writes the low bytes of the value, lowest first; what does not fit into the given count is
// dropped. 40 in two bytes becomes 28 00.
void PutLittleEndian(Bytes& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Raw deflate of each chunk on its own (a full flush between them); false
// when zlib refuses.
bool DeflateChunks(const Bytes& text, uint32_t chunkLength, int windowBits,
                   std::vector<Bytes>& chunks) {
  z_stream stream{};
  // The sign and size of windowBits choose the wrapping: a negative value gives bare deflate data,
  // as Dictzip needs, and 16 added to it gives a gzip header and trailer, as Gzip needs.
  if (deflateInit2(&stream, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  bool ok = true;
  // An empty text gives no chunks at all, and the result is still true. The chunk length must not
  // be 0, or the loop would not move on.
  for (size_t start = 0; start < text.size(); start += chunkLength) {
    const Bytes chunk = text.substr(start, chunkLength);
    const bool last = start + chunkLength >= text.size();
    // The 1024 spare bytes leave room for data that does not shrink and for the flush marker, so
    // one deflate call is enough for each of these small chunks.
    Bytes out(chunk.size() + 1024, '\0');
    // zlib declares its input pointer without const but does not write through it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chunk.data()));
    stream.avail_in = static_cast<uInt>(chunk.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    // A full flush ends the chunk on a byte boundary and forgets the earlier text, so a reader can
    // start inflating at the next chunk. The last chunk finishes the stream instead.
    if (deflate(&stream, last ? Z_FINISH : Z_FULL_FLUSH) == Z_STREAM_ERROR) ok = false;
    // avail_out now holds the unused room, so the subtraction leaves just the bytes that were
    // produced.
    out.resize(out.size() - stream.avail_out);
    chunks.push_back(out);
  }
  deflateEnd(&stream);
  return ok;
}

// A dictzip file: gzip with the "RA" field listing every chunk.
Bytes Dictzip(const Bytes& text, uint32_t chunkLength) {
  std::vector<Bytes> chunks;
  if (!DeflateChunks(text, chunkLength, -MAX_WBITS, chunks)) return Bytes();
  // The gzip signature, method 8 for deflate, and the flag that says an extra field follows the
  // fixed header.
  Bytes file = "\x1F\x8B\x08\x04";
  // A zero time stamp, so the header does not change from run to run.
  PutLittleEndian(file, 0, 4);
  file += '\0';
  file += '\x03';
  const auto count = static_cast<uint32_t>(chunks.size());
  // The extra field's length: four bytes for the subfield's name and length, and six bytes plus
  // two per chunk for its content. With three chunks this is 16, and the subfield's own length
  // below is 12.
  PutLittleEndian(file, 10 + 2 * count, 2);
  file += "RA";
  PutLittleEndian(file, 6 + 2 * count, 2);
  PutLittleEndian(file, 1, 2);
  PutLittleEndian(file, chunkLength, 2);
  PutLittleEndian(file, count, 2);
  // Each compressed size has two bytes, so a chunk must stay below 65536 bytes once compressed.
  for (const Bytes& chunk : chunks) PutLittleEndian(file, static_cast<uint32_t>(chunk.size()), 2);
  for (const Bytes& chunk : chunks) file += chunk;
  // The gzip trailer: checksum and length of the uncompressed text. It is written by hand because
  // bare deflate output has none.
  PutLittleEndian(file, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(text.data()),
                                                    static_cast<uInt>(text.size()))),
                  4);
  PutLittleEndian(file, static_cast<uint32_t>(text.size()), 4);
  return file;
}

Bytes Gzip(const Bytes& text) {
  std::vector<Bytes> chunks;
  // A chunk length one above the text's size makes a single chunk, and keeps the step above 0 for
  // an empty text. That case then gives no chunks and an empty result.
  if (!DeflateChunks(text, static_cast<uint32_t>(text.size() + 1), 16 + MAX_WBITS, chunks)) return Bytes();
  return chunks.empty() ? Bytes() : chunks[0];
}

void DictdSeeds(CSeedWriter& seeds) {
  Bytes index;
  Bytes text;
  // Must write the index lines before the text grows, since the text's size is then the entry's
  // offset. The headwords of one call share the offset and length. The first entry has 36 bytes,
  // so its line ends in A and k, and the next entry starts at k.
  const auto add = [&](const std::vector<std::string>& headwords, const Bytes& entry) {
    for (const std::string& headword : headwords) {
      index += headword + "\t" + DictdNumber(text.size()) + "\t" + DictdNumber(entry.size()) + "\n";
    }
    text += entry;
  };
  add({"00databaseinfo"}, "This is the database's description.\n");
  // Two headwords for one entry. The text has phonetic signs of several bytes each and an empty
  // pair of angle brackets.
  add({"abide", "abide by"}, "abide /əˈbaɪd/ <v> (abided /ə/ <>)\n1. bleiben <v>, verweilen\n2. ertragen [fig.]\n");
  add({"house"}, "house <n>\nHaus <neut>; Heim <n> [Am.]\n   note: indented\n");
  add({"cat"}, "cat, kitty <n>\nKatze <fem>, Kater <masc>\nthe animal\n");
  add({"nuevo"}, "nuevo, nueva /nw/ /nw/ <adj>\nneu 2.\nnicht alt\n 3.\n");
  add({"bonito"}, "bonito <n>\nBonito (Fisch), (eine Thunfischart)\n");
  // Chunks of 40 bytes are shorter than some entries: the one for abide is over 80 bytes long, so
  // reading it has to join several chunks.
  seeds.AddWithCuts("dictzip", JoinFuzzInput({index, Dictzip(text, 40)}));
  seeds.Add("gzip", JoinFuzzInput({index, Gzip(text)}));
  seeds.Add("empty", "");
}

// ---- Archives and tables -----------------------------------------------------------------

void TextTableSeeds(CSeedWriter& tables, CSeedWriter& sources, CSeedWriter& archives,
                    const std::filesystem::path& data) {
  const Bytes source = ReadSource(data / "texts.txt");
  sources.Add("texts", source);
  // Holds an empty text, a lower group after a higher one, and large numbers in the last line. The
  // umlaut is UTF-8 here, where the table below takes a single byte.
  sources.Add("small", "9 0 Dictionary\n9 1 \n7 0 W\xC3\xB6rterbuch\n255 65534 last\n");
  sources.Add("empty", "");
  CTextTableWriter writer;
  uint32_t badLine = 0;
  CBlockDyn table;
  // Parsing and building are judged together. On a failure the seed is still written, from
  // whatever the block then holds, and the writer is marked.
  if (ParseTextTableSource(source, writer, badLine) != 0 || writer.Build(table) != 0) tables.Fail();
  tables.AddWithCuts("texts", FromBlock(table));
  CTextTableWriter small;
  CBlockDyn smallTable;
  // 300 characters, more than a length of one byte could tell.
  const std::string longText(300, 'x');
  // Numbers 0 and 3 in group 9 leave a gap between them, and group 7 is added after group 9.
  if (small.Add(9, 0, "Dictionary") != 0 || small.Add(9, 3, longText.c_str()) != 0 ||
      small.Add(7, 1, "W\xF6rterbuch") != 0 || small.Build(smallTable) != 0) {
    tables.Fail();
  }
  tables.AddWithCuts("small", FromBlock(smallTable));
  tables.Add("empty", "");

  CLexArchiveWriter archive;
  archive.SetHeaderTexts("Fuzz seed archive", "seed");
  // One member holds a real text table, the next holds plain words under the name of a table file,
  // and the last is empty.
  archive.AddMember("VXWIN.MNU", FromBlock(smallTable));
  archive.AddMember("ENGLISH.VER", "not really tables");
  archive.AddMember("A", "");
  archives.AddWithCuts("members", archive.Build());
  CLexArchiveWriter reversed;
  reversed.AddMember("VXWIN.MNU", "one");
  reversed.AddMember("LONGMEMBERNAME.TXT", "two");
  reversed.AddSharedEntry("SHARED.TXT", 0);
  // Asked for before Build, so the order in which the members' data lie differs from the order of
  // their entries.
  reversed.ReverseDataOrder();
  archives.Add("reversed", reversed.Build());
  archives.Add("empty", "");
}

// ---- Rule bases --------------------------------------------------------------------------

constexpr const char* kSeedRuleBase = "SEEDRB";
constexpr const char* kSeedTexts = "SEEDTEXT.MNU";

// Removes the two lock files along with the rule base, so that nothing of the last base is left
// when the next is made under the same name.
void RemoveSeedRuleBase() {
  for (const char* suffix : {".RUL", ".RUL-lock", ".RUL-dmlock"}) {
    FuzzEnvironment().RemoveFile(std::string(kSeedRuleBase) + suffix);
  }
}

// The scratch rule base's records as an input.
void AddSeedRuleBase(CSeedWriter& seeds, const std::string& name) {
  // Reads the files back as records and removes them in either case, because the next rule base
  // uses the same name. When the reading fails, the writer is marked and no seed is added.
  SRuleBaseInput input;
  if (!ReadRuleBaseInput(FuzzEnvironment().Name(kSeedRuleBase), input)) {
    seeds.Fail();
  } else {
    seeds.AddWithCuts(name, JoinRuleBaseInput(input));
  }
  RemoveSeedRuleBase();
}

// What the build of the installation never makes: a key that names a rule
// set twice, a key that names a rule set there is none of, a rule set
// without text; written through the rule base's own operations.
void WriteEdgeRuleBase(CSeedWriter& seeds) {
  // Declared before the rule base that is given its address, so it is destroyed after it. The base
  // itself closes at the end of this function, before the caller reads its files.
  CRuleTextCompilerService compiler;
  CCtreeRuleBase base(FuzzEnvironment().Name(kSeedRuleBase), 0, 0, &compiler);
  // In order: a braced list evaluates its items one after the other.
  const int32_t results[] = {
      base.AddRuleGroup("nouns", "noun rules"),
      base.AddRuleGroup("verbs", ""),
      base.WriteRuleSet("nouns", "plural", "<Word == \"a\"> ==> <1>;", 12),
      base.WriteRuleSet("verbs", "tense", "Helper();", 10),
      base.WriteRuleSet("nouns", "blank", "", 10),
      base.CompileRuleSet("plural", false),
      base.CompileRuleSet("tense", true),
      base.AddRuleSetToKey("plural", "house", 1),
      base.AddRuleSetToKey("tense", "house", 2),
      base.AddRuleSetToKey("plural", "house", 3),
      base.AddRuleSetToKey("missing", "walk", 1),
      base.SetModifiable(false),
  };
  // Each operation has to answer 0, also the one that puts a missing rule set under a key. A
  // refusal marks the seeds but does not stop the later operations, which have run by now.
  for (const int32_t result : results) {
    if (result != 0) seeds.Fail();
  }
}

// Rule bases the rulebase tool's build makes of the installation's rule
// sources (the common rules alone, and composed for English to Spanish of
// every part the installation composes that direction of: a source part may
// name values only its target parts give), and one with the edge cases
// above, each as the records of its files.
void RuleBaseSeeds(CSeedWriter& seeds, const std::filesystem::path& data) {
  // The rule language names parts of speech as the installation's text
  // table does: the build compiles with it loaded.
  CTextTableWriter writer;
  uint32_t badLine = 0;
  CBlockDyn table;
  // The table is loaded by path, so it has to go through a scratch file. Each step needs the one
  // before it: parse, build, write, load.
  if (ParseTextTableSource(ReadSource(data / "texts.txt"), writer, badLine) != 0 ||
      writer.Build(table) != 0 ||
      !FuzzEnvironment().WriteFile(kSeedTexts, table.GetData(), table.GetLength()) ||
      !TheTextTable().Load(FuzzEnvironment().Name(kSeedTexts))) {
    seeds.Fail();
  }
  const std::filesystem::path rules = data / "rules";
  const struct {
    const char* name;
    std::vector<std::filesystem::path> parts;
  } sources[] = {
      {"common", {rules / "common"}},
      {"english-spanish",
       {rules / "common", rules / "source" / "English", rules / "target" / "Romance",
        rules / "target" / "Spanish", rules / "pair" / "Germanic-Romance", rules / "direction" / "ES"}},
  };
  // The native form of the same scratch name, without extension, that AddSeedRuleBase opens
  // through the environment.
  const std::filesystem::path output =
      std::filesystem::path(FuzzEnvironment().NativeDirectory()) / kSeedRuleBase;
  for (const auto& source : sources) {
    // Clears what an interrupted run may have left, so that the build starts without old files.
    RemoveSeedRuleBase();
    if (rulebase::BuildRuleBase(source.parts, output) != 0) seeds.Fail();
    AddSeedRuleBase(seeds, source.name);
  }
  // Closed before its file is removed. The edge rule base after this is compiled without the
  // table, so its rule texts must not name parts of speech.
  TheTextTable().Close();
  FuzzEnvironment().RemoveFile(kSeedTexts);
  WriteEdgeRuleBase(seeds);
  AddSeedRuleBase(seeds, "edges");
  seeds.Add("empty", "");
}

// ---- Parse archive -----------------------------------------------------------------------

CPairRef SeedPair(const char* source, const char* target, uint8_t category) {
  // Both sides get the same part of speech; the source is an English word and the target a German
  // one.
  CTransInfoHandle sourceReading;
  CTransInfoHandle targetReading;
  sourceReading.SetLiteral(CRefString(source), category, 0, kLanguageEnglish);
  targetReading.SetLiteral(CRefString(target), category, 0, kLanguageGerman);
  return CPairRef(sourceReading, targetReading);
}

// Lets the callback write into a fresh archive and copies the bytes out before the archive is
// gone. The selector must be the number under which the target reads that type back.
template <typename Write>
Bytes Archived(uint8_t selector, Write write) {
  CParseArchive archive;
  write(archive);
  return Prefixed(selector, Bytes(reinterpret_cast<const char*>(archive.GetBytes()), archive.GetSize()));
}

void ParseArchiveSeeds(CSeedWriter& seeds) {
  CTransWordArray words;
  CTransWord word;
  word.AddAlternative(SeedPair("house", "Haus", kPosNoun));
  CPairRef compound;
  CTransWord position;
  position.AddAlternative(SeedPair("door", "Tuer", kPosNoun));
  // The same word fills both positions, which makes a compound of two parts.
  compound.AppendCompound(position);
  compound.AppendCompound(position);
  word.AddAlternative(compound);
  // A pair with nothing set, among filled ones; the array below likewise ends with a word that has
  // no alternatives.
  word.AddAlternative(CPairRef());
  if (!words.Add(word) || !words.Add(CTransWord())) seeds.Fail();
  seeds.AddWithCuts("words", Archived(0, [&](CParseArchive& a) { WriteTransWordArray(a, words); }));
  seeds.Add("pair", Archived(1, [](CParseArchive& a) { WritePairRef(a, SeedPair("go", "gehen", kPosVerb)); }));
  seeds.Add("compound", Archived(1, [&](CParseArchive& a) { WritePairRef(a, compound); }));
  // One specification text with several values for a feature, a feature without a value and a
  // numeric one.
  const CFeatureSpecSet specs(CRefString("+Gender=m,f+Animate+Number=2"));
  seeds.Add("specs", Archived(2, [&](CParseArchive& a) { WriteFeatureSpecSet(a, specs); }));
  CTaggedValueArray values;
  if (!values.Append(CTaggedValue(7)) || !values.Append(CTaggedValue(CRefString("text")))) seeds.Fail();
  seeds.Add("values", Archived(3, [&](CParseArchive& a) { WriteTaggedValueArray(a, values); }));
  // Fills two slots far apart, one with a number and one with a text, and leaves those between
  // them unset.
  CSlotTable slots;
  slots.SetSlot(0, CTaggedValue(1));
  slots.SetSlot(66, CTaggedValue(CRefString("last")));
  seeds.Add("slots", Archived(4, [&](CParseArchive& a) { WriteSlotTable(a, slots); }));
  // 70 bits need more than one 64-bit word. Bit 69 is the last valid index, as counting starts at
  // 0.
  CBitSet bits(70);
  bits.SetBit(3, true);
  bits.SetBit(69, true);
  seeds.Add("bits", Archived(5, [&](CParseArchive& a) { WriteBitSet(a, bits); }));
  seeds.Add("empty", "");
}

// ---- Tree archive ----------------------------------------------------------------------------

template <typename Build>
Bytes ArchivedTree(Build build) {
  // The tree archive writes into the stream it is built on, so the stream is declared first and
  // outlives it. The result has no selector byte, unlike the parse archive seeds.
  CParseArchive stream;
  CTreeArchive archive(stream);
  archive.WriteRef(build());
  return Bytes(reinterpret_cast<const char*>(stream.GetBytes()), stream.GetSize());
}

CObjectRef SeedWordNode(const char* source, const char* target, uint8_t category) {
  CTransWord word;
  word.AddAlternative(SeedPair(source, target, category));
  return MakeWordNode(word);
}

void TreeArchiveSeeds(CSeedWriter& seeds) {
  seeds.Add("marker", ArchivedTree([] { return MakeMarkerNode(0); }));
  // Writes a reference to no object, the smallest case that the reader must tell from a node.
  seeds.Add("empty-handle", ArchivedTree([] { return CObjectRef(); }));
  seeds.AddWithCuts("sentence", ArchivedTree([] {
    const CObjectRef root = MakeParseTree();
    root.AppendChild(MakeMarkerNode(1));
    const CObjectRef noun = SeedWordNode("house", "Haus", kPosNoun);
    const CObjectRef verb = SeedWordNode("go", "gehen", kPosVerb);
    // The noun is both given to the group at its making and appended as its child.
    const CObjectRef group = MakeGroupNode(100, noun);
    group.AppendChild(noun);
    // The group refers to the verb, which becomes a child of the root and not of the group. The
    // archive thus meets the same node by more than one way and has to keep it one node.
    group.AddGroupRef(verb);
    root.AppendChild(group);
    root.AppendChild(verb);
    // This node is made from the root and the verb, so it points back to nodes already in the
    // tree, its own parent among them.
    root.AppendChild(MakeAuxNode(root, verb, 1));
    root.AppendChild(MakePunctNode(","));
    root.AppendChild(MakeStringNode("literal"));
    root.AppendChild(MakeNumberNode("21st", kLanguageEnglish));
    root.AppendChild(MakeMarkerNode(0));
    root.SetGlobalVariable(3, CTaggedValue(kLanguageEnglish));
    return root;
  }));
  seeds.Add("deep", ArchivedTree([] {
    const CObjectRef root = MakeParseTree();
    CObjectRef at = root;
    // Each new group becomes the parent of the next, which gives a chain 300 levels deep for code
    // that follows children by recursion. The wide seed below has the same number of nodes side by
    // side.
    for (int i = 0; i < 300; ++i) {
      const CObjectRef child = MakeGroupNode(101, CObjectRef());
      at.AppendChild(child);
      at = child;
    }
    return root;
  }));
  seeds.Add("wide", ArchivedTree([] {
    const CObjectRef root = MakeParseTree();
    for (int i = 0; i < 300; ++i) root.AppendChild(MakePunctNode("."));
    return root;
  }));
  seeds.Add("empty", "");
}

// ---- Workbench resources -------------------------------------------------------------------

void ResourceSeeds(CSeedWriter& seeds, const std::filesystem::path& data) {
  std::error_code error;
  // With the error argument, a folder that cannot be opened gives an empty loop instead of an
  // exception, and so no seeds from it.
  for (const auto& entry : std::filesystem::directory_iterator(data / "workbench", error)) {
    if (entry.path().extension() != ".res") continue;
    seeds.Add(entry.path().stem().string(), ReadSource(entry.path()));
  }
  // The interface languages' translations of those texts.
  for (const auto& entry : std::filesystem::directory_iterator(data / "workbench" / "texts", error)) {
    if (entry.path().extension() != ".res") continue;
    // The prefix keeps a translation from replacing the seed of a resource file with the same
    // name.
    seeds.Add("texts-" + entry.path().stem().string(), ReadSource(entry.path()));
  }
  // Its window, control and button carry the types and numbers of the texts that the Resources
  // target loads before it reads a translation, so this seed reaches a nested text two levels
  // down.
  seeds.Add("translation",
            "WorkWindow 1293 \"Dictionary\" {\n  Control 201 {\n    PushButton 207 \"Delete entry\"\n  }\n}\n");
  seeds.Add("empty", "");
}

// ---- Build-time inputs of the dictionary import and the verb classes --------------------------

void HunspellNamesSeeds(CSeedWriter& seeds) {
  // The affix part comes first, then a blank line, then the word list with its count. The names
  // differ in their capitals, flags and fields.
  seeds.Add("utf8", "SET UTF-8\n\n5\nTom/SM\nBoston\tpo:npr\nMcDonald\nNASA\n\xC3\x89lodie/L'\n");
  seeds.Add("latin1", "SET ISO8859-1\n\n3\nMaria/M\n\xC9mile\nhouse/S\n");
  // A character set other than the two above. The literal is split because the d after the escape
  // is a hex digit.
  seeds.Add("other set", "SET ISO8859-2\n\n2\nJohn\n\xA3\xF3" "d\xBF\n");
  // Starts straight with the count, with no affix part and no character set named.
  seeds.Add("no aff", "2\nMary\nX\n");
  // Gives genders in two notations, as fields with a colon and as lists in square brackets; one
  // word carries two such fields.
  seeds.Add("genders", "SET UTF-8\n\n4\nmaison/S.() po:nom is:fem\nlivre po:nom is:mas is:epi\n"
                       "casa/p\t[CAT=nc,G=f,N=s]\nc\xC3\xA3o/ez\t[CAT=nc,G=m,N=s]\n");
}

void ParadigmCellsSeeds(CSeedWriter& seeds) {
  // Five columns parted by tabs, the last with one form or several parted by bars. The lines
  // include a comment, one that ends in CR LF and one with * in place of the two cell names.
  seeds.AddWithCuts("cells", "# expected\ncaer\tVerb\tPresent\tyo\tcaigo\n"
                             "amigo\tNoun\tGender and number\tFeminine singular\tamiga\r\n"
                             "\xC3\xA9t\xC3\xA9\tNoun\t*\t*\t\xC3\xA9t\xC3\xA9|\xC3\xA9t\xC3\xA9s\n");
  // One column short: the form is missing.
  seeds.Add("broken", "caer\tVerb\tPresent\tyo\n");
  // Two bars in a row leave an empty form between two filled ones.
  seeds.Add("empty form", "caer\tVerb\tPresent\tyo\tcaigo||cae\n");
  seeds.Add("empty", "");
}

// House is counted twice as a noun and once as a verb, so its counts differ. The word maison gets
// a gender but no count. Finish comes after the last count and before the lexicon is written.
void ClassLexiconSeeds(CSeedWriter& seeds) {
  CClassLexicon lexicon;
  lexicon.Count("house", kPosNoun);
  lexicon.Count("house", kPosVerb);
  lexicon.Count("house", kPosNoun);
  lexicon.Count("go", kPosVerb);
  lexicon.Count("\xE9t\xE9", kPosNoun);
  lexicon.CountGenders("\xE9t\xE9", FindAttributeMask(CRefString("Masculine"), kPosNoun));
  lexicon.CountGenders("maison", FindAttributeMask(CRefString("Feminine"), kPosNoun));
  lexicon.Finish();
  const CFuzzEnvironment& environment = FuzzEnvironment();
  if (!lexicon.Write(environment.NativeDirectory() + "seed.classes")) seeds.Fail();
  seeds.Add("written", ReadSource(environment.NativeDirectory() + "seed.classes"));
  environment.RemoveFile("seed.classes");
  seeds.Add("empty", "");
}

void PivotPairsSeeds(CSeedWriter& seeds) {
  // The file's opening mark comes first and the entries are appended to it. A text from which no
  // entry can be drawn adds nothing and is no failure.
  std::string bytes(kPivotPairsMagic);
  for (const char* text : {"Hund <n, masc>\nchien, toutou\n", "sehen <v>\n1. voir\n2. regarder\n",
                           "chien <n, masc>\nHund\n", "neu, neue <adj>\nnouveau\n"}) {
    SPivotEntry entry;
    if (ExtractPivotEntry(text, entry)) AppendPivotEntry(entry, bytes);
  }
  seeds.AddWithCuts("written", bytes);
  // The opening mark alone: a file with no entries, not a file without bytes.
  seeds.Add("empty", kPivotPairsMagic);
}

// A compiled transducer as Apertium's packages ship them (no writer of
// ours makes one): letters "ab", tags "n" and "vblex", pairs epsilon,
// a:b, <n>, and two sections, one with two final states.
void ApertiumTransducerSeeds(CSeedWriter& seeds) {
  using namespace std::string_literals;
  // The s suffix makes a string of the literal's full length. As a plain C string it would end at
  // the first zero byte, just after the first four letters.
  const Bytes bytes =
      "LTTB\0\0\0\0\0\0\0\0\x02\x40\x61\x40\x62\x02\x01\x40\x6E\x05\x40\x76\x40\x62"
      "\x40\x6C\x40\x65\x40\x78\x03\x02\x02\x40\x63\x40\x64\x01\x01\x02"
      "\x01\x40\x6DLTTD\0\0\0\0\0\0\0\0\x00\x02\x02\x01\x04\x01\x01\x01\x01\x02\x01"
      "\x00\x01\x01\x01"
      "\x01\x40\x72LTTD\0\0\0\0\0\0\0\0\x00\x01\x01\x02\x01\x01\x01\x00"s;
  seeds.AddWithCuts("handmade", bytes);
  seeds.Add("empty", "");
}

// One template in verbiste's layout: each tense's persons, each person's
// variants separated by '|'.
Bytes VerbisteTemplate(const std::string& name,
                       const std::vector<std::pair<std::string, std::vector<std::string>>>& moods) {
  Bytes xml = "<template name=\"" + name + "\">\n";
  for (const auto& [path, persons] : moods) {
    // The path is mood and tense, cut at its first slash; each becomes one element around the
    // persons.
    const std::string mood = path.substr(0, path.find('/'));
    const std::string tense = path.substr(path.find('/') + 1);
    xml += "<" + mood + "><" + tense + ">\n";
    for (const std::string& person : persons) {
      xml += "<p>";
      size_t start = 0;
      // An empty person gives a p element with nothing in it, while ie|ye gives two i elements.
      // Since start may equal the size, a bar at the end gives an empty last variant.
      while (start <= person.size() && !person.empty()) {
        const size_t bar = person.find('|', start);
        // Without a further bar the count is larger than the rest of the text, and substr then
        // takes what is left.
        xml += "<i>" + person.substr(start, bar - start) + "</i>";
        if (bar == std::string::npos) break;
        start = bar + 1;
      }
      xml += "</p>\n";
    }
    xml += "</" + tense + "></" + mood + ">\n";
  }
  return xml + "</template>\n";
}

void VerbisteSeeds(CSeedWriter& seeds) {
  // A regular verb with its moods and tenses filled. The plain e after an accented one is written
  // as an escape, because as a letter it would be taken into the escape before it.
  const Bytes aimer = VerbisteTemplate(
      "aim:er",
      {{"infinitive/infinitive-present", {"er"}},
       {"indicative/present", {"e", "es", "e", "ons", "ez", "ent"}},
       {"indicative/imperfect", {"ais", "ais", "ait", "ions", "iez", "aient"}},
       {"indicative/future", {"erai", "eras", "era", "erons", "erez", "eront"}},
       {"indicative/simple-past", {"ai", "as", "a", "\xC3\xA2mes", "\xC3\xA2tes", "\xC3\xA8rent"}},
       {"conditional/present", {"erais", "erais", "erait", "erions", "eriez", "eraient"}},
       {"subjunctive/present", {"e", "es", "e", "ions", "iez", "ent"}},
       {"subjunctive/imperfect", {"asse", "asses", "\xC3\xA2t", "assions", "assiez", "assent"}},
       {"imperative/imperative-present", {"e", "ons", "ez"}},
       {"participle/present-participle", {"ant"}},
       {"participle/past-participle", {"\xC3\xA9", "\xC3\xA9s", "\xC3\xA9\x65", "\xC3\xA9\x65s"}}});
  // Few tenses only, but with two variants for some persons and with empty persons in the
  // participle.
  const Bytes variants = VerbisteTemplate(
      "pa:yer", {{"infinitive/infinitive-present", {"yer"}},
                 {"indicative/present", {"ie|ye", "ies|yes", "ie|ye", "yons", "yez", "ient|yent"}},
                 {"participle/past-participle", {"y\xC3\xA9", "", "y\xC3\xA9\x65", ""}}});
  const Bytes conjugation = "<?xml version=\"1.0\"?>\n<conjugation-fr>\n" + aimer + variants +
                            "</conjugation-fr>\n";
  // The class list names the templates above, so the names in the two parts must agree; the second
  // class has no example verb, and a fix line follows.
  const Bytes classes =
      "# verb classes\nclass 1 aim:er parler\nclass 15 pa:yer\n"
      "fix aim:er indicative/present 1 e\n";
  seeds.AddWithCuts("templates", JoinFuzzInput({conjugation, classes}));
  seeds.Add("empty", "");
}


// ---- Compiled rules -------------------------------------------------------------------------

Bytes FromImage(uint8_t selector, const CBlockDyn& image) {
  return Prefixed(selector, FromBlock(image));
}

// Selector 0 stands for a whole image and 1 for a constant pool alone. The main image is built
// from code bytes and pool entries set by hand, so it does not depend on the rule compiler.
void CompiledImageSeeds(CSeedWriter& seeds) {
  // A rule as the code generator lays it out: jumps, node slots, two paths.
  const uint8_t rule[] = {
      217, 0, 0,                   // BeginRule 0
      25, 2, 1, 2, 3, 0,           // 1.2.ChildCount(3)
      191, 27, 0,                  // JumpIfFalse
      27, 1, 1, 1, 2, 2, 0, 3, 0,  // AgreesWith: two paths, A, B
      211, 0, 0,                   // PushRuleAllowed 0
      192, 2, 1, 2, 0,             // SetNodeRack 1.2 into slot 0
      182, 0,                      // MoveNode 0
      208, 0, 1, 0, 2, 0,          // PushProdSynth slot 0, object path 1, Tense
      185, 1, 0,                   // PushConstant 1
      201, 0, 0,                   // RemoveAllRef
      195,                         // RuleSucceed
      193,                         // Return
  };
  CObjectCode phrase;
  phrase.SetKind(12);
  phrase.SetName(CRefString("phrase"));
  // One path with nothing but its side set, and a second with a tree step and with values in the
  // remaining fields, one of them negative.
  CObjectPath target;
  target.side = 1;
  CObjectPath child;
  child.treePath.AddStep(1, 0, 2);
  child.part = 1;
  child.pairIndex = -2;
  child.transIndex = 3;
  child.partOfSpeech = 4;
  // An add answers 0 when it fails. The chain adds from left to right and stops at the first
  // failure; code refers to pool entries by number, so the order of the adds must stay as it is.
  const bool added = phrase.GetPool().AddObjectPath(target) != 0 && phrase.GetPool().AddObjectPath(child) != 0 &&
                     phrase.GetPool().AddValue(CTaggedValue(CRefString("go"))) != 0 &&
                     phrase.GetPool().AddValue(CTaggedValue(-7)) != 0;
  if (!added || !phrase.AppendCode(rule, sizeof rule)) seeds.Fail();
  // Byte 3 is the first after the three bytes of BeginRule.
  phrase.SetEntryOffset(3);
  const CBlockDyn image = phrase.BuildImage();
  if (image.IsEmpty()) seeds.Fail();
  seeds.AddWithCuts("rule", FromImage(0, image));
  // The same pool as in the image above, but given to its own reader without the code around it.
  seeds.Add("pool", FromImage(1, phrase.GetPool().Serialize()));

  CObjectCode plain;
  plain.SetKind(10);
  const uint8_t ret = 193;
  if (!plain.AppendCode(&ret, 1)) seeds.Fail();
  seeds.Add("unnamed", FromImage(0, plain.BuildImage()));
  seeds.Add("keyed", FromImage(0, MakeKeyedRuleImage()));
  // Only the selector: the pool reader gets no bytes at all.
  seeds.Add("empty-pool", Bytes(1, '\x01'));
  seeds.Add("empty", "");
}

// Procedures the interpreter runs: a plain return, a traversal that calls
// itself through keyed rules and a procedure, and pushes with a compare
// and a conditional jump.
void RuleRunSeeds(CSeedWriter& seeds) {
  // Jump operands count from the start of the code, low byte first. In reduce, 191, 7, 0 leads to
  // byte 7, and in compare, 191, 13, 0 leads to byte 13; both are the closing 193. Adding or
  // removing a byte before the target means changing the operand.
  struct SProcedure {
    const char* name;
    uint8_t kind;
    std::vector<uint8_t> code;
  };
  const SProcedure procedures[] = {
      {"return", 10, {193}},
      {"traverse", 12, {214, 5, 0, 194, 1, 0, 193}},
      {"reduce", 13, {211, 1, 0, 191, 7, 0, 195, 193}},
      {"compare", 14, {185, 2, 0, 185, 2, 0, 203, 191, 13, 0, 210, 46, 1, 193}},
  };
  for (const SProcedure& procedure : procedures) {
    CObjectCode code;
    code.SetKind(procedure.kind);
    // The name under which the RuleRun target starts the machine.
    code.SetName(CRefString("main"));
    // The four procedures get the same pool, with the text first and the number second. The text
    // is also the name that the target's rule base lists under each key.
    const bool added = code.GetPool().AddValue(CTaggedValue(CRefString("keyed"))) != 0 &&
                       code.GetPool().AddValue(CTaggedValue(3)) != 0 &&
                       code.AppendCode(procedure.code.data(),
                                       static_cast<uint32_t>(procedure.code.size()));
    if (!added) seeds.Fail();
    const CBlockDyn image = code.BuildImage();
    if (image.IsEmpty()) seeds.Fail();
    seeds.AddWithCuts(procedure.name, FromBlock(image));
  }
}

// Rule texts as the rule editor hands them over; the first byte picks the
// procedure kind (6 and 7: a whole source, unwrapped).
void RuleTextSeeds(CSeedWriter& seeds) {
  // Between them the texts use conditions, node paths, groups, objects, calls and comments. The
  // position in this list sets both the name and the kind, so a text put in the middle renumbers
  // those after it.
  const char* const texts[] = {
      "<Word == \"a\"> / <NodeType NounPhrase> {ALL} \\ ==> <1 Tense = TNS_Present> ;",
      "[CurNode.Parent.1. Trans[First].CPair[2].Target. HasAttr NonGrammatical] ==> "
      "if { IsQuestion == 1 } <1> else { [1 SetPrimary(2)] };",
      "<As Nominal AgreesWith 1.2 As Verbal> <IsParticleOf 2> ==> AddGroup(NounPhrase, 1, 2) "
      "/ AddPunct(Comma) \\ AddTargetWord(\"x\", NonGrammatical);",
      "\"run\" Obj(1, IsQuestion != 0) ==> \"ran\" AddObj(1, \"a\", \"b\") Make(1, 2) Delete(3);",
      "<!(Word == 1 || Tense == 2) && Value(NonGrammatical + \"x\") == 3> ==> <1 Mood = Node(2).Tense>;",
      "Helper();\nCallKeyedRules(3); // done\n/* block\n comment */",
      "<Primary. IsAttr NonGrammatical + Animate> ==> <1 Guess NonGrammatical 3 ChangeWord \"s~233\">;",
  };
  uint8_t selector = 0;
  for (const char* text : texts) {
    const std::string name = "rule-" + std::to_string(selector);
    // Selectors 0 to 5 are the target's six wrapped kinds; the seventh text starts again at 0.
    seeds.Add(name, Prefixed(static_cast<uint8_t>(selector % 6), text));
    // The unwrapped way needs a whole procedure, so the text gets a header and braces of its own
    // here.
    seeds.Add(name + "-source", Prefixed(6, std::string("DepthTraverse X()\n{\n") + text + "\n}\n"));
    ++selector;
  }
  // A comparison without its right side, and a text whose closing quote never comes.
  seeds.Add("error", Prefixed(0, "<Word == > ==> ;\n\"unterminated"));
  seeds.Add("empty", "");
}

// Rule texts to compile: the first byte's low three bits pick the kind
// (10 to 17), bit 3 asks for a listing.
void RuleCompileSeeds(CSeedWriter& seeds) {
  // The number is the kind less 10: 2 asks for kind 12 and 7 for kind 17. The last text closes the
  // wrapper's brace itself and opens a second procedure, whose end the wrapper then supplies.
  const std::pair<uint8_t, const char*> texts[] = {
      {2, "<Word == \"a\"> / <NodeType NounPhrase> {ALL} \\ ==> <1 Tense = TNS_Present> <1.1> {1.2};"},
      {3, "[CurNode.Parent.1. HasAttr NonGrammatical] <Word == 1> ==> if { IsQuestion == 1 } <2> else { [1] };"},
      {4, "<As Nominal AgreesWith 2 As Verbal> <IsParticleOf 1> ==> AddGroup(NounPhrase, 1, 2) / <1> <2> \\;"},
      {5, "\"run\" Obj(SX_Direct) Particle(\"up\") ==> \"ran\" AddObj(1, \"a\", \"b\") Delete(3);"},
      {0, "Helper();\nCallKeyedRules(3);"},
      {7, "not compiled at all"},
      {2, "<Word == 1> <Word == 2> ==> <1>;"},
      {2, "<Word == 1> ==> <1>;\n}\nLeftTraverse Mine()\n{\n<Word == 1> ==> <1>;"},
  };
  int index = 0;
  for (const auto& [kind, text] : texts) {
    const std::string name = "compile-" + std::to_string(index++);
    seeds.Add(name, Prefixed(kind, text));
    // Sets the listing bit and leaves the kind alone: 2 becomes 10, which is still kind 12.
    seeds.Add(name + "-listing", Prefixed(static_cast<uint8_t>(kind | 8), text));
  }
}

// ---- MDF documents ----------------------------------------------------------------------------

Bytes ElementText(const CMdfElement& element) {
  // Takes the length from the text object, so the copy does not depend on a closing zero.
  const CRefString text = element.ToText();
  return Bytes(text.GetText(), text.GetLength());
}

void MdfSeeds(CSeedWriter& elements, CSeedWriter& documents) {
  // Elements with different value types: numbers, logical values, texts, signed numbers and raw
  // bytes. They are written as single elements, as a list and in the body of the document.
  const CMdfElement paragraph("pa1", CMdfValueRef(kMdfNumber, 0));
  const CMdfElement bold("cb1", CMdfValueRef(kMdfLogical, 1));
  const CMdfElement unbold("cb1", CMdfValueRef(kMdfLogical, 0));
  const CMdfElement font("dh0", CMdfValueRef(kMdfNumber, 3), CMdfValueRef(CRefString("Arial")),
                         CMdfValueRef(CRefString("")), CMdfValueRef(kMdfNumber, 24),
                         CMdfValueRef(CRefString("x")));
  const CMdfElement signs("pq1", CMdfValueRef(kMdfSigned, -42), CMdfValueRef(kMdfSigned, 42));
  const CMdfElement raw("eb1", CMdfValueRef::Bytes(CRefString("PREFIX00ab\\062cd")));
  CMdfElementList list;
  // The element that ends bold is not in this list: it has the same tag as the one that starts it,
  // so its seed would take the same file name.
  for (const CMdfElement* element : {&paragraph, &bold, &font, &signs, &raw}) {
    elements.Add("element-" + Bytes(1, element->GetCategory()) + Bytes(1, element->GetCode()),
                 ElementText(*element));
    if (!list.Append(*element)) elements.Fail();
  }
  const CRefString listText = list.ToText();
  elements.AddWithCuts("list", Bytes(listText.GetText(), listText.GetLength()));
  // Three-digit escapes, one with two digits, one above 255, and a lone backslash at the end.
  elements.Add("escapes", "\\065\\060b\\092\\062 \\12\\999\\");
  elements.Add("empty", "");

  // A small document: the header as the import's writer writes it, then a
  // body of text runs, inline groups and paragraph marks.
  CMdfFile file(CRefString("seed.mdf"), true);
  // The name, font and style are set before the header and styles are written, so that the written
  // text contains them.
  file.SetDocumentName(CRefString("Report"));
  CMdfFontEntry arial;
  arial.name = CRefString("Arial");
  arial.number = 24;
  CMdfElementList normal;
  // The chain stops at the first step that fails, and built then keeps the header from being
  // written.
  const bool built = file.GetStatus() == 0 && file.GetFontTable().FindOrAdd(arial) != 0 &&
                     normal.Append(CMdfElement("cz1", CMdfValueRef(kMdfLogical, 1))) &&
                     file.GetStyleSheet().AddStyle(CRefString("Normal"), 3, 3, 0, normal, true) &&
                     file.WriteElement(CMdfElement("dq0", CMdfValueRef(kMdfNumber, 7)));
  CMdfStringSink sink;
  // Header and styles go to one sink in this order, and the body is added behind them.
  if (!built || !file.WriteHeader(&sink) || !file.WriteStyles(&sink)) documents.Fail();
  // Mixes an abbreviation, a decimal number, a bold switch inside a sentence, a tab and an escape.
  // The last line has no paragraph mark after it.
  const Bytes body = ElementText(paragraph) + "Dr. Who went home. Then " + ElementText(bold) + "3.5 kg" +
                     ElementText(unbold) + " of \\065pples!\" No\tmore" + ElementText(paragraph) +
                     "<sa1><sZ1>last line";
  const Bytes document = sink.Text() + body;
  if (sink.GetStatus() != 0) documents.Fail();
  // Each reader gets the whole document, and the body alone without a header.
  for (uint8_t reader : {0, 1}) {
    documents.AddWithCuts("document-" + std::to_string(reader), Prefixed(reader, document));
    documents.Add("body-" + std::to_string(reader), Prefixed(reader, body));
  }
  documents.Add("empty", "");
}

// ---- Documents for the converter --------------------------------------------------------------

void ConverterSeeds(CSeedWriter& html, CSeedWriter& rtf) {
  // The script holds a < that starts no tag, and the characters are given as named, decimal and
  // hex references and as UTF-8 bytes.
  html.AddWithCuts("page",
                   "<!DOCTYPE html><html><head><title>T</title><script>x<y</script></head><body>"
                   "<h2>Head</h2><p>a <b>b <i>c</i></b> <u>d</u> &amp;&eacute;&#8364;&#x41;</p>"
                   "<ul><li>one<br>two</li></ul><ol><li>x</li></ol><table><tr><td>c</td></tr></table>"
                   "<!-- note --><p>\xC3\xBC</p></body></html>");
  // No element is closed, one reference lacks its semicolon, and an attribute has a > inside its
  // quotes.
  html.Add("unclosed", "<p><b><i>open &amp <a href=\"x>y\">link");
  html.Add("empty", "");
  rtf.AddWithCuts("letter",
                  "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}{\\f1 Arial;}}{\\stylesheet{\\s0 Normal;}"
                  "{\\s1\\sbasedon0 heading 1;}{\\*\\cs2 chars;}}{\\info{\\title x}}"
                  "\\pard\\s1 Caf\\'e9\\par\\pard\\plain {\\b b}{\\i\\ul i}\\uc1\\u8364?\\tab"
                  "\\line\\f1\\fs28 \\{x\\}{\\pict\\bin2 }}}\\sect z\\par}");
  // 300 groups opened and none closed.
  rtf.Add("deep", "{\\rtf1 " + Bytes(300, '{') + "x");
  rtf.Add("empty", "");
}

// The format byte is written as a digit: the character 0 has the code 48, which is even, and the
// character 1 has 49, which is odd.
void ConverterOfficeSeeds(CSeedWriter& office) {
  // The first byte chooses the format: even for OpenDocument, odd for
  // Office Open XML; the rest is the body member.
  office.AddWithCuts(
      "odt",
      "0<?xml version=\"1.0\"?><office:document-content "
      "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
      "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
      "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\">"
      "<office:automatic-styles><style:style style:name=\"T1\" style:family=\"text\">"
      "<style:text-properties fo:font-weight=\"bold\"/></style:style></office:automatic-styles>"
      "<office:body><office:text><text:h text:outline-level=\"1\">Head</text:h>"
      "<text:p>a <text:span text:style-name=\"T1\">b</text:span><text:tab/>c<text:line-break/></text:p>"
      "<text:list><text:list-item><text:p>x</text:p></text:list-item></text:list>"
      "</office:text></office:body></office:document-content>");
  office.AddWithCuts(
      "docx",
      "1<?xml version=\"1.0\"?><w:document "
      "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
      "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr><w:r><w:rPr><w:b/><w:i/></w:rPr>"
      "<w:t>Bold</w:t></w:r><w:r><w:t xml:space=\"preserve\"> x</w:t><w:tab/><w:br/></w:r></w:p>"
      "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>c</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
      "<w:sectPr/></w:body></w:document>");
  // Inline objects among the text: a frame, a field, a note with a
  // paragraph of its own, bookmarks and a complex field over runs.
  office.AddWithCuts(
      "odt-objects",
      "0<?xml version=\"1.0\"?><office:document-content "
      "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
      "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\">"
      "<office:body><office:text><text:p>a <draw:frame><draw:image/></draw:frame>b "
      "<text:span>c<text:date>1.1.2020</text:date></text:span> d<text:note><text:note-body>"
      "<text:p>note</text:p></text:note-body></text:note><text:bookmark text:name=\"x\"/></text:p>"
      "<!-- kept --></office:text></office:body></office:document-content>");
  office.AddWithCuts(
      "docx-objects",
      "1<?xml version=\"1.0\"?><w:document "
      "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
      "<w:p><w:r><w:t>a </w:t></w:r><w:r><w:rPr><w:i/></w:rPr><w:drawing/><w:t>b</w:t></w:r>"
      "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> PAGE </w:instrText></w:r>"
      "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>3</w:t></w:r>"
      "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:bookmarkStart w:id=\"0\"/>"
      "<w:hyperlink><w:r><w:t>link</w:t></w:r></w:hyperlink><w:r><w:br w:type=\"page\"/></w:r></w:p>"
      "</w:body></w:document>");
  Bytes deep = "0<office:document-content><office:body><office:text>";
  // Spans nested 300 deep and left open, as in the deep seed for RTF.
  for (int i = 0; i < 300; ++i) deep += "<text:span>";
  office.Add("deep", deep + "x");
  // Refers to an entity that is not declared, and breaks off inside an end tag.
  office.Add("not-xml", "1<w:document><w:body><w:p>&bogus;</w:p");
}

}  // namespace

// The directory names have to match the names of the fuzz targets, such as Registry or RuleRun.
// The writers are made first, so the directories are there before a seed is written. Some
// functions fill several writers, and the writer for the record codecs is filled by three
// functions, which therefore must not use the same seed names.
bool WriteSeedCorpus(const std::filesystem::path& root, const std::filesystem::path& data) {
  CSeedWriter flat(root, "FlatDictionary");
  CSeedWriter flatSources(root, "FlatDictionarySource");
  CSeedWriter records(root, "RecordCodecs");
  CSeedWriter companion(root, "FlatCompanionIndex");
  CSeedWriter tables(root, "InflectionTables");
  CSeedWriter rules(root, "MorphologyRules");
  CSeedWriter paradigms(root, "ParadigmSource");
  CSeedWriter definitions(root, "LanguageDefinition");
  CSeedWriter options(root, "OptionFile");
  CSeedWriter optionSources(root, "OptionSource");
  CSeedWriter placement(root, "WindowPlacement");
  CSeedWriter registry(root, "Registry");
  CSeedWriter engine(root, "EngineConfig");
  CSeedWriter dictd(root, "Dictd");
  CSeedWriter textTables(root, "TextTable");
  CSeedWriter textSources(root, "TextTableSource");
  CSeedWriter archives(root, "LexArchive");
  CSeedWriter parseArchive(root, "ParseArchive");
  CSeedWriter treeArchive(root, "TreeArchive");
  CSeedWriter ruleBases(root, "RuleBase");
  CSeedWriter resources(root, "Resources");
  CSeedWriter lexicons(root, "ClassLexicon");
  CSeedWriter pivotPairs(root, "PivotPairs");
  CSeedWriter apertium(root, "ApertiumTransducer");
  CSeedWriter names(root, "HunspellNames");
  CSeedWriter paradigmCells(root, "ParadigmCells");
  CSeedWriter verbiste(root, "Verbiste");
  CSeedWriter compiledImages(root, "CompiledImage");
  CSeedWriter ruleRuns(root, "RuleRun");
  CSeedWriter ruleTexts(root, "RuleText");
  CSeedWriter ruleCompiles(root, "RuleCompile");
  CSeedWriter mdfElements(root, "MdfElement");
  CSeedWriter mdfDocuments(root, "MdfDocument");
  CSeedWriter textSplitter(root, "TextSplitter");
  CSeedWriter textSentences(root, "TextSentences");
  CSeedWriter sourceNodes(root, "SourceNodes");
  CSeedWriter converterHtml(root, "ConverterHtml");
  CSeedWriter converterRtf(root, "ConverterRtf");
  CSeedWriter converterOffice(root, "ConverterOffice");

  FlatDictionarySeeds(flat, flatSources, records, data);
  CompanionIndexSeeds(companion, records);
  RuleRecordSeeds(records);
  MorphologySeeds(tables, rules, paradigms, definitions, data);
  OptionSeeds(options, optionSources, data);
  PlacementSeeds(placement);
  RegistrySeeds(registry, data);
  EngineConfigSeeds(engine);
  DictdSeeds(dictd);
  TextTableSeeds(textTables, textSources, archives, data);
  ParseArchiveSeeds(parseArchive);
  TreeArchiveSeeds(treeArchive);
  RuleBaseSeeds(ruleBases, data);
  ResourceSeeds(resources, data);
  ClassLexiconSeeds(lexicons);
  PivotPairsSeeds(pivotPairs);
  ApertiumTransducerSeeds(apertium);
  HunspellNamesSeeds(names);
  ParadigmCellsSeeds(paradigmCells);
  VerbisteSeeds(verbiste);
  CompiledImageSeeds(compiledImages);
  RuleRunSeeds(ruleRuns);
  RuleTextSeeds(ruleTexts);
  RuleCompileSeeds(ruleCompiles);
  MdfSeeds(mdfElements, mdfDocuments);
  TextSplitterSeeds(textSplitter);
  TextSentencesSeeds(textSentences);
  SourceNodesSeeds(sourceNodes);
  ConverterSeeds(converterHtml, converterRtf);
  ConverterOfficeSeeds(converterOffice);

  bool ok = true;
  for (const CSeedWriter* seeds :
       {&flat, &flatSources, &records, &companion, &tables, &rules, &paradigms, &definitions,
        &options, &optionSources, &placement, &registry, &engine, &dictd, &textTables,
        &textSources, &archives, &parseArchive, &treeArchive, &ruleBases, &resources, &lexicons,
        &pivotPairs, &apertium,
        &names,
        &verbiste, &compiledImages, &ruleRuns, &ruleTexts, &ruleCompiles, &mdfElements,
        &mdfDocuments, &textSplitter, &textSentences,
        &sourceNodes,
        &converterHtml, &converterRtf, &converterOffice}) {
    ok = ok && seeds->IsOk();
  }
  return ok;
}
