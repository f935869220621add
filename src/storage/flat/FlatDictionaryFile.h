// CFlatDictionaryFile: the reader of a read-only flat dictionary file (a
// main dictionary "IDD" or its companion index "IID", one layout for both,
// FlatDictionaryFormat.h). It finds a key or its neighbours, walks the
// entries in key order and hands the record of an entry to a record store
// (CDict700RecordStore for a main dictionary, the companion codec for an
// index), which decodes it. It never writes.
//
// A file on disk is held as an image of its own size whose pages are read
// in the first time a look-up needs them (CMappedFile on demand; mapped
// whole where that cannot be), so a look-up that meets only pages read
// before makes no system call, and a process that looks up a few words in
// many dictionaries holds only the pages it read, not the windows of
// pages a map would bring in around each one. An archive member is read
// into memory once instead. A file held must be replaced, never rewritten
// in place, while a reader holds it. Opening reads and checks the header
// and both index levels against the file's size; everything a look-up
// reads later (key blocks, records) is checked against the end of its
// area before it is read. Nothing is ever read outside the file, whatever
// its bytes. One key block is held decoded, as far as look-ups have
// needed it; a block found damaged stays failed.
//
// Absent keys. Once a file has been searched about as often as it has
// keys divided by 16, the next FindExact decodes every key block once and
// keeps a Bloom filter of the keys (two bytes a key), then lets the pages
// of the key blocks go again; a file with a damaged block gets none and
// is left as it was. Making the filter costs about as much as those
// searches did, so a file searched rarely never reads all its keys, and
// one searched often pays at most twice what it would have. FindExact of
// a key the filter does not hold answers false at once; the search
// position it moved to is found only when GetPosition or GetOrdinal asks
// for it, so those two are not const. A repeated search for the same key (a look-up asks FindExact,
// then ReadEntry) lands where the first one did without searching again.
//
// Positions. A position is three block indices (level 1, level 2, level
// 3), each below N; its ordinal is (i1 * N + i2) * N + i3, and ordinals 0
// to E - 1 are the entries. A search lands on the entry with the key; when
// the key is absent, on the last entry before it (the first entry when
// every key is greater). Equal neighbouring keys (which a main dictionary
// does not have) are one place to a search: it lands on the first of them.
// A walk (ReadNext, ReadPrevious) visits each of them once in either
// direction, and FindNextKey and FindPreviousKey answer a different key.
//
// Statuses, kept until the owner takes them (TakeStatus); a pending one is
// never overwritten:
//   1  a key block or record runs past the end of its area, or its
//      pages cannot be read from the file;
//   3  the file is missing (no message), cannot be read or is shorter
//      than its header ("Error reading " and the name to the message
//      hook), or is of another version (the name and " is wrong version");
//   6  a key block holds a key length of 0 or above 40, or shares more
//      characters with the previous key than that key has;
//   15 (TBL_MEMORY) the record store's buffer could not be reserved;
//   27 (TBL_CORRUPT_FILE) the header or the index does not fit the file
//      (the name and " is damaged" to the message hook), a record is
//      empty or longer than 16384 bytes, or the record store refused the
//      record's bytes.
// A file that failed to open holds no entries: every search and read
// answers false or an empty key and reads nothing.
//
// The record store is not owned and may be null: records are then decoded
// into a buffer of this object and only checked. Owns its file; not
// copyable.
#pragma once

#include <cstdint>
#include <memory>

#include "base/strings/BlockDyn.h"
#include "base/strings/ByteCoding.h"
#include "base/strings/RefString.h"
#include "platform/MappedFile.h"
#include "storage/LookUpGeneration.h"
#include "storage/flat/FlatDictionaryFormat.h"
#include "storage/flat/FlatKeyFilter.h"
#include "storage/keyed/RecordCodec.h"

// Where an entry sits in the three index levels.
struct SFlatPosition {
  uint8_t level1 = 0;
  uint8_t level2 = 0;
  uint8_t level3 = 0;

  bool operator==(const SFlatPosition&) const = default;
};

class CFlatDictionaryFile {
 public:
  // The statuses this class has of its own (the others are TBL codes).
  static constexpr int32_t kStatusReadFailed = 1;
  static constexpr int32_t kStatusCannotOpen = 3;
  static constexpr int32_t kStatusBadKeyBlock = 6;

  // Opens the file by directory role 0: the file on disk when it exists,
  // else the member of a loaded archive. See the file comment for what
  // failing does.
  CFlatDictionaryFile(const CRefString& fileName, CRecordCodec* store, EFlatRecordKind kind);
  // Opens a file image already in memory (shared, not copied); the name is
  // only for messages.
  CFlatDictionaryFile(const CBlockDyn& image, const CRefString& name, CRecordCodec* store,
                      EFlatRecordKind kind);
  ~CFlatDictionaryFile();
  CFlatDictionaryFile(const CFlatDictionaryFile&) = delete;
  CFlatDictionaryFile& operator=(const CFlatDictionaryFile&) = delete;

  // Status.
  int32_t GetStatus() const { return status_; }
  // Answers the status and resets it to 0.
  int32_t TakeStatus() {
    const int32_t status = status_;
    if (status != 0) {
      status_ = 0;
      lookup_generation::Advance();
    }
    return status;
  }
  bool IsOpen() const { return open_; }

  // The header as read (all empty or 0 after a failed opening).
  const CRefString& GetFileName() const { return fileName_; }
  uint32_t GetEntryCount() const { return entryCount_; }
  const CRefString& GetDescription() const { return description_; }
  // The '|'-separated abbreviation list.
  const CRefString& GetAbbreviations() const { return abbreviations_; }
  uint32_t GetBlockSize() const { return blockSize_; }
  EFlatRecordKind GetRecordKind() const { return kind_; }

  // The key filter once made, with no status pending: false before it is
  // made, for a file that gets none and while a status waits to be taken.
  // The view lives as long as the file.
  bool GetKeyFilter(CFlatKeyFilter& filter) const {
    if (filter_ != EFilterState::kMade || status_ != 0) return false;
    filter = CFlatKeyFilter(filterBits_.get(), filterBitCount_);
    return true;
  }

  // Searches. Each moves the current position to the search position
  // (see the file comment).
  // True when the key is present.
  [[nodiscard]] bool FindExact(const CRefString& key) { return FindExact(key, HashKey(key)); }
  // The same for a key whose hash (FlatKeyHash.h) the caller has made.
  [[nodiscard]] bool FindExact(const CRefString& key, uint64_t hash);
  // True only when the key filter, once made, shows the key absent; the
  // file is then left as FindExact leaves it for that key. Never makes
  // the filter nor counts towards making it.
  [[nodiscard]] bool IsAbsentForCertain(const CRefString& key) {
    return IsAbsentForCertain(key, HashKey(key));
  }
  // The same for a key whose hash (FlatKeyHash.h) the caller has made: a
  // key asked of many files is hashed once.
  [[nodiscard]] bool IsAbsentForCertain(const CRefString& key, uint64_t hash);
  // False only when the key filter, once made, shows that no key begins
  // with the word (in stored form, holding no blank) followed by a blank:
  // no multi-word key begins with it. Moves nothing; true while there is
  // no filter or a status waits to be taken.
  bool MayBeginMultiWordKey(const CRefString& word) const;
  static uint64_t HashKey(const CRefString& key) {
    return HashKey(reinterpret_cast<const uint8_t*>(key.GetText()), key.GetLength());
  }
  // Searches the key and reads the record at the search position into the
  // record store: the key's record, or a neighbour's when it is absent.
  [[nodiscard]] bool ReadEntry(const CRefString& key);
  // The two halves of ReadEntry: the search, which moves the current
  // position and hands out the search position's ordinal; and the read of
  // that entry's record into the record store.
  [[nodiscard]] bool SeekEntry(const CRefString& key, uint32_t& ordinal);
  [[nodiscard]] bool ReadEntryAt(uint32_t ordinal) { return ReadRecord(ordinal); }
  // The smallest key greater than the text, the largest key less than it;
  // the empty key when there is none.
  CRefString FindNextKey(const CRefString& text);
  CRefString FindPreviousKey(const CRefString& text);
  // The longest key the text begins with: its record is read and its
  // length handed out. The walk back from the text's position stops at the
  // first key that sorts before the text's first four characters (text
  // compare mode 0), so a prefix shorter than four characters is found only
  // when no other key lies between it and the text.
  [[nodiscard]] bool FindLongestPrefix(const CRefString& text, uint8_t& length);
  // The same without the read: the prefix's entry becomes current and its
  // ordinal is handed out.
  [[nodiscard]] bool SeekLongestPrefix(const CRefString& text, uint8_t& length,
                                       uint32_t& ordinal);

  // Positions. The reads make the position current and read the record
  // there into the record store; they fail, moving nothing, at the end
  // (ReadNext) or the start (ReadPrevious) and for a position that names
  // no entry.
  // Not const: a FindExact that the key filter answered leaves its
  // search position to be found here.
  SFlatPosition GetPosition() {
    SettlePosition();
    return PositionOf(current_);
  }
  [[nodiscard]] bool ReadAt(const SFlatPosition& position);
  [[nodiscard]] bool ReadNext(SFlatPosition& position);
  [[nodiscard]] bool ReadPrevious(SFlatPosition& position);
  // A position past the last entry is first moved back to the last entry.
  bool IsAtStart(SFlatPosition& position) const;
  bool IsAtEnd(SFlatPosition& position) const;
  // The ordinal of the current position, and conversions.
  uint32_t GetOrdinal() {
    SettlePosition();
    return current_;
  }
  // REQUIRES: the file is open (N > 0).
  uint32_t OrdinalOf(const SFlatPosition& position) const;
  SFlatPosition PositionOf(uint32_t ordinal) const;
  // The key of an entry; empty past the end or when its block cannot be
  // read. The current position is not changed.
  CRefString GetKeyAt(uint32_t ordinal);

  // Raw records, for owners whose records no store decodes (the companion
  // index may use either way): the record's bytes as a store would get
  // them, the terminating zero included. For a main dictionary these are
  // the decoded nibble code.
  // The record of the entry with exactly this key; false when absent.
  [[nodiscard]] bool FindRecordBytes(const CRefString& key, CBlockDyn& bytes);
  // The record of the entry at the position (which becomes current).
  [[nodiscard]] bool ReadRecordBytesAt(const SFlatPosition& position, CBlockDyn& bytes);

 private:
  // A key as bytes somewhere (the image, a decoded block, a text).
  struct SKeyView {
    const uint8_t* data = nullptr;
    uint32_t length = 0;
  };
  // The level-3 block held decoded: N keys with their record offsets.
  // A key's row is twice as wide as a key, so that a key's own characters
  // can be copied in one fixed-size move wherever they start.
  struct SDecodedBlock {
    static constexpr uint32_t kRowSize = 2 * flat_format::kMaxKeyLength;
    uint8_t keys[flat_format::kMaxBlockSize][kRowSize];
    uint8_t keyLengths[flat_format::kMaxBlockSize];
    uint8_t sharedLengths[flat_format::kMaxBlockSize];  // with the key before
    uint32_t recordOffsets[flat_format::kMaxBlockSize];
  };

  // Opening.
  void OpenByName();
  // Checks and takes the header and the index of the image.
  void OpenImage();
  [[nodiscard]] bool CheckIndex();
  enum class EOpenMessage { kNone, kErrorReading, kWrongVersion, kDamaged };
  void FailOpen(int32_t status, EOpenMessage message);
  void Fail(int32_t status) {
    if (status == 0) return;
    if (status_ == 0) {
      status_ = status;
      lookup_generation::Advance();
    }
    failureSeen_ = true;
  }

  // The index.
  uint32_t Level1Count() const;
  uint32_t BlockEntryCount(uint32_t block) const;
  const uint8_t* Level1Entry(uint32_t i1) const;
  const uint8_t* Level2Entry(uint32_t i1, uint32_t i2) const;
  uint32_t Level3Offset(uint32_t block) const;
  static SKeyView IndexKey(const uint8_t* entry);
  // The last of `count` blocks whose first key is less than the key (0 when
  // none is); `level` 1 or 2 (then within level-1 block i1). False when a
  // key block that had to be read is damaged.
  [[nodiscard]] bool FindBlockBefore(const SKeyView& key, uint32_t level, uint32_t i1,
                                     uint32_t count, uint32_t& found);
  // The first key of a level-3 block, decoded from the block's head.
  [[nodiscard]] bool ReadFirstKey(uint32_t block, uint8_t* key, uint32_t& length);

  // Key blocks. Makes the level-3 block (by its number i1 * N + i2) the
  // held one, none of its entries decoded yet.
  [[nodiscard]] bool LoadBlock(uint32_t block);
  // Decodes the held block's entries up to and including the index.
  // REQUIRES: the index is below the block's entry count.
  [[nodiscard]] bool DecodeUpTo(uint32_t index);
  // Decodes the next entry; answers 0 or the status of the failure.
  [[nodiscard]] int32_t DecodeNextEntry();
  // The key of an entry; false past the end or when its block cannot be
  // read. The view lives until the next block is loaded.
  [[nodiscard]] bool KeyAt(uint32_t ordinal, SKeyView& key);
  // The same copied out. REQUIRES: out has room for 40 bytes.
  [[nodiscard]] bool CopyKeyAt(uint32_t ordinal, uint8_t* out, uint32_t& length);

  // Searching. The search position of the key (see the file comment);
  // false for an empty file or a damaged block.
  [[nodiscard]] bool Search(const SKeyView& key, uint32_t& ordinal);
  // The search itself, through the index and the key block.
  [[nodiscard]] bool SearchIndex(const SKeyView& key, uint32_t& ordinal);
  // The walk of SeekLongestPrefix, from the search position of `from` (the
  // text itself, or its first kPrefixWalkLimit characters when no longer
  // prefix is a key) back to the first key the text begins with; it stops
  // at a key that sorts before `limit`, the text's first characters.
  [[nodiscard]] bool WalkToLongestPrefix(const SKeyView& wanted, const SKeyView& from,
                                         const CRefString& limit, uint8_t& length,
                                         uint32_t& ordinal);
  // The first entry of the run of equal keys the entry, whose key is
  // given, belongs to. The key before the run is copied to `before` (room
  // for 40 bytes); its length is 0 when the run begins the file.
  [[nodiscard]] bool FirstOfRun(uint32_t ordinal, const SKeyView& key, uint32_t& first,
                                uint8_t* before, uint32_t& beforeLength);

  // FindExact past the filter: the memo of answers, else the search.
  [[nodiscard]] bool FindUnfilteredKey(const SKeyView& wanted, uint64_t hash);

  // The key filter (see FindExact).
  [[nodiscard]] bool MakeKeyFilter();
  // Adds the keys of a level-3 block; false when the block is damaged.
  [[nodiscard]] bool AddBlockToFilter(uint32_t block);
  // False only for a key of that hash the file does not hold.
  bool MayHoldKey(uint64_t hash) const;
  // Sets a key's bits in a Bloom filter's bits.
  static void SetBitsOfHash(uint64_t* bits, uint64_t bitCount, uint64_t hash);
  static uint64_t HashKey(const uint8_t* data, uint32_t length);
  // Finds the search position a filtered FindExact left pending.
  void SettlePosition();
  void SetCurrent(uint32_t ordinal) {
    current_ = ordinal;
    searchPending_ = false;
  }

  // Records. Decodes the record of the entry into out (room for the
  // record limit) and hands out its length. Lets the record area's pages
  // go first every kRecordsBetweenReleases records.
  [[nodiscard]] bool DecodeRecord(uint32_t ordinal, uint8_t* out, uint32_t& length);
  // Reads the record into the record store (or the own buffer without
  // one) and lets the store decode it.
  [[nodiscard]] bool ReadRecord(uint32_t ordinal);
  [[nodiscard]] uint8_t* ScratchBuffer();
  // Makes bytes of the image readable (a file read on demand holds only
  // the pages asked for); false, with status 1, when they cannot be read.
  [[nodiscard]] bool Reach(uint32_t offset, uint32_t length);

  int32_t status_ = 0;
  CRefString fileName_;
  EFlatRecordKind kind_;
  CRecordCodec* store_;
  bool open_ = false;

  // The image: a file read on demand or mapped, or held in a block.
  CMappedFile map_;
  CBlockDyn image_;
  const uint8_t* data_ = nullptr;
  uint32_t size_ = 0;

  // The header.
  uint32_t entryCount_ = 0;
  CRefString description_;
  CRefString abbreviations_;
  uint32_t blockSize_ = 0;     // N
  uint32_t level2Blocks_ = 0;  // M
  uint32_t level3Size_ = 0;    // L
  uint8_t codeTable_[flat_format::kCodeTableSize] = {};
  uint32_t level2Start_ = 0;  // 3164 + 14N
  uint32_t level3Start_ = 0;  // A
  uint32_t recordStart_ = 0;  // A + L

  // Records are copied out as they are read, and the word they make is
  // kept by the analysers' caches: a record's pages are rarely needed
  // twice. After this many records the pages of the record area are let
  // go, so that a long text does not end up holding most of a large
  // dictionary (a record read again costs one read of its page).
  static constexpr uint32_t kRecordsBetweenReleases = 256;
  uint32_t recordsSinceRelease_ = 0;

  // The held level-3 block: its number, or none; its entries decoded so
  // far and the reader at the next one; its base (companion index). A
  // block that failed to decode is remembered with its status, so it is
  // not decoded again.
  static constexpr uint32_t kNoBlock = UINT32_MAX;
  std::unique_ptr<SDecodedBlock> block_;
  uint32_t blockNumber_ = kNoBlock;
  int32_t blockFailure_ = 0;
  uint32_t decodedCount_ = 0;
  CByteReader blockReader_;
  uint32_t blockBase_ = 0;

  // The last search that succeeded: a search for the same key (a look-up
  // asks whether the key is there, then reads it) lands where it did.
  static constexpr uint32_t kNoSearch = UINT32_MAX;
  // The characters of a text that FindLongestPrefix walks back to at most.
  static constexpr uint32_t kPrefixWalkLimit = 4;
  uint8_t lastSearchKey_[flat_format::kMaxKeyLength] = {};
  uint32_t lastSearchLength_ = kNoSearch;
  uint32_t lastSearchOrdinal_ = 0;
  uint32_t lastSearchBlock_ = 0;  // the key block the search read

  // The key filter: a Bloom filter over every key, made by the FindExact
  // that follows the first entries / 16 of a file whose key blocks all
  // decode.
  enum class EFilterState : uint8_t { kNotMade, kMade, kUnavailable };
  static constexpr uint32_t kKeysPerUnfilteredLookup = 16;
  uint32_t unfilteredLookups_ = 0;
  static constexpr uint32_t kFilterBitsPerKey = 16;
  EFilterState filter_ = EFilterState::kNotMade;
  std::unique_ptr<uint64_t[]> filterBits_;
  uint64_t filterBitCount_ = 0;
  // Made with the key filter: a Bloom filter over the first words (the
  // part before the first blank) of the keys that hold a blank. Most
  // dictionaries hold few such keys, so a few bits a key keep it sparse.
  static constexpr uint32_t kFirstWordBitsPerKey = 4;
  std::unique_ptr<uint64_t[]> firstWordBits_;
  uint64_t firstWordBitCount_ = 0;

  // Recent FindExact answers, by key hash: running text asks for the same
  // few hundred words again and again, and each answer otherwise costs a
  // walk through the front-coded keys of a block. An answer holds where
  // the search landed, the key block it read and whether the key was
  // there. Made at the first FindExact that searches; never consulted once
  // the file has seen a failure, so a damaged block fails every search
  // that reads it exactly as it would without the memo.
  struct SExactAnswer {
    uint8_t key[flat_format::kMaxKeyLength];
    uint32_t length;  // kNoSearch while the slot is empty
    uint32_t ordinal;
    uint32_t block;
    bool found;
  };
  // A file starts with few slots; one asked as often as running text of
  // some thousand words asks gets about twice as many slots as such a text
  // has distinct words, or most answers push each other out before they
  // are asked again. Growing keeps the answers found so far. Two slots a
  // set: a key's answer lies in one of its set's two, the more recent
  // first, and a new answer pushes out the older one.
  static constexpr uint32_t kFewExactAnswerSlots = 256;
  static constexpr uint32_t kManyExactAnswerSlots = 8192;
  static constexpr uint32_t kAsksBeforeManySlots = 1024;
  static constexpr uint32_t kExactAnswerWays = 2;
  // The first slot of the key's set in the memo (made when missing; null
  // when it cannot be).
  SExactAnswer* ExactAnswerSet(uint64_t hash);
  SExactAnswer* ExactAnswerSetOf(uint64_t hash) const;
  // Moves the memo into this many slots; nothing when they cannot be made.
  void GrowExactAnswers(uint32_t slots);
  // The key's answer brought to the front of its set; null when the set
  // holds none.
  static SExactAnswer* TakeExactAnswer(SExactAnswer* set, const SKeyView& key);
  std::unique_ptr<SExactAnswer[]> exactAnswers_;
  uint32_t exactAnswerSlots_ = 0;
  uint32_t exactAnswerAsks_ = 0;
  bool failureSeen_ = false;

  uint32_t current_ = 0;  // ordinal of the current position
  // A FindExact the filter answered: the key whose search position
  // current_ is to become.
  bool searchPending_ = false;
  CRefString pendingKey_;
  std::unique_ptr<uint8_t[]> scratch_;
};
