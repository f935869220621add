// CRuleSymbolTable: the rule language's one process-wide symbol table. It
// maps a name to its token class (a terminal of the rule grammar, 258 to
// 355) and its value: every keyword carries an integer (an attribute's
// slot number, a value code, a form code, a node kind, a bit number ...),
// and every other name that the scanner or a reader asks about is entered
// as a plain identifier (class 316). The rule compiler's scanner and the
// language-definition reader share it; RegisterKeywords fills it once.
//
// 61 chains hashed by name, never rehashed; a chain lists its entries
// newest first, and a name is never held twice. Names compare exactly
// (case and accents count). Keywords and the entries made outside a
// compile scope stay for good; the identifiers a compile enters are dropped
// when its scope closes, so compiling user texts for the life of a process
// neither grows the table nor lengthens its chains. Status 0, or 1 once an
// entry could not be allocated (nothing is then inserted; Lookup and
// GetToken still answer as for a new identifier). Nothing is thrown.
//
// One thread; the table has no lock. The process-wide table is never
// destroyed, so nothing of it runs at exit.
#pragma once

#include <cstdint>

#include "base/core/AllocationFailure.h"
#include "base/strings/RefString.h"
#include "model/rules/ParseValue.h"
#include "model/rules/TokenClasses.h"


// Where symbol entries are allocated, for the allocation seam.
inline constexpr CAllocationSite kRuleSymbolAllocations{"rule symbol entries"};

// How many registrations each step of the keyword registration made.
struct SKeywordRegistrations {
  uint32_t frame = 0;         // the verb-frame and action keywords
  uint32_t partOfSpeech = 0;  // two names per part-of-speech code
  uint32_t rest = 0;          // every other keyword
};

class CRuleSymbolTable {
 public:
  static constexpr uint32_t kBucketCount = 61;

  constexpr CRuleSymbolTable() = default;
  CRuleSymbolTable(const CRuleSymbolTable&) = delete;
  CRuleSymbolTable& operator=(const CRuleSymbolTable&) = delete;
  // Frees every entry (tables of tests; the process-wide one is kept).
  ~CRuleSymbolTable();

  // The bucket of a name, 0 to 60; the empty name is in bucket 0.
  static uint32_t Hash(const CRefString& name);
  static uint32_t Hash(const char* text, uint32_t length);

  // Inserts the name, or overwrites the class and value of the entry that
  // holds it (which keeps its place in its chain).
  void Insert(const CRefString& name, int32_t tokenClass, const CParseValue& value);
  // A copy of the name's value. A name not held is entered as an
  // identifier whose value is a string holding the name, which is answered.
  CParseValue Lookup(const CRefString& name);
  // The name's token class. A name not held is entered as an identifier
  // with the empty value, and 316 is answered. While the trace switch is
  // on, each call first tells the message hook which name it recognises.
  int32_t GetToken(const CRefString& name);
  // The scanner's identifier step: the name's class, with its value in
  // `value`. A name not held is entered as an identifier; an identifier's
  // value is a string holding its name, also where another reader's
  // GetToken entered it with the empty value. Traces like GetToken.
  int32_t TakeIdentifier(const CRefString& name, CParseValue& value);
  // The same for `length` bytes of text: a name already held costs no new
  // string.
  int32_t TakeIdentifier(const char* text, uint32_t length, CParseValue& value);
  // Whether the name is held, with its class and value; enters nothing.
  bool Find(const CRefString& name, int32_t& tokenClass, CParseValue& value) const;

  // Registers every keyword of the rule language into this table, in the
  // order that decides which registration of a name counts: the frame and
  // action keywords, then the part-of-speech names of the text table, then
  // all the others. Answers how many registrations each step made.
  SKeywordRegistrations AddKeywords();

  // While a compile scope is open, new entries are remembered as the
  // compile's own; closing the scope removes them again. Scopes do not
  // nest. REQUIRES: no other reader enters names while a scope is open
  // (one thread: the compile runs to its end first).
  void OpenCompileScope() { scopeOpen_ = true; }
  void CloseCompileScope();

  // Fills the process-wide table once; later calls do nothing.
  static void RegisterKeywords();

  int32_t GetStatus() const { return status_; }
  // Entries held, for tests and diagnostics.
  uint32_t GetEntryCount() const;
  // Calls visit(name, tokenClass, value) for every entry held, chain by
  // chain. REQUIRES: visit neither enters nor removes names.
  template <typename Visit>
  void ForEachEntry(Visit&& visit) const {
    for (const SEntry* head : buckets_) {
      for (const SEntry* entry = head; entry != nullptr; entry = entry->next) {
        visit(entry->name, entry->tokenClass, entry->value);
      }
    }
  }

 private:
  struct SEntry {
    int32_t tokenClass;
    CRefString name;
    CParseValue value;
    SEntry* next;
    bool compileScoped;
    uint32_t fullHash;  // the hash before it is cut to a bucket: most names differ in it
  };
  static uint32_t FullHash(const char* text, uint32_t length);
  // Drops the entry from the recent ones. REQUIRES: before it is deleted.
  void Forget(const SEntry* entry);
  SEntry* FindEntry(const CRefString& name) const { return FindEntry(name.GetText(), name.GetLength()); }
  // Names are equal when their bytes are: the exact comparison's keys and
  // weights tell every byte apart.
  SEntry* FindEntry(const char* text, uint32_t length) const;
  // A new entry at the head of the name's chain; null (status 1) when it
  // cannot be allocated.
  SEntry* Push(const CRefString& name, int32_t tokenClass, const CParseValue& value);

  int32_t status_ = 0;
  bool scopeOpen_ = false;
  SEntry* buckets_[kBucketCount] = {};
  // The entries found last, by the low bits of their full hash: a chain
  // walk touches a dozen entries scattered over the heap, a hit here one.
  // Only entries held are remembered; a removed one is forgotten first.
  static constexpr uint32_t kRecentCount = 1024;
  mutable SEntry* recent_[kRecentCount] = {};
};

// The process-wide table (built empty at start, never destroyed).
CRuleSymbolTable& RuleSymbols();

// The switch of the symbol tracing that the rule parser shares; 0 at start.
uint8_t& RuleTraceSwitch();

// The index (0 to 31) of the lowest set bit of the mask, tested from bit 0
// upward. A mask of 0 tells the message hook "b()" and answers 0.
int32_t LowestSetBitIndex(int32_t mask);

// Opens the process-wide table's compile scope for its lifetime.
class CRuleSymbolScope {
 public:
  CRuleSymbolScope() { RuleSymbols().OpenCompileScope(); }
  ~CRuleSymbolScope() { RuleSymbols().CloseCompileScope(); }
  CRuleSymbolScope(const CRuleSymbolScope&) = delete;
  CRuleSymbolScope& operator=(const CRuleSymbolScope&) = delete;
};
