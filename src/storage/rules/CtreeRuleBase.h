// CCtreeRuleBase: one rule base in keyed files. Four keyed file sets, each
// bound to one of the rule codecs, live in one superfile <path>.RUL: rule
// groups (which also carries the header records "version" and
// "modifiable"), rule sets, compiled bodies and keyed rules.
//
// Opening: the name is completed with the program directory; when the
// group set is not found there, with the shared directory; when it is in
// neither, the other three sets are opened as sets of their own and the
// rule base is never complete until its first AddRuleGroup creates every
// file (in the program directory). A stored "version" other than ours
// fails the open with TBL_BAD_VERSION.
//
// Every operation that answers a status resets the status first and takes
// the file's status after each step that matters. A change holds the file
// lock of the file it works on for its whole work. A look-up takes no lock:
// it reads the file as last committed (and this process's own change under
// its file lock), so another process's change, however long it holds the
// file, neither keeps it waiting nor makes it miss; a record that another
// process replaces between a look-up's search and its read is searched for
// again. Walks turn the end of the
// file into status 0 and an empty answer; exact look-ups of a missing name
// answer empty and leave TBL_RECNOTFOUND. Rule-set and body records are
// read only when the key found is the asked name byte for byte (keys are
// 40 bytes; longer names would otherwise meet a stranger's record). The
// writes that file a rule-set name (WriteRuleSet, WriteRuleSetAndLock,
// AddRuleSetToKey) refuse one longer than 40 bytes or with a blank at
// either end with TBL_BAD_WRITE_PARAMETERS. The walks over a file (groups,
// rule sets, keys) answer a name greater than the one they are given,
// whatever keys the file holds, and the walk over a key's rule sets goes
// by place in the key's list, so every walk ends. A rule
// base whose files do not exist yet answers every look-up empty with
// status 0 and refuses writes with TBL_FILE_NOT_FOUND.
//
// Compiling goes through the CRuleTextCompiler handed in at construction
// (not owned). A rule set's text, once rewritten, loses its compiled body.
//
// Owns its files; not copyable. One thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "base/strings/BlockDyn.h"
#include "base/strings/RefString.h"
#include "storage/keyed/CtreeKeyedFile.h"
#include "storage/keyed/FileResource.h"
#include "storage/keyed/KeyedFile.h"
#include "storage/rules/RuleBase.h"
#include "storage/rules/RuleRecords.h"
#include "model/rules/RuleTextCompiler.h"

class CCtreeRuleBase : public CRuleBase {
 public:
  // The stored version text; another one in the file fails the open.
  static constexpr const char* kVersionBanner = "Veltranis Linguistic Rules Version CT1.01";
  // The "modifiable" value that marks a rule base not to be changed.
  static constexpr const char* kNotModifiableMark = "0";
  // The prefix of the keys CreateUniqueKey makes.
  static constexpr const char* kUniqueKeyPrefix = "_key#";

  // `name` is a bare name such as ESGEN (a name with a directory is taken
  // as it is). REQUIRES: compiler, when given, outlives the rule base.
  CCtreeRuleBase(const CRefString& name, int32_t source, int32_t target,
                 CRuleTextCompiler* compiler = nullptr);
  ~CCtreeRuleBase() override;

  int32_t GetChangeCount() const override { return changeCount_; }

  int32_t AddRuleGroup(const CRefString& group, const CRefString& text) override;
  int32_t DeleteRuleGroup(const CRefString& group) override;
  CRefString GetFirstRuleGroup() override;
  CRefString GetNextRuleGroup(const CRefString& after) override;
  CRefString GetRuleGroupText(const CRefString& group) override;
  int32_t HasRuleGroup(const CRefString& group) override;

  int32_t HasRuleSet(const CRefString& name) override;
  CRefString GetRuleSetText(const CRefString& name) override;
  int32_t SetRuleSetText(const CRefString& name, const CRefString& text) override;
  CRefString GetRuleSetGroup(const CRefString& name) override;
  int32_t UnlockRuleSet(const CRefString& name) override;
  int32_t LockRuleSet(const CRefString& name) override;
  CRefString GetFirstRuleSetOfGroup(const CRefString& group) override;
  CRefString GetNextRuleSetOfGroup(const CRefString& group, const CRefString& after) override;
  int32_t WriteRuleSet(const CRefString& group, const CRefString& name, const CRefString& text,
                       int32_t kind) override;
  int32_t WriteRuleSetAndLock(const CRefString& group, const CRefString& name,
                              const CRefString& text, int32_t kind) override;
  int32_t DeleteRuleSet(const CRefString& name) override;

  int32_t CompileRuleSet(const CRefString& name, bool listing) override;
  // Compiles with the named rule set's own kind and files the body under
  // its group; a name that is no rule set is compiled as a plain procedure
  // only to report errors, and nothing is stored (answer 0 when clean).
  int32_t CompileRuleSetText(const CRefString& name, const CRefString& text, bool listing) override;
  CRefString GetCompileErrorText() override { return errorText_; }
  int32_t GetCompileErrorLine() override { return errorLine_; }
  int32_t GetCompileState(const CRefString& name) override;
  int32_t DeleteCompiledBody(const CRefString& name) override;
  bool IsCompiled() override;
  CBlockDyn GetCompiledBody(const CRefString& name) override;
  int32_t GetRuleSetKind(const CRefString& name) override;
  int32_t SetRuleSetKind(const CRefString& name, int32_t kind) override;
  int32_t UpdateRuleSet(const CRefString& group, const CRefString& name, const CRefString& text,
                        int32_t kind) override;

  CRefString GetFirstRuleKey() override;
  CRefString GetNextRuleKey(const CRefString& after) override;
  CRefString GetFirstKeyOfGroup(const CRefString& group) override;
  CRefString GetNextKeyOfGroup(const CRefString& group, const CRefString& after) override;
  CRefString GetFirstKeyOfRuleSet(const CRefString& name) override;
  CRefString GetNextKeyOfRuleSet(const CRefString& name, const CRefString& after) override;
  CRefString GetFirstRuleSetOfKey(const CRefString& key) override;
  CRefString GetNextRuleSetOfKey(const CRefString& key, const CRefString& after) override;
  CNumberedNameList GetKeyedRules(const CRefString& key) override;
  int32_t GetRuleSetNumberInKey(const CRefString& name, const CRefString& key) override;
  int32_t AddRuleSetToKey(const CRefString& name, const CRefString& key, int32_t number) override;
  int32_t RemoveRuleSetFromKey(const CRefString& name, const CRefString& key) override;
  int32_t RemoveRuleSetFromKeys(const CRefString& name) override;
  // Leaves status 0 when it found a free key.
  CRefString CreateUniqueKey() override;

  bool IsComplete() override;
  bool IsModifiable() override;

  // Rewrites the "modifiable" header record (the rulebase tool marks a
  // general rule base with it). Answers the status.
  int32_t SetModifiable(bool modifiable);
  // The rule base's name completed with the directory it was found in.
  const CRefString& GetPath() const { return path_; }

 private:
  // What a walk matches in a keyed-rule list.
  enum class EKeyMatch { kRuleSet, kGroup };
  // A walk over a key's rule sets: the key and the place of the item it
  // answered last.
  struct SKeyWalk {
    CRefString key;
    uint32_t position = 0;
    uint32_t used = 0;
  };

  // Opening and creating.
  CFileResourceList MakeHeaderRecords() const;
  void OpenGroupSet();
  void OpenMemberSets();
  void OpenStandAloneSets();
  int32_t CreateFiles();
  CRefString FileName(const char* extension) const;
  CRefString MemberName(const char* extension) const;

  // Whether a rule-set name can be filed under its own key: the index
  // keeps 40 bytes and pads them with blanks, and a walk answers a key
  // without blanks at its ends, so a longer name, or one with a blank at
  // either end, could never be read back, deleted or walked past by itself.
  static bool IsStorableName(const CRefString& name);

  // The shared protocol.
  // Whether a look-up can read the file: it is open. A file that is not
  // open answers every look-up empty with status 0.
  static bool CanRead(const CKeyedFile* file) { return file != nullptr && file->IsOpen(); }
  // The lock of a change made on the way of another operation (a body
  // dropped with its text, keys cleared of a rule set, a group of a new
  // rule base), which waits a moment for another process's request
  // (CKeyedFile::LockFileForReading); false when the file is not open
  // (status 0) or the lock was still refused (the file's status).
  bool LockWaiting(CKeyedFile* file);
  // The rule base's status becomes the file's, which is cleared.
  void Take(CKeyedFile* file);
  void Unlock(CKeyedFile* file);
  // A write's lock: refused at once when held elsewhere (the editor says
  // so), and a file that is not open is TBL_FILE_NOT_FOUND.
  bool LockForWrite(CKeyedFile* file);
  static void StartSearch(CKeyedFile* file);
  static void SearchAfter(CKeyedFile* file, const CRefString& after);
  // From the current key on, steps to the first key that answers a text
  // greater than `after`.
  static void SkipNotAfter(CKeyedFile* file, const CRefString& after);
  // Status 2 and 3 (and 3 alone when `endOnly`) become 0.
  void EndWalk(bool endOnly = false);
  // Exact search and, when the key found is the name, a read, made again
  // when the record went in between. False with TBL_RECNOTFOUND when the
  // name is not there.
  bool FindAndRead(CCtreeKeyedFile* file, const CRefString& name);
  // The search, then the read of the record it lands on; both made again
  // from the same place when another process's commit took the record in
  // between. The file's status is taken.
  void SearchAndRead(CCtreeKeyedFile* file, const std::function<void()>& search);
  // Reads the rule-set record into the rule-set codec; false when missing
  // or failed.
  bool ReadRuleSet(const CRefString& name);
  // Rewrites an existing rule set (text, and kind when `kind` is >= 0),
  // relocks it and drops its body.
  int32_t RewriteRuleSet(const CRefString& name, const CRefString& text, int32_t kind);
  // DeleteCompiledBody without disturbing a pending status: its result
  // becomes the status only when that was 0 and the result is neither 0
  // nor 3.
  void DropBodyKeepingStatus(const CRefString& name);
  int32_t StoreRuleSet(const CRefString& group, const CRefString& name, const CRefString& text,
                       int32_t kind);
  // From where `start` positions the rule-set file on: the first rule set
  // of the group (of any group for an empty name) that answers a name
  // greater than `after` when given. The file's statuses are taken.
  CRefString FirstRuleSetOfGroupFrom(const std::function<void()>& start, const CRefString& group,
                                     const CRefString* after);

  // Compiled bodies.
  CBlockDyn Compile(const CRefString& text, int32_t kind, bool listing);
  bool StoreBody(const CRefString& group, const CRefString& name, const CBlockDyn& image,
                 int32_t kind, int32_t state);

  // Keyed rules.
  CRefString WalkKeys(EKeyMatch match, const CRefString& wanted, const CRefString* after);
  bool ListMatches(EKeyMatch match, const CRefString& wanted);
  // Makes the keyed-rule codec hold the key's record; false when missing
  // or failed.
  bool LoadKey(const CRefString& key);
  // Under the held lock: the codec's list written back, or its record
  // deleted when the list is empty; the cached list is dropped on failure.
  void WriteBackKey(const CRefString& key);
  // The walk over the key's rule sets; with `make`, a slot is taken for a
  // key that has none (else null).
  SKeyWalk* FindKeyWalk(const CRefString& key, bool make);

  CRuleGroupCodec groupCodec_;
  CRuleSetCodec ruleSetCodec_;
  CRuleBodyCodec bodyCodec_;
  CKeyedRuleCodec keyCodec_;
  // Declared after the codecs they are bound to, so they close first; the
  // member sets close before the group set, which holds their superfile.
  std::unique_ptr<CCtreeKeyedFile> groupFile_;
  std::unique_ptr<CCtreeKeyedFile> ruleSetFile_;
  std::unique_ptr<CCtreeKeyedFile> bodyFile_;
  std::unique_ptr<CCtreeKeyedFile> keyFile_;
  CRefString name_;
  CRefString path_;
  CRefString errorText_;
  int32_t errorLine_ = 0;
  int32_t changeCount_ = 0;
  // The keyed-rule codec holds a list the file holds too.
  bool keyListValid_ = false;
  // Walks over keys' rule sets under way (nested or side by side); a new
  // walk takes the slot used least recently.
  static constexpr uint32_t kKeyWalks = 4;
  SKeyWalk keyWalks_[kKeyWalks];
  uint32_t keyWalkClock_ = 0;
  // SetModifiable's mark, which the group file's list does not reflect.
  bool markRewritten_ = false;
  bool markedModifiable_ = true;
  CRuleTextCompiler* compiler_;
};
