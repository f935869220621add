#include "storage/dictionaries/SecondaryIndexStore.h"

#include <new>

#include "model/grammar/LanguageTable.h"
#include "storage/TableStatus.h"
#include "storage/keyed/FileResource.h"
#include "storage/keyed/KeyedFile.h"

namespace {

CRefString WithExtension(const CRefString& baseName, const char* extension) {
  return CRefString::ConcatText(baseName, extension);
}

// The highest code AddForms weighs new forms by.
constexpr int32_t kHighestPlacingCode = 0xFFFF;

// Where new forms of the headword `text` go: behind the forms of the same
// headword, so that they stay together; for a new headword, before the
// first form with a code above the new forms' smallest one.
uint32_t InsertionPlace(const CCodedTextArray& present, const CRefString& text, int32_t code) {
  const uint32_t count = present.GetCount();
  for (uint32_t i = 0; i < count; ++i) {
    if (present.GetAt(i).text != text) continue;
    while (i < count && present.GetAt(i).text == text) ++i;
    return i;
  }
  for (uint32_t i = 0; i < count; ++i) {
    if (present.GetAt(i).code > code) return i;
  }
  return count;
}

int32_t SmallestCode(const CCodedTextArray& forms) {
  int32_t smallest = kHighestPlacingCode;
  for (const CFormEntry& form : forms) {
    if (form.code < smallest) smallest = form.code;
  }
  return smallest;
}

bool IsSameForm(const CFormEntry& a, const CFormEntry& b) {
  return a.formGroup == b.formGroup && a.formNumber == b.formNumber && a.text == b.text;
}

bool IsListed(const CFormEntry& form, const CCodedTextArray& list) {
  for (const CFormEntry& listed : list) {
    if (IsSameForm(form, listed)) return true;
  }
  return false;
}

}  // namespace

CSecondaryIndexStore::CSecondaryIndexStore(const CRefString& baseName, int32_t language,
                                           CDataManager& dataManager)
    : language_(language) {
  keyed_.reset(new (std::nothrow) CCtreeKeyedFile(
      dataManager, WithExtension(baseName, ".CDS"), WithExtension(baseName, ".CID"),
      WithExtension(baseName, ".CII"), &codec_, CFileResourceList::Empty()));
  if (keyed_ == nullptr) {
    status_ = TBL_MEMORY;
    return;
  }
  status_ = keyed_->TakeStatus();
  // A dictionary without a companion index is no failure.
  if (status_ == TBL_FILE_NOT_FOUND) status_ = 0;
}

CSecondaryIndexStore::CSecondaryIndexStore(int superfileNumber, const CRefString& baseName,
                                           int32_t language, bool create,
                                           CDataManager& dataManager)
    : language_(language) {
  const CRefString dataName = WithExtension(baseName, ".CID");
  const CRefString indexName = WithExtension(baseName, ".CII");
  // The superfile is the dictionary's: it stays open when this store goes,
  // so the dictionary may drop and rebuild its companion index.
  keyed_ = CCtreeKeyedFile::OpenMember(superfileNumber, dataName, indexName, &codec_,
                                       CFileResourceList::Empty(), dataManager,
                                       CCtreeKeyedFile::EHost::kLeavesOpen);
  if (keyed_ == nullptr) {
    status_ = TBL_MEMORY;
    return;
  }
  if (!keyed_->IsOpen() && create) {
    keyed_->TakeStatus();
    keyed_->CreateNew(superfileNumber, dataName, indexName, true);
  }
  status_ = keyed_->TakeStatus();
}

CSecondaryIndexStore::CSecondaryIndexStore(SFlatForm, const CRefString& fileName,
                                           int32_t language)
    : language_(language) {
  flat_.reset(new (std::nothrow) CFlatDictionaryFile(fileName, &codec_, kFlatCompanionRecords));
  if (flat_ == nullptr) {
    status_ = TBL_MEMORY;
    return;
  }
  // A file that did not open is an empty index: its owner sees no forms.
  flat_->TakeStatus();
}

CSecondaryIndexStore::~CSecondaryIndexStore() = default;

CRefString CSecondaryIndexStore::SearchText(const CRefString& word) const {
  const uint32_t length = word.GetLength();
  if (language_ == kLanguageEnglish && length != 0 && word.GetAt(length - 1) == '\'') {
    return word.Left(length - 1);
  }
  return word;
}

bool CSecondaryIndexStore::TakeKeyedStatus() {
  const int32_t code = keyed_->TakeStatus();
  if (status_ == 0) status_ = code;
  return status_ == 0;
}

bool CSecondaryIndexStore::LookUpLocked(CRefString& word, CCodedTextArray& forms) {
  const CRefString search = SearchText(word);
  keyed_->SearchAndRead([&] { keyed_->FindExact(search); });
  // Not there, or not searchable: nothing to answer, and no failure.
  if (keyed_->GetCurrentPosition() == 0) {
    keyed_->TakeStatus();
    return false;
  }
  if (keyed_->GetStatus() != 0) {
    status_ = keyed_->TakeStatus();
    return false;
  }
  codec_.GetRecord(word, forms);
  if (forms.GetStatus() != 0) status_ = TBL_MEMORY;
  return status_ == 0;
}

bool CSecondaryIndexStore::TakeFlatStatus() {
  const int32_t code = flat_->TakeStatus();
  if (status_ == 0) status_ = code;
  return status_ == 0;
}

bool CSecondaryIndexStore::LookUpFlat(CRefString& word, CCodedTextArray& forms) {
  status_ = 0;
  if (flat_ == nullptr) return false;
  const CRefString search = SearchText(word);
  const bool present = flat_->FindExact(search);
  if (!TakeFlatStatus() || !present) return false;
  const bool read = flat_->ReadEntry(search);
  if (!TakeFlatStatus() || !read) return false;
  codec_.GetRecord(word, forms);
  if (forms.GetStatus() != 0) status_ = TBL_MEMORY;
  return status_ == 0;
}

bool CSecondaryIndexStore::LookUp(CRefString& word, CCodedTextArray& forms) {
  if (flat_ != nullptr) return LookUpFlat(word, forms);
  status_ = 0;
  if (keyed_ == nullptr) return false;
  // A read needs no file lock: it sees the last commit.
  const bool found = LookUpLocked(word, forms);
  return TakeKeyedStatus() && found;
}

bool CSecondaryIndexStore::LookUpNext(const CRefString& word, CRefString& nextKey) {
  status_ = 0;
  if (keyed_ == nullptr) return false;
  // The search only places the key buffer; the walk starts from the word
  // whether or not it is there.
  keyed_->FindExact(word);
  keyed_->TakeStatus();
  keyed_->SearchAndRead([this] { keyed_->FindNext(); });
  const bool found = keyed_->GetStatus() == 0;
  if (found) nextKey = TrimBlanks(keyed_->GetCurrentKey());
  // Passing the last key is not finding, which is no failure.
  if (keyed_->GetStatus() == TBL_ENDOFTABLE) keyed_->TakeStatus();
  return TakeKeyedStatus() && found;
}

bool CSecondaryIndexStore::AddForms(const CRefString& word, const CCodedTextArray& forms) {
  status_ = flat_ != nullptr ? TBL_CANT_ADD : 0;
  if (keyed_ == nullptr) return false;
  if (forms.IsEmpty()) return true;
  if (!keyed_->LockFileForChange()) return TakeKeyedStatus();
  CRefString key = word;
  CCodedTextArray present;
  LookUpLocked(key, present);
  if (status_ == 0) {
    uint32_t place = InsertionPlace(present, forms.GetAt(0).text, SmallestCode(forms));
    for (const CFormEntry& form : forms) {
      if (!present.InsertAt(place++, form)) status_ = TBL_MEMORY;
    }
  }
  if (status_ == 0) {
    codec_.SetRecord(key, present);
    keyed_->WriteRecord();
  }
  keyed_->UnlockFile();
  return TakeKeyedStatus();
}

bool CSecondaryIndexStore::RemoveForms(const CRefString& word, const CCodedTextArray& forms) {
  status_ = flat_ != nullptr ? TBL_CANT_DELETE : 0;
  if (keyed_ == nullptr) return false;
  if (!keyed_->LockFileForChange()) return TakeKeyedStatus();
  CRefString key = word;
  CCodedTextArray present;
  const bool found = LookUpLocked(key, present);
  const uint32_t before = present.GetCount();
  for (uint32_t i = present.GetCount(); i > 0; --i) {
    if (IsListed(present.GetAt(i - 1), forms)) present.RemoveAt(i - 1);
  }
  // A word without a record, or without any of these forms, is left as it
  // is.
  if (found && present.GetCount() != before) {
    codec_.SetRecord(key, present);
    if (present.IsEmpty()) {
      keyed_->DeleteRecord();
    } else {
      keyed_->WriteRecord();
    }
  }
  keyed_->UnlockFile();
  return TakeKeyedStatus();
}
