// CInflectionDefinitionFile: a language's definition file (<Language>.idf),
// which names the inflections and forms of each part of speech in the
// user's interface language and gives, for each form, the rule-language
// attribute values that describe it. The inflection window asks it how
// many inflections and forms there are, what they are called, and which
// slot values a chosen form stands for.
//
// The file is read once, at construction, from the program directory, else
// the shared directory. It lists names for several interface languages side
// by side: a line with a bracketed tag ("[GERM]") belongs to that language
// only; the object keeps the lines of its interface language (any id
// outside the table reads as English) and the lines without a tag.
//
// Line format (trimmed of blanks; keywords compared upper-cased on the
// line's first characters): "//" comments, LANGUAGE (ignored), POFS name
// (a part-of-speech name of the text table), INFLECTION name, FORM name,
// ATTR attribute "," value (names of the rule language's keyword table),
// END. A file that stops without END keeps what it held up to its end.
//
// Status: 0; 3001 when the file is missing or a line is malformed (a line
// its place does not allow, ATTR without ',', an attribute name the keyword
// table does not know as one, a slot outside 0 to 66, a part-of-speech name
// no code has), reading stopping there with the entries read so far kept;
// or the text stream's own error code; 3000 when an entry found no room.
// Not copyable; read-only once made.
#pragma once

#include <cstdint>

#include "base/containers/Arrays.h"
#include "base/strings/RefString.h"
#include "model/grammar/SlotTable.h"
#include "model/grammar/TaggedValue.h"

class CTextStream;

enum : int32_t {
  kIdfStatusMalformed = 3001,
};

struct SInflectionEntry {
  int32_t language = 0;
  uint8_t partOfSpeech = 0;
  int32_t inflection = 0;  // 0-based within the part of speech
  int32_t formCount = 0;
  CRefString name;
};

struct SFormDefinition {
  int32_t language = 0;
  uint8_t partOfSpeech = 0;
  int32_t inflection = 0;
  int32_t form = 0;  // 0-based within the inflection
  CRefString name;
};

struct SFormAttribute {
  int32_t language = 0;
  uint8_t partOfSpeech = 0;
  int32_t inflection = 0;
  int32_t form = 0;
  int32_t slot = 0;
  CTaggedValue value;
};

class CInflectionEntryArray : public CGrowableArray<SInflectionEntry> {};
class CFormDefinitionArray : public CGrowableArray<SFormDefinition> {};
class CFormAttributeArray : public CGrowableArray<SFormAttribute> {};

class CInflectionDefinitionFile {
 public:
  // Reads the file: language is the one it describes (1000 to 1005),
  // interfaceLanguage a Windows primary language id (9, 12, 7, 16, 22, 10).
  CInflectionDefinitionFile(int32_t language, int32_t interfaceLanguage,
                            const CRefString& fileName);
  CInflectionDefinitionFile(const CInflectionDefinitionFile&) = delete;
  CInflectionDefinitionFile& operator=(const CInflectionDefinitionFile&) = delete;
  ~CInflectionDefinitionFile();

  // The five requests. Indexes are 0-based in file order; a name that is
  // not there is the empty text.
  int32_t CountInflections(uint8_t partOfSpeech) const;
  CRefString GetInflectionName(uint8_t partOfSpeech, int32_t n) const;
  int32_t CountForms(uint8_t partOfSpeech, int32_t inflection) const;
  CRefString GetFormName(uint8_t partOfSpeech, int32_t inflection, int32_t n) const;
  // Empties slots 0 to 66, then stores, in file order, the value of every
  // attribute line of the form at its slot.
  void FillFormAttributes(CSlotTable& slots, uint8_t partOfSpeech, int32_t inflection,
                          int32_t form) const;

  int32_t GetStatus() const { return status_; }
  int32_t GetLanguage() const { return language_; }
  // "[ENGL]", "[GERM]" ...: the tag whose lines are kept.
  const CRefString& GetTag() const { return tag_; }

  // The tag of an interface language id, without brackets; "ENGL" for an
  // id outside the table.
  static CRefString TagOf(int32_t interfaceLanguage);

 private:
  class CReader;
  void Load(const CRefString& fileName);
  void ReadLines(CTextStream& stream);

  int32_t status_ = 0;
  int32_t language_;
  int32_t interfaceLanguage_;
  CRefString tag_;
  CInflectionEntryArray inflections_;
  CFormDefinitionArray forms_;
  CFormAttributeArray attributes_;
};
