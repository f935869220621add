/*
 * Parses names in several languages, and lists of such names, from the lines of an option file.
 * The list parser reads a keyword line and hands the stream to a name's parser, which consumes
 * exactly one braced block, so the next line read is again a keyword. Parsing fills a fresh body;
 * the getters then only read it and answer with empty values when there is none.
 */
#include "engine/options/MultiLanguageName.h"

#include "base/core/Status.h"
#include "base/files/TextStream.h"
#include "base/strings/ExactText.h"

namespace {
// Where name bodies and value-list bodies are allocated, for the
// allocation seam.
constexpr CAllocationSite kNameBodies{"option name bodies"};
}  // namespace

// The arrays are given the address of this body's own status, so a body is shared through handles
// and never copied. The status is declared before the arrays and so outlives them on destruction.
struct CMultiLanguageName::SBody : CCountedBody {
  SBody() {
    texts.SetStatusSink(&status);
    languages.SetStatusSink(&status);
  }
  SBody(const SBody&) = delete;
  SBody& operator=(const SBody&) = delete;

  int32_t status = 0;
  CRefStringArray texts;
  CUIntArray languages;  // text i has language i
};

struct COptionValueList::SBody : CCountedBody {
  SBody() { names.SetStatusSink(&status); }
  SBody(const SBody&) = delete;
  SBody& operator=(const SBody&) = delete;

  int32_t status = 0;
  CGrowableArray<CMultiLanguageName> names;
};

CRefString ReadOptionLine(CTextStream& stream) {
  CRefString line;
  stream.ReadLine(line);
  line.TrimLeft(' ');
  line.TrimRight(' ');
  return line;
}

// CMultiLanguageName

// The body is complete only here, so everything that may release it lives
// here too.
CMultiLanguageName::CMultiLanguageName() = default;
CMultiLanguageName::CMultiLanguageName(const CMultiLanguageName& other) = default;
CMultiLanguageName& CMultiLanguageName::operator=(const CMultiLanguageName& other) = default;
CMultiLanguageName::~CMultiLanguageName() = default;

void CMultiLanguageName::Release() { body_.Release(); }

bool CMultiLanguageName::MakeFreshBody() {
  if (body_.MakeNew(kNameBodies)) return true;
  status_ = kStatusOutOfMemory;
  return false;
}

bool CMultiLanguageName::Parse(CTextStream& stream) {
  // The block replaces whatever the name held, so a fresh body is as good
  // as an unshared copy.
  if (!MakeFreshBody()) return false;
  if (!ParseBlock(stream)) {
    // A zero status here means that no array reported a failure, so the text itself was at fault.
    if (body_->status == 0) body_->status = kOptionFileBadFormat;
    status_ = body_->status;
    return false;
  }
  return true;
}

bool CMultiLanguageName::ParseBlock(CTextStream& stream) {
  if (stream.HasError() || status_ != 0) return false;
  if (!SameText(ReadOptionLine(stream), "{") || stream.IsAtEnd()) return false;
  // The limit is inclusive because the closing line needs a pass too: 499 entries use counts 0 to
  // 498, and count 499 reads the "}". If that pass finds another text instead, the loop runs out
  // and the block is refused.
  for (uint32_t count = 0; count <= kMaxNameBlockEntries; ++count) {
    const CRefString text = ReadOptionLine(stream);
    if (SameText(text, "}")) return true;
    // Only the text position is tested for "}", so a brace standing where a code belongs is parsed
    // as a number and does not close the block.
    const CRefString code = ReadOptionLine(stream);
    if (!body_->texts.Add(text) ||
        !body_->languages.Add(static_cast<uint32_t>(ParseDecimal(code.GetText())))) {
      return false;
    }
    // The block must close before the file ends.
    if (stream.IsAtEnd()) return false;
  }
  return false;  // a 500th entry
}

CRefString CMultiLanguageName::GetName(int32_t language) const {
  if (body_ == nullptr) return CRefString();
  const uint32_t count = body_->texts.GetCount();
  for (uint32_t i = 0; i < count; ++i) {
    if (body_->languages.GetAt(i) == static_cast<uint32_t>(language)) return body_->texts.GetAt(i);
  }
  // English needs a second pass: tested in the first loop, an English entry listed early would win
  // over a later entry in the wanted language.
  for (uint32_t i = 0; i < count; ++i) {
    if (body_->languages.GetAt(i) == static_cast<uint32_t>(kLanguageEnglish)) {
      return body_->texts.GetAt(i);
    }
  }
  return CRefString();
}

uint32_t CMultiLanguageName::GetCount() const {
  return body_ != nullptr ? body_->texts.GetCount() : 0;
}

CRefString CMultiLanguageName::GetText(uint32_t index) const {
  return body_ != nullptr ? body_->texts.GetAt(index) : CRefString();
}

uint32_t CMultiLanguageName::GetLanguage(uint32_t index) const {
  return body_ != nullptr ? body_->languages.GetAt(index) : 0;
}

// COptionValueList

COptionValueList::COptionValueList() = default;
COptionValueList::COptionValueList(const COptionValueList& other) = default;
COptionValueList& COptionValueList::operator=(const COptionValueList& other) = default;
COptionValueList::~COptionValueList() = default;

void COptionValueList::Release() { body_.Release(); }

bool COptionValueList::MakeFreshBody() {
  if (body_.MakeNew(kNameBodies)) return true;
  status_ = kStatusOutOfMemory;
  return false;
}

bool COptionValueList::Parse(CTextStream& stream) {
  if (!MakeFreshBody()) return false;
  CRefString line = ReadOptionLine(stream);
  // Each pass starts with "group" already consumed. The lines "group", block, "group", block,
  // "end" give values 0 and 1, while an immediate "end" gives a valid empty list.
  while (SameText(line, "group")) {
    CMultiLanguageName name;
    if (!name.Parse(stream)) {
      status_ = name.GetStatus();
      return false;
    }
    if (!body_->names.Add(name)) {
      status_ = kStatusOutOfMemory;
      return false;
    }
    line = ReadOptionLine(stream);
  }
  // A blank line between groups also ends up here and is refused. The names read before a failure
  // stay in the body, so the count alone does not show success.
  if (!SameText(line, "end")) {
    status_ = kOptionFileBadFormat;
    return false;
  }
  return true;
}

uint32_t COptionValueList::GetCount() const {
  return body_ != nullptr ? body_->names.GetCount() : 0;
}

CMultiLanguageName COptionValueList::GetAt(uint32_t index) const {
  return body_ != nullptr ? body_->names.GetAt(index) : CMultiLanguageName();
}
