// CCandidateList: the distinct candidate headwords one word proposes, in
// the order first proposed; each is looked up once. Recognition asks
// about every proposal, and a word's candidates mostly share their length
// and differ in their last letters: each held text's length and last
// letters are kept beside it as one number, so a new text is compared
// letter by letter only with those whose number agrees. Not copyable;
// nothing is thrown.
#pragma once

#include <cstdint>

#include "base/containers/Arrays.h"
#include "base/strings/RefString.h"

// A word that proposes anything proposes a few dozen records and about ten
// candidates in many languages: recognition makes room for that many at
// once.
constexpr uint32_t kExpectedProposedRecords = 48;
constexpr uint32_t kExpectedCandidates = 16;

class CCandidateList {
 public:
  CCandidateList() = default;
  CCandidateList(const CCandidateList&) = delete;
  CCandidateList& operator=(const CCandidateList&) = delete;

  // Room for n texts at once; a failure shows in the texts' status.
  void Reserve(uint32_t n) { (void)texts_.Reserve(n); }
  // Appends the text unless it is held already; whether it was appended
  // (false too when memory runs out, which shows in the texts' status).
  bool Add(const CRefString& text);
  bool Contains(const CRefString& text) const;
  const CRefStringArray& Texts() const { return texts_; }

  // A number made of a text's length and last letters: texts with
  // different numbers differ.
  static uint64_t FingerprintOf(const CRefString& text);

 private:
  bool Holds(const CRefString& text, uint64_t print) const;

  // Texts past this many are compared without their numbers.
  static constexpr uint32_t kPrinted = 64;
  CRefStringArray texts_;
  uint64_t prints_[kPrinted];
};
