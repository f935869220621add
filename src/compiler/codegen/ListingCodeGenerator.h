// CListingCodeGenerator: the code generator a compile uses when it asks for
// a listing. Its traversal procedures test patterns differently: the
// alternatives of consecutive rules are merged into blocks of up to 32
// entries, and each block becomes a decision tree in which every test is
// evaluated once, rules sharing tests share code, and a sub-block equal to
// one already compiled is reached by a jump (CBlockMemo). The productions
// are compiled as by the plain generator. While it works it writes an
// annotated listing of the rules, blocks and decisions.
//
// A try that fails (any status, such as code past 32,000 bytes) is started
// over with blocks of half the size, down to one entry; after that the
// listing says "Failed Completely!!!" and the status stays, so no image is
// built. The decision tree is walked with an explicit work list, so long
// conditions cannot exhaust the machine stack.
//
// The listing goes to the stream the creator hands over (kept, not
// owned), or else to a new "debug.out" in the program directory (owned,
// closed when the rule list is compiled). Without a stream: "oops" on
// construction, and CompileRuleList sets status 1 and generates nothing.
// Not copyable.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/files/TextStream.h"
#include "compiler/codegen/CompiledCodeBuffer.h"

// One alternative of one rule: its tests followed by the tests they imply.
struct CPatternEntry {
  static constexpr uint16_t kNoRule = 65535;

  CPatternEntry() = default;
  CPatternEntry(const CTupleSet& tests, uint16_t rule);

  uint32_t Hash() const;
  bool Equals(const CPatternEntry& other) const {
    return rule == other.rule && tests.EqualsInOrder(other.tests);
  }

  int32_t status = 0;
  CTupleSet tests;
  uint16_t rule = kNoRule;
};

// An ordered list of entries.
struct CPatternBlock {
  uint32_t Hash() const;
  bool Equals(const CPatternBlock& other) const;
  // "{3, 5}": the rule numbers, each once per run of equal numbers.
  CRefString Text() const;

  int32_t status = 0;
  std::vector<CPatternEntry> entries;
};

// The compiled blocks of one decision tree, by their label numbers.
class CBlockMemo {
 public:
  static constexpr uint32_t kBucketCount = 5003;

  CBlockMemo();
  ~CBlockMemo();
  CBlockMemo(const CBlockMemo&) = delete;
  CBlockMemo& operator=(const CBlockMemo&) = delete;

  int32_t GetStatus() const { return status_; }
  void Add(const CPatternBlock& block, int32_t label);
  // The label of an equal block; 0 when none.
  int32_t Find(const CPatternBlock& block) const;
  void Clear();

 private:
  struct SRecord {
    SRecord* next;
    CPatternBlock block;
    int32_t label;
  };
  int32_t status_ = 0;
  SRecord** buckets_ = nullptr;
};

class CListingCodeGenerator : public CCompiledCodeBuffer {
 public:
  // The listing stream, or null for "debug.out" in the program directory.
  explicit CListingCodeGenerator(CTextStream* listing = nullptr);
  ~CListingCodeGenerator() override;

  void CompileRuleList(CCompileContext& context) override;

  // The block size of the last try (for tests and diagnostics).
  uint32_t GetLastBlockSize() const { return lastBlockSize_; }

 private:
  struct SWork;

  void GenerateBlock(CPatternBlock block, const CRefString& end);
  // Steps 1 to 5 of a decision for the block on top of the work list.
  void GenerateDecision(std::vector<SWork>& work, CPatternBlock block, const CRefString& end);
  void GenerateFalseBranch(std::vector<SWork>& work, const CPatternBlock& block, const CTuple& test,
                           int32_t u, const CRefString& end);
  CTuple ChooseTest(const CPatternBlock& block) const;
  void ApplyTest(CPatternBlock& block, const CTuple& test) const;
  // The tests a test implies, built once per compile.
  CTupleSet Closure(const CTuple& test) const;
  bool Contradicts(const CTuple& a, const CTuple& b) const;
  bool HoldsContradiction(const CTupleSet& tests, const CTuple& test) const;
  // The distinct top-level nodes of a rule whose existence no test proves.
  std::vector<CPatternPath> ExistenceChecks(uint32_t rule) const;
  void EmitExistenceChecks(const std::vector<CPatternPath>& checks, const CRefString& skip);
  void Write(const CRefString& text);
  void WriteLine(const CRefString& text);

  CTextStream* listing_ = nullptr;
  bool ownsListing_ = false;
  int32_t labelCounter_ = 100;
  CBlockMemo memo_;
  CCompileContext* context_ = nullptr;
  uint32_t lastBlockSize_ = 0;
  mutable std::unordered_map<uint32_t, std::vector<std::pair<CTuple, CTupleSet>>> closures_;
};
