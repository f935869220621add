// CMdfDocument: a document under translation, held as segment records
// (records/SegmentRecord.h) and bound to an MDF work file and the converter
// library. Import runs the converter from the user's document into the work
// file and reads the work file into records; Export writes the records
// (without the unfound-word marks "<cz1l0>" and "<cz1l1>") after a new
// header into a new work file and runs the converter from it into the
// target document.
//
// The work file lives in a directory of the document's own inside the
// temporary directory, so two documents, sessions or processes convert at
// once; it exists only during an import or an export and is deleted also
// when the converter fails (it holds the document's text). A path that the
// converter cannot take whole is refused before anything is touched.
//
// The target is written under a name of the document's own beside it (made
// new, so no other file is ever opened), which ReserveTarget makes before
// the work begins, so that a target that cannot be written fails at once;
// Export converts into it and renames it to the target at the end. A
// failed export leaves the target as it was and removes the half document.
// A target that is a symbolic link is written through it (the file it
// names is replaced, the link stays; links that loop are refused); a
// device or a pipe is written into when the document is complete. A file
// that is there is replaced only when the process may write it (a
// read-only file or another user's is refused before anything is made,
// although the directory would take the rename); a file that is replaced
// keeps its permissions, owner and group (as far as the process may give
// them): the file beside it has them from the start. The name of the file
// beside the target holds the process's id and fits the system's limit
// whatever the target's length; the document's work directory records it
// (its path, device and node and the node's last change) for as long as it
// stands under that name, so that a later process that clears the
// directories of killed runs removes it too, unless it was changed since
// (a run killed while the converter wrote it leaves it); no file is ever
// removed for its name alone.
//
// Statuses (through CRecordBufferList::TakeStatus): 1 no document file at
// construction; 7 no document file on import or an unreadable work file; 6
// an incomplete export; 100 a failed converter run, whose result
// TakeConverterError answers (563 no library, 564 no entry, 565 a path too
// long, 566 no file can be made beside the target, else the converter's
// own; 567 a full disk, 568 a target that is a loop of symbolic links, 569
// a target the process may not write); the
// document file's statuses (mdf/MdfStatus.h); the record
// buffers' statuses.
// Owns files: no copies.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/strings/RefString.h"
#include "documents/file/KnownWords.h"
#include "documents/file/MdfDocumentFile.h"
#include "documents/records/SegmentRecord.h"

enum : int32_t {
  kDocumentNoFile = 1,
  kDocumentWriteFailed = 6,
  kDocumentUnreadable = 7,
  kDocumentConverterFailed = 100,
};

class CMdfDocument : public CSegmentRecordList {
 public:
  CMdfDocument();
  ~CMdfDocument() override;

  // The known-word test (not owned) and the session the segment reader
  // asks it about; null and 0 until the document translation sets them.
  IMdfKnownWords* GetKnownWords() const { return knownWords_; }
  int32_t GetSession() const { return session_; }
  void SetKnownWords(IMdfKnownWords* words, int32_t session) {
    knownWords_ = words;
    session_ = session;
  }

  // The languages of the translation (ISO 639-1 codes), which the export
  // tells the converter, so that the target marks its text as being in the
  // target language; none until set.
  void SetLanguages(const CRefString& source, const CRefString& target) {
    sourceLanguage_ = source;
    targetLanguage_ = target;
  }

  // The document's name: "M2" until an import names it.
  const CRefString& GetFileName() const { return fileName_; }
  void SetFileName(const CRefString& name) { fileName_ = name; }

  bool HasConverterError() const { return converterResult_ != 0; }
  // Answers the result and forgets it, so a failure is reported once.
  int32_t TakeConverterError();
  void SetConverterError(int32_t result) { converterResult_ = result; }

  // Replaces the records with the document's; the cursor is on record 0.
  void Import(const CRefString& sourcePath);
  // Makes the file the target is first written to, beside the target;
  // false (converter result 566) when none can be made there.
  [[nodiscard]] bool ReserveTarget(const CRefString& targetPath);
  // Writes field n of every record into the target document; the name is
  // the document's own when `documentName` is empty.
  void Export(int32_t field, const CRefString& targetPath, const CRefString& documentName);

  // A new document's formatting: the font Arial, the root style "Normal",
  // and its first two records (a text-free section group and a paragraph
  // of that style).
  void WriteStyleTable();

  // The document file (null when it could not be made), for the
  // translation's style look-ups.
  CMdfDocumentFile* GetDocumentFile() const { return file_.get(); }
  // The work file's full name; tests look for it after a run.
  const CRefString& GetWorkFileName() const { return workFile_; }

 private:
  bool MakeDocumentFile();
  void DeleteWorkFile();
  void ReleaseTarget();
  void ConverterFailed(int32_t result);
  bool WriteWorkFile(int32_t field, const CRefString& documentName);

  IMdfKnownWords* knownWords_ = nullptr;
  int32_t session_ = 0;
  std::unique_ptr<CMdfDocumentFile> file_;
  CRefString fileName_;
  CRefString sourceLanguage_;
  CRefString targetLanguage_;
  int32_t converterResult_ = 0;
  CRefString directory_;
  CRefString workFile_;
  // The reserved file beside the target (native), and the target's native
  // path it is renamed to.
  std::string reserved_;
  std::string reservedFor_;
  // The target is a device or a pipe: written into, never renamed onto.
  bool writeThrough_ = false;
};
