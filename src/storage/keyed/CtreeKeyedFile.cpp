/*
 * Keeps records in a data file and their keys in a separate index file, both reached by number
 * through one process-wide data manager. A pair is opened or created either as two files or as
 * members of a superfile, and the resources in the data file are checked before an opened set
 * counts as open. A search in the index gives a record's address, and the data file is then read,
 * written or released at that address through the codec. Data manager answers are kept as the last
 * answer and translated into the TBL codes an owner sees. Writing and deleting run between
 * LockFile and UnlockFile and take back their own steps when a later one is refused before the new
 * state stands.
 */
#include "storage/keyed/CtreeKeyedFile.h"

#include <cstring>
#include <new>

#include "storage/TableStatus.h"

namespace {

// The index file is created with this key width, and the searches, additions and deletions below
// pass the same width, so the value is part of the stored format.
constexpr uint32_t kKeyWidth = CKeyField::kWidth;
constexpr int kIndexBuffers = 30;
constexpr int kFiles = 1000;
constexpr int kNodeSectors = 4;
// The codec's buffer while resources are read: room for the longest request
// and the 4000 bytes a resource may take.
constexpr uint32_t kResourceReserveExtra = 4011;

// Answers the mapping tables know that our data manager never gives. The
// tables are the contract between a keyed file and any data manager under
// it: they fix which TBL code an owner sees for each answer, and owners
// test for those codes. Keeping these rows means an answer the store could
// give one day still reaches the owner as its proper code rather than as an
// unnamed "error + 100".
// Each is named after the TBL code its table gives it.
enum : int {
  // These values stand in the same switches as the kDm answers. One that equals another label of
  // its switch does not compile, so a clash shows at once.
  kForeignFileExists = 19,
  kForeignBadCreateParameter = 21,
  kForeignBadCreateLength = 23,
  kForeignBadAccessParameter = 33,
  kForeignMediumFailed = 35,
  kForeignBadOpenParameter = 40,
  kForeignBadOpenMode = 43,
  kForeignBadReadFile = 123,
  kForeignDamagedFile = 147,
  kForeignBadWriteLength = 148,
  kForeignBadRecordFile = 154,
  kForeignBadResourceRequest = 407,
};

// The answers every call may give that have codes of their own: the disk
// full, a file that may not be written; any other as an unnamed code.
int32_t CommonAnswer(int answer) {
  switch (answer) {
    case kDmDiskFull:
      return kTableStatusDiskFull;
    case kDmNotWritable:
      return kTableStatusNotWritable;
    default:
      return TableStatusFromDataManagerError(answer);
  }
}

// Changes the pointer's type and copies nothing, so the key field must outlive the call that uses
// the result.
const char* KeyBytes(const CKeyField& key) { return reinterpret_cast<const char*>(key.GetBytes()); }

// A lock answer: held elsewhere, internal trouble, or unnamed.
int32_t MapLockAnswer(int answer, int32_t heldCode) {
  // The caller picks the code for a lock conflict: taking a lock passes TBL_DATA_ALREADY_LOCKED,
  // freeing one passes TBL_DATA_WASNT_LOCKED. There is no case for 0, so callers test for success
  // first.
  switch (answer) {
    case kDmLockNotHeld:
    case kDmLockHeldElsewhere:
      return heldCode;
    case kDmBadMode:
    case kDmLockFailed:
      return TBL_INTERNAL_LOCK_ERROR;
    default:
      return CommonAnswer(answer);
  }
}

// Like the mappings for keys, releases and resources below, this one has no case for success. A 0
// would fall through to CommonAnswer, so it is called after the answer was found to be nonzero.
int32_t MapWriteAnswer(int answer) {
  switch (answer) {
    case kForeignBadAccessParameter:
    case kDmBadMode:
    case kForeignBadWriteLength:
    case kDmBadWriteAddress:
      return TBL_BAD_WRITE_PARAMETERS;
    case kForeignMediumFailed:
    case kDmWriteFailed:
      return TBL_WRITE_ERROR;
    default:
      return CommonAnswer(answer);
  }
}

int32_t MapAddKeyAnswer(int answer) {
  switch (answer) {
    case kDmKeyExists:
      return TBL_KEY_ALREADY_EXISTS;
    case kDmBadKeyAddress:
      return TBL_BAD_ADDKEY_PARAMETERS;
    case kDmFileFull:
      return TBL_INDEX_FULL;
    default:
      return CommonAnswer(answer);
  }
}

int32_t MapDeleteKeyAnswer(int answer) {
  // An absent key and a key that leads to another address give the same code, because for the
  // owner both mean that the entry to be removed is not there.
  return answer == kDmKeyAddressMismatch || answer == kDmKeyNotFound
             ? TBL_KEY_TO_DELETE_NOT_FOUND
             : CommonAnswer(answer);
}

int32_t MapReleaseAnswer(int answer) {
  switch (answer) {
    case kDmRecordAlreadyReleased:
      return TBL_RECORD_ALREADY_DELETED;
    case kDmBadMode:
    case kDmBadWriteAddress:
      return TBL_BAD_DELETE_PARAMETERS;
    default:
      return CommonAnswer(answer);
  }
}

int32_t MapResourceAnswer(int answer, int32_t missingCode) {
  switch (answer) {
    case kDmWriteFailed:
      return TBL_WRITE_ERROR;
    case kForeignDamagedFile:
      return TBL_CORRUPT_FILE;
    case kDmResourcesNotKept:
      return TBL_RESOURCES_DISABLED;
    case kDmBadResourceRecord:
      return TBL_BAD_RESOURCE_PARAMETERS;
    case kDmResourceExists:
      return TBL_RESOURCE_ALREADY_EXISTS;
    case kDmResourceNotFound:
      // A missingCode of 0 means that the caller has no code of its own for a missing resource.
      // WriteResources passes 0 and UpdateResource passes TBL_BAD_RESOURCES.
      return missingCode != 0 ? missingCode : CommonAnswer(answer);
    default:
      return CommonAnswer(answer);
  }
}

bool SameBytes(const CRefString& left, const CRefString& right) {
  // The lengths are compared first, which keeps memcmp inside both texts. Zero bytes within a
  // value are compared like other bytes.
  return left.GetLength() == right.GetLength() &&
         std::memcmp(left.GetText(), right.GetText(), left.GetLength()) == 0;
}

bool IsNamed(const CRefString& name, const char* text) {
  // The whole name must match, case included: "versions" or "Version" is not taken for "version".
  return std::strlen(text) == name.GetLength() &&
         std::memcmp(name.GetText(), text, name.GetLength()) == 0;
}

// Superfile, "!", and the last component of the file name.
CRefString MemberName(const CRefString& superfileName, const CRefString& fileName) {
  // A superfile "dict.sup" and a file name "data/words.dat" give "dict.sup!words.dat", so the
  // directory of the file does not enter the member name.
  CRefString name = CRefString::ConcatChar(superfileName, '!');
  name.Append(fileName.GetFileName());
  return name;
}

// The comma expression is there for its side effect: the data manager is started during this
// file's static initialisation. The value true only gives the constant something to hold.
[[maybe_unused]] const bool gCtreeStarted = (CtreeDataManager(), true);

}  // namespace

// ---------------------------------------------------------------------------
// Start-up and mapping.

int InitCtree() {
  return CDataManager::ForProcess().Initialise(kIndexBuffers, kFiles, kNodeSectors);
}

// The local static makes InitCtree run once here, and threads that arrive together wait for it.
// Its answer is not looked at; a manager that did not start shows later, when GetFreeFileNumber
// reports TBL_NO_CTREE.
CDataManager& CtreeDataManager() {
  // Whichever static object asks first starts the data manager, so the
  // order of static initialisation does not matter.
  [[maybe_unused]] static const int started = InitCtree();
  return CDataManager::ForProcess();
}

int32_t MapOpenError(int error) {
  switch (error) {
    // Success is mapped too, because TryOpen passes its answer in whatever it is. A second attempt
    // that succeeds thus wipes out the status the first one left.
    case kDmOk:
      return 0;
    case kDmCannotOpen:
      return TBL_FILE_NOT_FOUND;
    case kDmNoAccess:
      return TBL_CANT_OPEN;
    case kDmNotOurs:
      return TBL_NOT_CTREE_FILE;
    case kDmDamaged:
      return TBL_CORRUPT_FILE;
    case kDmBadCreateParameters:
    case kDmBadFileNumber:
    case kForeignBadOpenParameter:
    case kForeignBadOpenMode:
    case kDmBadKeyLength:
    case kDmFileNumberInUse:
      return TBL_BAD_OPEN_PARAMETERS;
    default:
      return CommonAnswer(error);
  }
}

int32_t MapCreateError(int error) {
  switch (error) {
    case kDmOk:
      return 0;
    case kDmDataNotCreated:
    case kDmIndexNotCreated:
      return TBL_NOT_CREATED;
    case kDmAlreadyExists:
    case kForeignFileExists:
      return TBL_FILE_ALREADY_EXISTS;
    case kDmBadCreateParameters:
    case kForeignBadCreateParameter:
    case kDmBadFileNumber:
    case kForeignBadCreateLength:
    case kDmBadKeyLength:
    case kDmFileNumberInUse:
      return TBL_BAD_CREATE_PARAMETERS;
    case kDmSuperfileNotOpen:
    case kDmNotASuperfile:
      return TBL_BAD_SUPERFILE;
    default:
      return CommonAnswer(error);
  }
}

// Lets the class reach CommonAnswer, and so a full disk or an unwritable file still gets its own
// code here; other answers become unnamed codes.
int32_t CCtreeKeyedFile::Unnamed(int error) { return CommonAnswer(error); }

// ---------------------------------------------------------------------------
// Opening and closing.

CCtreeKeyedFile::CCtreeKeyedFile(const CRefString& superfileName, const CRefString& dataName,
                                 const CRefString& indexName, CRecordCodec* codec,
                                 const CFileResourceList& resources)
    : CCtreeKeyedFile(CtreeDataManager(), superfileName, dataName, indexName, codec, resources) {}

CCtreeKeyedFile::CCtreeKeyedFile(CDataManager& dataManager, const CRefString& superfileName,
                                 const CRefString& dataName, const CRefString& indexName,
                                 CRecordCodec* codec, const CFileResourceList& resources)
    : CKeyedFile(codec, resources), dm_(dataManager) {
  // The set is named by the last component of the data file's name, while Open still gets the full
  // name to find the file.
  SetFileName(dataName.GetFileName());
  // A resource list that could not be copied cannot be checked.
  if (GetStatus() != 0) return;
  Open(superfileName, dataName, indexName);
}

CCtreeKeyedFile::CCtreeKeyedFile(SMemberTag, CDataManager& dataManager, int superfileNumber,
                                 const CRefString& dataName, const CRefString& indexName,
                                 CRecordCodec* codec, const CFileResourceList& resources,
                                 EHost host)
    : CKeyedFile(codec, resources),
      dm_(dataManager),
      superfile_(superfileNumber),
      closesHost_(host == EHost::kCloses) {
  // A member's name is kept whole, unlike in the constructor above. If the opening fails from here
  // on, the host superfile stays open even with closesHost_ set, since CloseFiles closes a host
  // only together with an open set.
  SetFileName(dataName);
  if (GetStatus() != 0) return;
  const int dataNumber = GetFreeFileNumber();
  if (dataNumber < 0) return;
  OpenPair(dataNumber, dataName, indexName);
}

std::unique_ptr<CCtreeKeyedFile> CCtreeKeyedFile::OpenMember(int superfileNumber,
                                                             const CRefString& dataName,
                                                             const CRefString& indexName,
                                                             CRecordCodec* codec,
                                                             const CFileResourceList& resources,
                                                             CDataManager& dataManager,
                                                             EHost host) {
  // Null means that there was no memory. An object that could not open its files is returned all
  // the same, so the caller has to look at both the pointer and the object's state.
  return std::unique_ptr<CCtreeKeyedFile>(new (std::nothrow) CCtreeKeyedFile(
      SMemberTag{}, dataManager, superfileNumber, dataName, indexName, codec, resources, host));
}

CCtreeKeyedFile::~CCtreeKeyedFile() { CloseFiles(); }

void CCtreeKeyedFile::Open(const CRefString& superfileName, const CRefString& dataName,
                           const CRefString& indexName) {
  const int number = GetFreeFileNumber();
  if (number < 0) return;
  // The superfile is tried only when the data file itself could not be opened. If the data file
  // opened but its index or resources were refused, the search ends here and that refusal stays in
  // the status.
  if (OpenPair(number, dataName, indexName) != EPairOpen::kDataNotOpened) return;

  // Not as two files: look in the superfile, on the number the data file
  // would have had.
  if (TryOpen(number, superfileName, kDmOpenSuperfile)) {
    SetReadOnly(false);
  } else if (TryOpen(number, superfileName, kDmOpenSuperfileReadOnly)) {
    // OpenPair may set the read-only flag but does not clear it. Members of a superfile opened
    // read-only therefore stay read-only, even if they themselves could be opened shared.
    SetReadOnly(true);
  } else {
    return;
  }
  superfile_ = number;
  ownsSuperfile_ = true;
  const CRefString dataMember = MemberName(superfileName, dataName);
  const CRefString indexMember = MemberName(superfileName, indexName);
  const int dataNumber = GetFreeFileNumber();
  // When the members cannot be opened, the superfile is closed again and the status still tells
  // what the last attempt ran into. A missing file number has set its status already.
  if (dataNumber < 0 || OpenPair(dataNumber, dataMember, indexMember) != EPairOpen::kOpen) {
    CloseNumber(superfile_);
    ownsSuperfile_ = false;
  }
}

CCtreeKeyedFile::EPairOpen CCtreeKeyedFile::OpenPair(int dataNumber, const CRefString& dataName,
                                                     const CRefString& indexName) {
  // Shared access is tried before read-only access. The index is then opened in the mode that
  // worked for the data file, with no second try in the other mode, so both files of a set have
  // the same access.
  if (TryOpen(dataNumber, dataName, kDmOpenShared)) {
    return OpenIndex(dataNumber, indexName, kDmOpenShared);
  }
  if (!TryOpen(dataNumber, dataName, kDmOpenReadOnly)) return EPairOpen::kDataNotOpened;
  SetReadOnly(true);
  return OpenIndex(dataNumber, indexName, kDmOpenReadOnly);
}

CCtreeKeyedFile::EPairOpen CCtreeKeyedFile::OpenIndex(int dataNumber, const CRefString& indexName,
                                                      int mode) {
  // The number is stored before the index is tried, so that a failure below can close the data
  // file through CloseNumber, which also resets the member to -1.
  dataFile_ = dataNumber;
  const int indexNumber = GetFreeFileNumber();
  if (indexNumber < 0 || !TryOpen(indexNumber, indexName, mode)) {
    CloseNumber(dataFile_);
    return EPairOpen::kFailed;
  }
  indexFile_ = indexNumber;
  // The resources are read from the data file once both files are open. SetOpen(true) comes last,
  // so a set whose resources were refused does not count as open.
  if (!ReadResources()) {
    CloseNumber(indexFile_);
    CloseNumber(dataFile_);
    return EPairOpen::kFailed;
  }
  SetOpen(true);
  return EPairOpen::kOpen;
}

bool CCtreeKeyedFile::TryOpen(int number, const CRefString& name, int mode) {
  const int answer = dm_.OpenFile(number, name, mode);
  // Each attempt overwrites both the last answer and the status. After several attempts they
  // describe the final one.
  SetLastAnswer(answer);
  SetStatus(MapOpenError(answer));
  return answer == 0;
}

int CCtreeKeyedFile::GetFreeFileNumber() {
  const int number = dm_.FreeFileNumber(1);
  if (number < 0) SetStatus(dm_.LastError() == kDmNotInitialised ? TBL_NO_CTREE : TBL_NO_FILES);
  return number;
}

void CCtreeKeyedFile::CloseNumber(int& number) {
  // The number is taken by reference and becomes -1 once closed, which makes a second close do
  // nothing. CloseFiles can therefore run on a half-opened set, and again in the destructor.
  if (number < 0) return;
  dm_.CloseFile(number, 0);
  number = -1;
}

void CCtreeKeyedFile::CloseFiles() {
  // The members are closed before the superfile that holds them. SetOpen(false) must stay below
  // the test of IsOpen, or a host that is to be closed with the set would be left open.
  CloseNumber(dataFile_);
  CloseNumber(indexFile_);
  // A host superfile goes only with an open set that was not told to
  // leave it; one of our own always.
  if ((IsOpen() && closesHost_) || ownsSuperfile_) {
    CloseNumber(superfile_);
  }
  ownsSuperfile_ = false;
  lockedPosition_ = 0;
  SetOpen(false);
  ResetLockDepth();
}

bool CCtreeKeyedFile::ReadResources() {
  const CFileResourceList& resources = GetResources();
  uint32_t longest = 0;
  bool anyNamed = false;
  for (uint32_t i = 0; i < resources.GetCount(); ++i) {
    const uint32_t length = resources.GetAt(i).name.GetLength();
    if (length > 0) anyNamed = true;
    if (length > longest) longest = length;
  }
  // A list without a named resource needs no check, so neither the codec's buffer nor the data
  // manager is touched.
  if (!anyNamed) return true;
  // One buffer, borrowed from the codec, serves the whole list and is sized for the longest name:
  // with "version" as the longest, 7 + 4011 = 4018 bytes.
  uint8_t* buffer = GetCodec()->Reserve(longest + kResourceReserveExtra);
  if (buffer == nullptr) {
    SetStatus(TBL_MEMORY);
    return false;
  }
  for (uint32_t i = 0; i < resources.GetCount(); ++i) {
    if (!ReadResource(i, buffer)) return false;
  }
  return true;
}

bool CCtreeKeyedFile::ReadResource(uint32_t index, uint8_t* buffer) {
  CFileResource resource = GetResources().GetAt(index);
  const bool isVersion = IsNamed(resource.name, "version");
  // The version has a code of its own, so that an owner can tell a file of another version from
  // one whose other resources do not fit.
  const int32_t mismatch = isVersion ? TBL_BAD_VERSION : TBL_BAD_RESOURCES;
  uint8_t request[CFileResource::kMaxStoredLength];
  const uint32_t requestLength = resource.WriteRequest(request, sizeof request);
  if (requestLength == 0) {
    SetStatus(TBL_BAD_RESOURCE_PARAMETERS);
    return false;
  }
  const uint32_t length = dm_.ReadResource(dataFile_, request, requestLength, buffer,
                                           CFileResource::kMaxStoredLength,
                                           kDmReadResourceByName);
  const int error = dm_.LastError();
  SetLastAnswer(error);
  if (length == 0) {
    switch (error) {
      case kDmOk:
      case kDmResourceNotFound:
        // An optional resource that is missing passes and keeps its expected value. A required one
        // is reported with the same code as a wrong value.
        if (!resource.required) return true;
        SetStatus(mismatch);
        return false;
      case kDmLockHeldElsewhere:
        SetStatus(TBL_BAD_RESOURCES);
        return false;
      case kDmBadMode:
      case kDmResourcesNotKept:
        SetStatus(TBL_RESOURCES_DISABLED);
        return false;
      case kDmBadResourceRecord:
      case kDmResourceBufferTooSmall:
      case kDmBadResourceMode:
      case kForeignBadResourceRequest:
        SetStatus(TBL_BAD_RESOURCE_PARAMETERS);
        return false;
      default:
        // Passed over: the resource keeps its expected value.
        return true;
    }
  }
  CFileResource stored;
  if (!stored.ReadStored(buffer, length)) {
    SetStatus(TBL_BAD_RESOURCES);
    return false;
  }
  // "desc" is a description, never a check; an empty expectation takes any.
  if (!IsNamed(resource.name, "desc") && !resource.value.IsEmpty() &&
      !SameBytes(resource.value, stored.value)) {
    SetStatus(mismatch);
    return false;
  }
  // The value found in the file replaces the expected one, which is how the owner gets to see a
  // description or a value it left open. The resource here is a copy, so it has to be put back
  // into the list.
  resource.value = stored.value;
  if (!Resources().SetAt(index, resource)) {
    SetStatus(TBL_MEMORY);
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Creating.

bool CCtreeKeyedFile::Create(const CRefString& superfileName, const CRefString& dataName,
                             const CRefString& indexName, bool keyTypeFlag) {
  CloseFiles();
  SetStatus(0);
  // Without a superfile name the pair is made as two files of its own. Otherwise the superfile is
  // created first and kept on its number while the members are made in it.
  if (superfileName.IsEmpty()) return CreatePair(dataName, indexName, keyTypeFlag, false);
  const int number = GetFreeFileNumber();
  if (number < 0) return false;
  const int answer = dm_.CreateDataFile(number, superfileName, 0, 0, kDmCreateSuperfileMode);
  SetLastAnswer(answer);
  if (answer != 0) {
    SetStatus(MapCreateError(answer));
    return false;
  }
  superfile_ = number;
  // Ownership is noted before the members are created, so that the CloseFiles of a failing
  // CreatePair closes the superfile as well.
  ownsSuperfile_ = true;
  return CreatePair(MemberName(superfileName, dataName), MemberName(superfileName, indexName),
                    keyTypeFlag, false);
}

bool CCtreeKeyedFile::CreateNew(int, const CRefString& dataName, const CRefString& indexName,
                                bool keyTypeFlag) {
  CloseFiles();
  SetStatus(0);
  return CreatePair(dataName, indexName, keyTypeFlag, true);
}

bool CCtreeKeyedFile::CreatePair(const CRefString& dataName, const CRefString& indexName,
                                 bool keyTypeFlag, bool openBeforeResources) {
  int number = GetFreeFileNumber();
  // Without a file number the data manager is not asked and the answer counts as 0. That keeps the
  // status GetFreeFileNumber has set, since the code below sets one only for a nonzero answer.
  int answer = number < 0 ? 0 : dm_.CreateDataFile(number, dataName, 0, 0, kDmCreateDataMode);
  if (number < 0 || answer != 0) {
    if (answer != 0) SetStatus(MapCreateError(answer));
    SetLastAnswer(answer);
    CloseFiles();
    return false;
  }
  dataFile_ = number;
  number = GetFreeFileNumber();
  const int keyType = keyTypeFlag ? kDmKeyTypeCompanion : kDmKeyTypePlain;
  answer = number < 0 ? 0
                      : dm_.CreateIndexFile(number, indexName, static_cast<int>(kKeyWidth),
                                            keyType, 0, 0, 0, kDmCreateIndexMode);
  SetLastAnswer(answer);
  if (number < 0 || answer != 0) {
    if (answer != 0) SetStatus(MapCreateError(answer));
    CloseFiles();
    return false;
  }
  indexFile_ = number;
  SetReadOnly(false);
  // CreateNew has the set count as open before its resources are written, Create only afterwards.
  // If a resource is refused, both files keep their numbers until CloseFiles, and after CreateNew
  // the set is open although false is returned.
  if (openBeforeResources) SetOpen(true);
  if (!WriteResources()) return false;
  SetOpen(true);
  return true;
}

bool CCtreeKeyedFile::WriteResources() {
  const CFileResourceList& resources = GetResources();
  uint8_t record[CFileResource::kMaxStoredLength];
  for (uint32_t i = 0; i < resources.GetCount(); ++i) {
    const uint32_t length = resources.GetAt(i).WriteStored(record, sizeof record);
    // A length of 0 means that the resource gave no record to store. Resources added before this
    // one stay in the file.
    if (length == 0) {
      SetStatus(TBL_BAD_RESOURCE_PARAMETERS);
      return false;
    }
    const int answer = dm_.AddResource(dataFile_, record, length);
    SetLastAnswer(answer);
    if (answer != 0) {
      SetStatus(MapResourceAnswer(answer, 0));
      return false;
    }
  }
  return true;
}

bool CCtreeKeyedFile::UpdateResource(CFileResource resource) {
  // A resource without a name is taken as nothing to do. For a named one the file is changed but
  // not the list held in memory, and success leaves the status as it was.
  if (resource.name.IsEmpty()) return true;
  uint8_t record[CFileResource::kMaxStoredLength];
  const uint32_t length = resource.WriteStored(record, sizeof record);
  if (length == 0) {
    SetStatus(TBL_BAD_RESOURCE_PARAMETERS);
    return false;
  }
  const int answer = dm_.UpdateResource(dataFile_, record, length);
  SetLastAnswer(answer);
  if (answer == 0) return true;
  SetStatus(MapResourceAnswer(answer, TBL_BAD_RESOURCES));
  return false;
}

// ---------------------------------------------------------------------------
// Counting, searching and locking the file.

int32_t CCtreeKeyedFile::GetRecordCount() {
  if (!IsOpen()) return 0;
  // The keys of the index are counted, not the records of the data file. A closed set and a failed
  // count both give 0; after a failure the last answer tells the difference.
  const int32_t count = dm_.KeyCount(indexFile_);
  SetLastAnswer(dm_.LastError());
  return count < 0 ? 0 : count;
}

uint32_t CCtreeKeyedFile::SearchIndex(EKeySearch search, const CKeyField& target,
                                      CKeyField& found) {
  char buffer[kKeyWidth];
  const char* key = KeyBytes(target);
  uint32_t address = 0;
  // The result is the record's address, or 0 for none, and found is written only on a hit. After a
  // 0 the last answer decides: 0 is a plain miss, anything else a failure, and WriteRecord and
  // RemoveRecord rely on that. The first and last key are looked up without the target.
  switch (search) {
    case EKeySearch::kEqual:
      address = dm_.FindEqualKey(indexFile_, key, kKeyWidth, buffer, kKeyWidth);
      break;
    case EKeySearch::kLastNotAbove:
      address = dm_.FindLastKeyNotAbove(indexFile_, key, kKeyWidth, buffer, kKeyWidth);
      break;
    case EKeySearch::kFirstNotBelow:
      address = dm_.FindFirstKeyNotBelow(indexFile_, key, kKeyWidth, buffer, kKeyWidth);
      break;
    case EKeySearch::kFirstAbove:
      address = dm_.FindFirstKeyAbove(indexFile_, key, kKeyWidth, buffer, kKeyWidth);
      break;
    case EKeySearch::kLastBelow:
      address = dm_.FindLastKeyBelow(indexFile_, key, kKeyWidth, buffer, kKeyWidth);
      break;
    case EKeySearch::kFirst:
      address = dm_.FindFirstKey(indexFile_, buffer, kKeyWidth);
      break;
    case EKeySearch::kLast:
      address = dm_.FindLastKey(indexFile_, buffer, kKeyWidth);
      break;
  }
  SetLastAnswer(dm_.LastError());
  if (address != 0) found.SetBytes(reinterpret_cast<const uint8_t*>(buffer));
  return address;
}

uint32_t CCtreeKeyedFile::FindKeyAtPercentage(int32_t percentage, CKeyField& found) {
  char buffer[kKeyWidth];
  const uint32_t address = dm_.KeyAtPercentage(indexFile_, percentage, buffer, kKeyWidth);
  SetLastAnswer(dm_.LastError());
  // As in SearchIndex, an address of 0 leaves found untouched and the last answer tells why.
  if (address != 0) found.SetBytes(reinterpret_cast<const uint8_t*>(buffer));
  return address;
}

int32_t CCtreeKeyedFile::AcquireFileLock() {
  // A set that is not open has nothing to guard; what follows fails on its own.
  if (!IsOpen()) return 0;
  // The lock is put on the data file's number, not on the index. A refusal is returned as a code,
  // and the status is left alone here.
  const int answer = dm_.LockFile(0, dataFile_);
  SetLastAnswer(answer);
  return answer == 0 ? 0 : MapLockAnswer(answer, TBL_DATA_ALREADY_LOCKED);
}

int32_t CCtreeKeyedFile::ReleaseFileLock() {
  if (!IsOpen()) return 0;
  // Failures leave by two ways: lost changes are reported through Fail while 0 is returned,
  // because the lock is gone, and other refusals are returned as codes.
  const int answer = dm_.UnlockFile(kDmKeepChanges, dataFile_);
  SetLastAnswer(answer);
  if (answer == 0) return 0;
  if (answer == kDmWriteFailed || answer == kDmDiskFull) {
    // The changes could not be committed: they are gone, and the lock was
    // freed all the same, so the depth must fall.
    Fail(answer == kDmDiskFull ? kTableStatusDiskFull : TBL_WRITE_ERROR);
    return 0;
  }
  return MapLockAnswer(answer, TBL_DATA_WASNT_LOCKED);
}

// ---------------------------------------------------------------------------
// Reading and record locks.

void CCtreeKeyedFile::ReadCurrent() {
  SetStatus(0);
  CRecordCodec* codec = GetCodec();
  // The codec is cleared before the first step that can fail, so a failed read does not leave it
  // as the previous record set it. The current key is set afterwards and is replaced at the end by
  // the key made from the decoded record.
  codec->Clear();
  codec->SetKey(GetCurrentKey());
  const uint32_t address = GetCurrentPosition();
  const uint32_t length = dm_.RecordLength(dataFile_, address);
  const int error = dm_.LastError();
  SetLastAnswer(error);
  if (error != 0) {
    if (error == kDmZeroAddress || error == kDmBadMode) {
      SetStatus(TBL_BAD_READ_PARAMETERS);
    } else if (error == kDmRecordGone) {
      SetStatus(TBL_RECORD_NOT_FOUND);
    } else {
      SetStatus(Unnamed(error));
    }
    return;
  }
  // Two bytes to spare: the read is offered length + 1, and a length near
  // the top of the range could not be reserved at all.
  uint8_t* buffer = length <= UINT32_MAX - 2 ? codec->Reserve(length + 2) : nullptr;
  if (buffer == nullptr) {
    SetStatus(TBL_MEMORY);
    return;
  }
  // For a record of 100 bytes the buffer has 102, the read is offered 101 and Decode is told 100.
  // Without the limit above, a length of 4294967295 plus 2 would wrap round to 1 and reserve far
  // too little.
  const int answer = dm_.ReadRecord(dataFile_, address, buffer, length + 1);
  SetLastAnswer(answer);
  switch (answer) {
    case kDmOk:
      break;
    case kDmZeroAddress:
    case kForeignBadAccessParameter:
    case kDmBufferTooSmall:
      SetStatus(TBL_BAD_READ_PARAMETERS);
      return;
    case kForeignMediumFailed:
    case kDmReadFailed:
      SetStatus(TBL_READ_ERROR);
      return;
    case kDmBadMode:
    case kForeignBadReadFile:
    case kForeignBadRecordFile:
    // The same answer gives TBL_RECORD_NOT_FOUND when it comes from the length query above. Here
    // the length was already known, so the code blames the file instead.
    case kDmRecordGone:
      SetStatus(TBL_BAD_READ_FILE);
      return;
    default:
      SetStatus(Unnamed(answer));
      return;
  }
  if (!codec->Decode(length)) {
    // The codec's failure becomes the file's, so the owner sees it where it
    // looks and the codec is free for the next record.
    const int32_t failure = codec->TakeStatus();
    SetStatus(failure != 0 ? failure : TBL_CORRUPT_FILE);
    return;
  }
  CRefString key;
  codec->MakeKey(key);
  SetCurrentKey(key);
}

void CCtreeKeyedFile::LockRecord() {
  // Reading comes first, so a record that cannot be read is not locked. If the lock is then
  // refused, the codec already holds the record and the status tells of the refusal.
  ReadCurrent();
  if (GetStatus() != 0) return;
  const uint32_t address = GetCurrentPosition();
  const int answer = dm_.LockRecord(dataFile_, kDmLockRecordExclusive, address);
  SetLastAnswer(answer);
  if (answer != 0) {
    SetStatus(MapLockAnswer(answer, TBL_DATA_ALREADY_LOCKED));
    return;
  }
  // Remembers the one record the owner holds locked. LockForChange compares against it, so that a
  // failed write or delete does not free the owner's lock.
  lockedPosition_ = address;
}

void CCtreeKeyedFile::UnlockRecord() {
  SetStatus(0);
  const uint32_t address = GetCurrentPosition();
  // Position 0 means that there is no current record, and it is answered as a lock not held
  // without asking the data manager.
  const int answer = address != 0
                         ? dm_.LockRecord(dataFile_, kDmFreeRecordLock, address)
                         : static_cast<int>(kDmLockNotHeld);
  SetLastAnswer(answer);
  if (answer != 0) {
    SetStatus(MapLockAnswer(answer, TBL_DATA_WASNT_LOCKED));
    // After a refusal the record locks of the data file are given up together, so none is left
    // behind. The last answer and the status keep the original refusal.
    dm_.LockRecord(dataFile_, kDmFreeAllRecordLocks, 0);
  }
  lockedPosition_ = 0;
}

// ---------------------------------------------------------------------------
// Writing and deleting.

void CCtreeKeyedFile::WriteRecord() {
  SetStatus(0);
  if (!LockFile()) return;
  CRecordCodec* codec = GetCodec();
  CRefString key;
  codec->MakeKey(key);
  SetKeyBuffer(key);
  CKeyField oldKey;
  // The record to replace is found by the key made from the codec, not by the current position. An
  // address of 0 makes this a new record, but only if the last answer is 0 too; otherwise the
  // search itself failed and nothing is stored.
  const uint32_t oldAddress = SearchIndex(EKeySearch::kEqual, GetKeyBuffer(), oldKey);
  SetCurrentPosition(oldAddress);
  if (oldAddress == 0 && GetLastAnswer() != 0) {
    SetStatus(Unnamed(GetLastAnswer()));
  } else {
    StoreRecord(oldAddress, oldKey);
  }
  codec->MakeKey(key);
  SetCurrentKey(key);
  // Reached after success and failure alike. A return added between LockFile and this line would
  // leave the lock depth too high.
  UnlockFile();
}

// The new record is stored and keyed before the old one goes, and every
// failure undoes what this write did: the old record stays where it was and
// no new space is left behind.
void CCtreeKeyedFile::StoreRecord(uint32_t oldAddress, const CKeyField& oldKey) {
  CRecordCodec* codec = GetCodec();
  // Encoding comes before any change to the files, so a record that cannot be encoded leaves
  // nothing to undo.
  if (!codec->Encode()) {
    const int32_t failure = codec->TakeStatus();
    SetStatus(failure != 0 ? failure : TBL_BAD_WRITE_PARAMETERS);
    return;
  }
  const uint32_t length = codec->GetRecordLength();
  const uint32_t address = dm_.NewRecordSpace(dataFile_, length);
  SetLastAnswer(dm_.LastError());
  if (address == 0) {
    const int failure = GetLastAnswer();
    // Only a failed write, a full disk and an unwritable file keep their own codes here. Anything
    // else, even an answer of 0 without an address, is reported as a corrupt file.
    SetStatus(failure == kDmWriteFailed ? TBL_WRITE_ERROR
              : failure == kDmDiskFull || failure == kDmNotWritable ? CommonAnswer(failure)
                                                                    : TBL_CORRUPT_FILE);
    return;
  }
  int answer = dm_.WriteRecord(dataFile_, address, codec->GetBuffer(), length);
  SetLastAnswer(answer);
  if (answer != 0) {
    SetStatus(MapWriteAnswer(answer));
    ReleaseSpace(address);
    return;
  }
  CRefString key;
  codec->MakeKey(key);
  // The key is made again after encoding, and this one goes into the index. The old entry is
  // removed by oldKey, the bytes the index itself returned.
  SetKeyBuffer(key);

  bool oldLockTaken = false;
  if (oldAddress != 0) {
    const int32_t refusal = LockForChange(oldAddress, oldLockTaken);
    if (refusal != 0) {
      SetStatus(refusal);
      ReleaseSpace(address);
      return;
    }
    // The old entry goes before the new one is added. When the key is unchanged both have the same
    // bytes, and adding first could be refused with kDmKeyExists.
    answer = dm_.DeleteKey(indexFile_, KeyBytes(oldKey), kKeyWidth, oldAddress);
    SetLastAnswer(answer);
    if (answer != 0) {
      SetStatus(MapDeleteKeyAnswer(answer));
      if (oldLockTaken) FreeRecordLock(oldAddress);
      ReleaseSpace(address);
      return;
    }
  }
  answer = dm_.AddKey(indexFile_, KeyBytes(GetKeyBuffer()), kKeyWidth, address, 0);
  SetLastAnswer(answer);
  if (answer != 0) {
    SetStatus(MapAddKeyAnswer(answer));
    if (oldAddress != 0) {
      // Puts the old entry back at its old address. The answer is not recorded, so the status and
      // the last answer still describe the refused addition.
      dm_.AddKey(indexFile_, KeyBytes(oldKey), kKeyWidth, oldAddress, 0);
      if (oldLockTaken) FreeRecordLock(oldAddress);
    }
    ReleaseSpace(address);
    return;
  }
  if (oldAddress != 0) {
    // The old record goes, and any lock on it with it.
    answer = dm_.ReleaseRecordSpace(dataFile_, oldAddress);
    SetLastAnswer(answer);
    // The index already leads to the new record, so a refusal here is reported but the write
    // stands, and the current position still moves to the new address.
    if (answer != 0) SetStatus(MapReleaseAnswer(answer));
    if (lockedPosition_ == oldAddress) lockedPosition_ = 0;
  }
  // The new record's lock is let go only once its key is in the index. The failure paths above
  // give the whole space back instead.
  FreeRecordLock(address);
  SetCurrentPosition(address);
}

void CCtreeKeyedFile::DeleteRecord() {
  SetStatus(0);
  if (!LockFile()) return;
  CRefString key;
  GetCodec()->MakeKey(key);
  SetKeyBuffer(key);
  // The key comes from the codec and the address from the current position, so the codec must
  // still hold the key of the current record when a delete is asked for.
  RemoveRecord(GetCurrentPosition());
  UnlockFile();
}

// Nothing is removed unless the key leads to the record and the record can
// be locked; a release that fails puts the key back.
void CCtreeKeyedFile::RemoveRecord(uint32_t address) {
  CKeyField found;
  const uint32_t keyed = SearchIndex(EKeySearch::kEqual, GetKeyBuffer(), found);
  if (keyed == 0 && GetLastAnswer() != 0) {
    SetStatus(Unnamed(GetLastAnswer()));
    return;
  }
  // If the key leads to address 500 while the current position is 300, nothing is removed. The
  // first test also covers a position of 0, which would otherwise equal the 0 of a missing key.
  if (keyed == 0 || keyed != address) {
    SetStatus(TBL_KEY_TO_DELETE_NOT_FOUND);
    return;
  }
  bool lockTaken = false;
  const int32_t refusal = LockForChange(address, lockTaken);
  if (refusal != 0) {
    SetStatus(refusal);
    return;
  }
  // The key goes before the record, so the index does not lead to space that has been released.
  // The bytes found in the index are kept for putting the entry back.
  int answer = dm_.DeleteKey(indexFile_, KeyBytes(found), kKeyWidth, address);
  SetLastAnswer(answer);
  if (answer != 0) {
    SetStatus(MapDeleteKeyAnswer(answer));
    if (lockTaken) FreeRecordLock(address);
    return;
  }
  answer = dm_.ReleaseRecordSpace(dataFile_, address);
  SetLastAnswer(answer);
  if (answer != 0) {
    SetStatus(MapReleaseAnswer(answer));
    dm_.AddKey(indexFile_, KeyBytes(found), kKeyWidth, address, 0);
    if (lockTaken) FreeRecordLock(address);
    return;
  }
  if (lockedPosition_ == address) lockedPosition_ = 0;
}

int32_t CCtreeKeyedFile::LockForChange(uint32_t address, bool& taken) {
  // With the owner's lock on 300, a change at 300 gives taken = false and the lock survives a
  // failure; a change at 400 gives true, and the caller frees the lock when it backs out. A
  // refused lock resets taken, as there is nothing to free.
  taken = lockedPosition_ != address;
  const int answer = dm_.LockRecord(dataFile_, kDmLockRecordExclusive, address);
  SetLastAnswer(answer);
  if (answer == 0) return 0;
  taken = false;
  return MapLockAnswer(answer, TBL_DATA_ALREADY_LOCKED);
}

void CCtreeKeyedFile::FreeRecordLock(uint32_t address) {
  // The answer is dropped on purpose of order: callers have already recorded the result that
  // counts, and this call must not replace it.
  dm_.LockRecord(dataFile_, kDmFreeRecordLock, address);
}

void CCtreeKeyedFile::ReleaseSpace(uint32_t address) {
  // Used to back out of a write. The answer is not recorded, so the owner sees the failure that
  // led here.
  dm_.ReleaseRecordSpace(dataFile_, address);
}
