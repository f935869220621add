#include "morphology/Inflector.h"

#include <cstring>
#include <new>

#include "base/strings/ByteCoding.h"
#include "base/core/NeverDestroyed.h"
#include "base/core/Status.h"
#include "model/words/WordAnalysisUtilities.h"
#include "morphology/LanguageTableProvider.h"
#include "morphology/MorphologyText.h"


// --- Construction and loading ----------------------------------------------

CInflector::CInflector(CLanguageTableProvider* provider, CDictionaryTable* host, int32_t language)
    : provider_(provider), host_(host), language_(language) {
  const bool loaded = LoadTables();
  // Class 1 of part of speech 0 always exists in sound tables: selecting it
  // checks that the tables hang together.
  if (!loaded || !SelectClass(0, 1)) {
    if (status_ == 0) status_ = kInflectorTablesFailed;
  }
}

CInflector::~CInflector() = default;

bool CInflector::LoadTables() {
  if (provider_ == nullptr) return false;
  tables_ = provider_->FindInflectionTables(language_);
  if (tables_ != nullptr) return true;
  tables_ = CInflectionTablesHandle(new (std::nothrow) CInflectionTables);
  if (tables_ == nullptr) {
    status_ = kStatusOutOfMemory;
    return false;
  }
  // Whatever provider filled the image, only checked tables are converted.
  if (!provider_->ReadInflectionTables(*this) || !CheckInflectionTables(tables_->image)) {
    tables_.Release();
    return false;
  }
  if (!tables_->Convert(language_)) {
    status_ = kStatusOutOfMemory;
    tables_.Release();
    return false;
  }
  provider_->KeepInflectionTables(language_, tables_);
  return true;
}

const CInflectionTables& CInflector::EmptyTables() {
  static const CNeverDestroyed<CInflectionTables> empty;
  return empty.Get();
}

CInflectionTableImage& CInflector::TableImageForLoading() {
  // Outside loading the tables may be shared with other engines: a reader
  // called then fills a scratch image that nothing reads.
  static CNeverDestroyed<CInflectionTables> unused;
  return tables_ != nullptr && tables_->GetRefCount() == 1 ? tables_->image : unused.Get().image;
}


// --- Classes -----------------------------------------------------------------

bool CInflector::SelectClass(uint8_t partOfSpeech, int32_t inflectionClass) {
  if (inflectionClass <= 0 || inflectionClass >= 255) return false;
  if (partOfSpeech == selectedPartOfSpeech_ && inflectionClass == selectedClass_) return true;
  const int32_t k = inflectionClass + Tables().image.GetClassBase(partOfSpeech);
  // A class above its part of speech's own count would name a class of the
  // next part of speech in the global numbering.
  const bool inRange = partOfSpeech < kVerPartOfSpeechCount &&
                       inflectionClass <= Tables().image.GetClassCount(partOfSpeech) && k >= 1 &&
                       k <= Tables().image.Counts().classEntries;
  if (inRange) {
    const auto base = static_cast<int16_t>(
        Tables().image.Block(kBlockClassBases).ReadUInt16(2u * static_cast<uint32_t>(k - 1), 0xFFFF));
    if (base >= 0) {
      currentBase_ = base;
      currentClassIndex_ = k - 1;
      currentKept_ = nullptr;
      currentSearches_ = nullptr;
      currentVector_ = Tables().image.ClassVectors().GetAt(static_cast<uint32_t>(k - 1));
      selectedPartOfSpeech_ = partOfSpeech;
      selectedClass_ = static_cast<uint8_t>(inflectionClass);
      return true;
    }
  }
  // Nothing stays selected: a stale base would read another class's rows.
  currentVector_ = CFeatureVector();
  currentBase_ = -1;
  currentClassIndex_ = -1;
  currentKept_ = nullptr;
  currentSearches_ = nullptr;
  selectedPartOfSpeech_ = 0;
  selectedClass_ = 0;
  return false;
}

CRefString CInflector::GetClassName(uint8_t partOfSpeech, uint8_t inflectionClass) const {
  if (inflectionClass == 0) return CRefString();
  const CRefString names = Tables().image.GetClassNames(partOfSpeech);
  uint32_t start = 0;
  uint32_t index = 1;
  const uint32_t length = names.GetLength();
  for (uint32_t i = 0; i <= length; ++i) {
    if (i < length && names.GetAt(i) != '|') continue;
    if (index == inflectionClass) return names.Mid(start, i - start);
    ++index;
    start = i + 1;
  }
  return CRefString();
}

// --- Syllables -------------------------------------------------------------------

uint8_t CInflector::CountSyllables(const CRefString& word) const {
  return CountVowelGroups(word);
}

// --- The base answers of the language-specific operations ------------------------

void CInflector::AdjustStem(CLangString&, CLangString&, CLangString&) {}

bool CInflector::AddDerivedEntries(CLangString&, CWordHandle&, bool&) {
  return true;
}

uint8_t CInflector::GetFormGroupCount(uint8_t) const {
  return 0;
}

uint8_t CInflector::GetFormCount(uint8_t, uint8_t) const {
  return 0;
}

// --- CInflectorRef -------------------------------------------------------------------

CInflectorRef::CInflectorRef(CLanguageTableProvider* provider, CDictionaryTable* host,
                             int32_t language)
    : inflector_(MakeInflector(provider, host, language)) {
  if (inflector_ == nullptr) {
    status_ = kStatusOutOfMemory;
    return;
  }
  if (inflector_->GetStatus() != 0) {
    status_ = inflector_->GetStatus();
    inflector_->SetStatus(0);
  }
}

CRefString CInflectorRef::GetClassName(uint8_t partOfSpeech, uint8_t inflectionClass) const {
  return inflector_ != nullptr ? inflector_->GetClassName(partOfSpeech, inflectionClass)
                               : CRefString();
}
