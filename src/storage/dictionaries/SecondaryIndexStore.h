// CSecondaryIndexStore: the companion index of a dictionary. Its keys are
// word forms (folded and upper-cased like dictionary keys, at most 40
// characters); under each form it keeps the list of forms (CFormEntry)
// that produce it: the headword, its inflection group and form number, and
// a code the caller chooses. The dictionary tables find a headword from a
// form with it and keep it in step when they store or delete entries.
//
// Two forms, one record (CSecondaryIndexCodec):
// - keyed: a keyed-file set, base.CID and base.CII, either files of their
//   own, members of base.CDS, or members of the dictionary's superfile.
//   Reads and writes. Every operation takes the set's file lock and gives
//   it back before it returns; no lock is held between calls.
// - flat: the read-only companion file ("IID") that ships with a flat main
//   dictionary (CFlatDictionaryFile, companion records). Reads only:
//   AddForms and RemoveForms answer false with TBL_CANT_ADD and
//   TBL_CANT_DELETE, LookUpNext finds nothing.
//
// Statuses (TBL codes, taken by the owner): a missing set is no error and
// leaves the store empty (status 0); a word that is not there answers false
// with status 0; a lock held elsewhere answers false with the keyed file's
// lock code; read, write and coding failures leave their codes (27 a
// damaged record, 43 a form no record layout holds, 15 memory).
//
// The store owns its file and codec; not copyable.
#pragma once

#include <cstdint>
#include <memory>

#include "base/strings/RefString.h"
#include "model/reading/EntryContainers.h"
#include "storage/dictionaries/SecondaryIndexCodec.h"
#include "storage/flat/FlatDictionaryFile.h"
#include "storage/keyed/CtreeKeyedFile.h"
#include "storage/keyed/DataManager.h"

class CSecondaryIndexStore {
 public:
  // Selects the constructor of the flat form.
  struct SFlatForm {};
  static constexpr SFlatForm kFlatForm{};

  // The keyed set base.CII, base.CID (or members of base.CDS), opened for
  // the language whose words it keeps. `baseName` is a complete path
  // without extension. A set that does not exist is no error.
  CSecondaryIndexStore(const CRefString& baseName, int32_t language,
                       CDataManager& dataManager = CtreeDataManager());
  // The members baseName.CID and baseName.CII of the open superfile
  // `superfileNumber` (the dictionary's superfile: baseName is then
  // "superfile!name"); with `create`, a pair that does not open is created
  // as new members. With superfileNumber -1 the names are files of their
  // own. The superfile belongs to its opener and stays open when the store
  // goes.
  CSecondaryIndexStore(int superfileNumber, const CRefString& baseName, int32_t language,
                       bool create, CDataManager& dataManager = CtreeDataManager());
  // The flat companion file (opened by directory role 0, or from a loaded
  // archive). A file that does not open holds no forms: the status stays 0
  // and every lookup finds nothing.
  CSecondaryIndexStore(SFlatForm, const CRefString& fileName, int32_t language);
  ~CSecondaryIndexStore();
  CSecondaryIndexStore(const CSecondaryIndexStore&) = delete;
  CSecondaryIndexStore& operator=(const CSecondaryIndexStore&) = delete;

  // The forms stored under the word. On success the word becomes the key
  // as stored (trimmed) and the list the forms. In an English store a word
  // ending in an apostrophe is looked up without it ("dogs'" finds DOGS).
  // A flat store answers through LookUpFlat.
  [[nodiscard]] bool LookUp(CRefString& word, CCodedTextArray& forms);
  // LookUp in the flat file: no lock, and any status of the file answers
  // false (a damaged block or record keeps its code in the status).
  [[nodiscard]] bool LookUpFlat(CRefString& word, CCodedTextArray& forms);
  // The key that follows the word in the index (the word need not be
  // there). False at the end, with status 0.
  [[nodiscard]] bool LookUpNext(const CRefString& word, CRefString& nextKey);
  // Adds the forms under the word: after the forms of the same headword
  // (the first form's text) when the word has some, else before the first
  // form whose code is above the smallest new code. A word without a
  // record gets one holding exactly these forms.
  [[nodiscard]] bool AddForms(const CRefString& word, const CCodedTextArray& forms);
  // Removes every stored form that matches one of the given forms in text,
  // group and number (the code is not compared); a record left without
  // forms is deleted.
  [[nodiscard]] bool RemoveForms(const CRefString& word, const CCodedTextArray& forms);

  int32_t GetStatus() const { return status_; }
  // Answers the status and resets it to 0.
  int32_t TakeStatus() {
    const int32_t status = status_;
    status_ = 0;
    return status;
  }
  int32_t GetLanguage() const { return language_; }
  bool IsFlat() const { return flat_ != nullptr; }
  // The keyed set, or the flat file, is open.
  bool IsOpen() const {
    return keyed_ != nullptr ? keyed_->IsOpen() : flat_ != nullptr && flat_->IsOpen();
  }
  // The keyed set (null for the flat form, or when it could not be
  // allocated), for an owner that takes its lock around a larger change.
  CCtreeKeyedFile* GetKeyedFile() const { return keyed_.get(); }
  // The flat file (null for the keyed form).
  CFlatDictionaryFile* GetFlatFile() const { return flat_.get(); }

 private:
  // The word a lookup searches: an English word loses a final apostrophe.
  CRefString SearchText(const CRefString& word) const;
  // LookUp under a lock the caller holds; false with status 0 when the word
  // has no record.
  bool LookUpLocked(CRefString& word, CCodedTextArray& forms);
  // The keyed file's status becomes the store's; answers whether it is 0.
  bool TakeKeyedStatus();
  // The flat file's status becomes the store's; answers whether it is 0.
  bool TakeFlatStatus();

  int32_t status_ = 0;
  // Declared before the file, which keeps a pointer to it.
  CSecondaryIndexCodec codec_;
  std::unique_ptr<CCtreeKeyedFile> keyed_;
  std::unique_ptr<CFlatDictionaryFile> flat_;
  int32_t language_;
};
