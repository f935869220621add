#include "morphology/InflectionDefinitionFile.h"

#include <memory>

#include "base/files/FileRoles.h"
#include "base/core/Status.h"
#include "base/files/TextStream.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/rules/RuleSymbolTable.h"
#include "morphology/MorphologyText.h"

namespace {

struct SLanguageTag {
  int32_t id;
  const char* tag;
};

constexpr SLanguageTag kTags[] = {
    {9, "ENGL"}, {12, "FREN"}, {7, "GERM"}, {16, "ITAL"}, {22, "PORT"}, {10, "SPAN"},
};

// The column of the text table that holds the part-of-speech names.
constexpr int32_t kPartOfSpeechNamesColumn = 9;

// Whether the line begins with the keyword (its first characters compared
// upper-cased); the argument is the rest of the line, trimmed of blanks.
bool MatchKeyword(const CRefString& line, const char* keyword, CRefString& argument) {
  const CRefString key(keyword);
  const uint32_t length = key.GetLength();
  if (line.GetLength() < length || !SameText(line.Left(length).GetUpper(), key)) return false;
  argument = line.Mid(length, 0xFFFF);
  argument.TrimLeft(' ');
  argument.TrimRight(' ');
  return true;
}

// The line without any occurrence of the tag.
CRefString WithoutTag(const CRefString& line, const CRefString& tag) {
  CRefString result = line;
  int32_t at = FindText(result, tag, 0);
  while (at >= 0) {
    result.Delete(static_cast<uint32_t>(at), tag.GetLength());
    at = FindText(result, tag, static_cast<uint32_t>(at));
  }
  return result;
}

}  // namespace

// The reading state of one Load: the state machine of the lines.
class CInflectionDefinitionFile::CReader {
 public:
  explicit CReader(CInflectionDefinitionFile& file) : file_(file) {}

  enum class EStep { kGoOn, kEnd, kError };

  // One line, already trimmed and freed of its tag.
  EStep TakeLine(const CRefString& line);
  // What the file left pending when reading stopped before END.
  void FlushPending() {
    FlushForm();
    FlushInflection();
  }

 private:
  enum EState { kBeforePartOfSpeech = 1, kInPartOfSpeech = 2, kInInflection = 3, kInForm = 4 };

  EStep TakeAttribute(const CRefString& argument);
  EStep TakePartOfSpeech(const CRefString& argument);
  void FlushForm();
  void FlushInflection();

  CInflectionDefinitionFile& file_;
  int state_ = kBeforePartOfSpeech;
  uint8_t partOfSpeech_ = 0;
  int32_t inflectionCount_ = 0;
  int32_t formCount_ = 0;
  CRefString inflectionName_;
  CRefString formName_;
  // Named by their lines and not yet entered: an entry is complete once a
  // later line shows that nothing more belongs to it.
  bool inflectionPending_ = false;
  bool formPending_ = false;
};

void CInflectionDefinitionFile::CReader::FlushForm() {
  if (!formPending_) return;
  formPending_ = false;
  file_.forms_.Add(SFormDefinition{file_.language_, partOfSpeech_, inflectionCount_ - 1,
                                   formCount_ - 1, formName_});
}

void CInflectionDefinitionFile::CReader::FlushInflection() {
  if (!inflectionPending_) return;
  inflectionPending_ = false;
  file_.inflections_.Add(SInflectionEntry{file_.language_, partOfSpeech_, inflectionCount_ - 1,
                                          formCount_, inflectionName_});
}

CInflectionDefinitionFile::CReader::EStep CInflectionDefinitionFile::CReader::TakeAttribute(
    const CRefString& argument) {
  uint16_t comma = 0;
  if (!argument.FindChar(',', comma, 0, 0)) return EStep::kError;
  CRefString name = argument.Left(comma);
  CRefString valueName = argument.Mid(comma + 1u, 0xFFFF);
  name.TrimLeft(' ');
  name.TrimRight(' ');
  valueName.TrimLeft(' ');
  valueName.TrimRight(' ');
  CRuleSymbolTable& symbols = RuleSymbols();
  if (symbols.GetToken(name) != kTokAttributeName) return EStep::kError;
  const int32_t slot = symbols.Lookup(name).GetInteger();
  // A slot the reading does not have would be dropped unseen later.
  if (!CSlotTable::IsSlotNumber(slot)) return EStep::kError;
  file_.attributes_.Add(SFormAttribute{file_.language_, partOfSpeech_, inflectionCount_ - 1,
                                       formCount_ - 1, slot,
                                       symbols.Lookup(valueName).ToTaggedValue()});
  return EStep::kGoOn;
}

CInflectionDefinitionFile::CReader::EStep CInflectionDefinitionFile::CReader::TakePartOfSpeech(
    const CRefString& argument) {
  for (uint8_t code = 0; code < kPartOfSpeechCodeCount; ++code) {
    if (!SameText(GetPartOfSpeechNames(code, kPartOfSpeechNamesColumn).GetFirst(), argument)) {
      continue;
    }
    partOfSpeech_ = code;
    inflectionCount_ = 0;
    formCount_ = 0;
    state_ = kInPartOfSpeech;
    return EStep::kGoOn;
  }
  // A name no code has: only "END" in its place ends the file well.
  CRefString rest;
  return MatchKeyword(argument, "END", rest) ? EStep::kEnd : EStep::kError;
}

// Each keyword is tried only in the states that allow it; a line that
// passes a keyword first completes what that keyword would have completed
// (the pending form, then the pending inflection) and falls through.
CInflectionDefinitionFile::CReader::EStep CInflectionDefinitionFile::CReader::TakeLine(
    const CRefString& line) {
  CRefString argument;
  if (state_ == kInForm && MatchKeyword(line, "ATTR", argument)) return TakeAttribute(argument);
  if (state_ >= kInInflection) {
    if (MatchKeyword(line, "FORM", argument)) {
      FlushForm();
      formName_ = argument;
      formPending_ = true;
      ++formCount_;
      state_ = kInForm;
      return EStep::kGoOn;
    }
    FlushForm();
  }
  if (state_ >= kInPartOfSpeech) {
    if (MatchKeyword(line, "INFLECTION", argument)) {
      FlushInflection();
      inflectionName_ = argument;
      inflectionPending_ = true;
      formCount_ = 0;
      ++inflectionCount_;
      state_ = kInInflection;
      return EStep::kGoOn;
    }
    FlushInflection();
  }
  if (MatchKeyword(line, "POFS", argument)) return TakePartOfSpeech(argument);
  if (MatchKeyword(line, "END", argument)) return EStep::kEnd;
  return EStep::kError;
}

// --- The object ----------------------------------------------------------------------

CInflectionDefinitionFile::CInflectionDefinitionFile(int32_t language, int32_t interfaceLanguage,
                                                     const CRefString& fileName)
    : language_(language), interfaceLanguage_(interfaceLanguage) {
  Load(fileName);
}

CInflectionDefinitionFile::~CInflectionDefinitionFile() = default;

CRefString CInflectionDefinitionFile::TagOf(int32_t interfaceLanguage) {
  for (const SLanguageTag& row : kTags) {
    if (row.id == interfaceLanguage) return CRefString(row.tag);
  }
  return CRefString("ENGL");
}

void CInflectionDefinitionFile::Load(const CRefString& fileName) {
  // The attribute and value names of ATTR lines are the rule language's.
  CRuleSymbolTable::RegisterKeywords();
  std::unique_ptr<CTextStream> stream(OpenTextStreamByRole(kRoleProgram, fileName, 't'));
  // Without a shared directory role 7 would name the current directory.
  if (stream == nullptr && !GetSharedDirectory().IsEmpty()) {
    stream.reset(OpenTextStreamByRole(kRoleShared, fileName, 't'));
  }
  if (stream == nullptr) {
    status_ = kIdfStatusMalformed;
    return;
  }
  if (stream->HasError()) {
    status_ = stream->GetError();
    return;
  }
  tag_ = "[" + TagOf(interfaceLanguage_) + "]";
  ReadLines(*stream);
  // An entry that found no room is lost: the file no longer reads whole.
  const bool incomplete = inflections_.GetStatus() != 0 || forms_.GetStatus() != 0 ||
                      attributes_.GetStatus() != 0;
  if (incomplete && status_ == 0) status_ = kStatusOutOfMemory;
}

void CInflectionDefinitionFile::ReadLines(CTextStream& stream) {
  CReader reader(*this);
  CRefString line;
  for (;;) {
    stream.ReadLine(line);
    if (stream.HasError()) {
      status_ = stream.GetError();
      return;
    }
    const bool last = stream.IsAtEnd();
    line.TrimLeft(' ');
    line.TrimRight(' ');
    CRefString argument;
    const bool skipped = line.IsEmpty() || StartsWithText(line, "//") ||
                         MatchKeyword(line, "LANGUAGE", argument);
    if (!skipped) {
      if (line.ContainsChar('[', 0, 0) && line.ContainsChar(']', 0, 0)) {
        // A tagged line belongs to one interface language only; once the
        // tag is gone the line is taken as it stands, untrimmed.
        if (FindText(line, tag_, 0) < 0) {
          if (last) break;
          continue;
        }
        line = WithoutTag(line, tag_);
      }
      const CReader::EStep step = reader.TakeLine(line);
      if (step == CReader::EStep::kEnd) return;
      if (step == CReader::EStep::kError) {
        // The entries read up to the bad line stay, the pending ones too.
        reader.FlushPending();
        status_ = kIdfStatusMalformed;
        return;
      }
    }
    if (last) break;
  }
  // A file that stops without END keeps its last form and inflection.
  reader.FlushPending();
}

// --- The requests ------------------------------------------------------------------------

int32_t CInflectionDefinitionFile::CountInflections(uint8_t partOfSpeech) const {
  int32_t count = 0;
  for (const SInflectionEntry& entry : inflections_) {
    if (entry.language == language_ && entry.partOfSpeech == partOfSpeech) ++count;
  }
  return count;
}

CRefString CInflectionDefinitionFile::GetInflectionName(uint8_t partOfSpeech, int32_t n) const {
  int32_t seen = 0;
  for (const SInflectionEntry& entry : inflections_) {
    if (entry.language != language_ || entry.partOfSpeech != partOfSpeech) continue;
    if (seen++ == n) return entry.name;
  }
  return CRefString();
}

int32_t CInflectionDefinitionFile::CountForms(uint8_t partOfSpeech, int32_t inflection) const {
  int32_t count = 0;
  for (const SFormDefinition& entry : forms_) {
    if (entry.language == language_ && entry.partOfSpeech == partOfSpeech &&
        entry.inflection == inflection) {
      ++count;
    }
  }
  return count;
}

CRefString CInflectionDefinitionFile::GetFormName(uint8_t partOfSpeech, int32_t inflection,
                                                  int32_t n) const {
  int32_t seen = 0;
  for (const SFormDefinition& entry : forms_) {
    if (entry.language != language_ || entry.partOfSpeech != partOfSpeech ||
        entry.inflection != inflection) {
      continue;
    }
    if (seen++ == n) return entry.name;
  }
  return CRefString();
}

void CInflectionDefinitionFile::FillFormAttributes(CSlotTable& slots, uint8_t partOfSpeech,
                                                   int32_t inflection, int32_t form) const {
  slots = CSlotTable();
  for (const SFormAttribute& entry : attributes_) {
    if (entry.language == language_ && entry.partOfSpeech == partOfSpeech &&
        entry.inflection == inflection && entry.form == form) {
      slots.SetSlot(entry.slot, entry.value);
    }
  }
}
