// CCompileState: everything one rule compile keeps while it runs, handed
// to the grammar actions and the code building instead of living in
// globals: the context of the procedure being parsed, the code object the
// last finished procedure produced, and whether (and where) a listing is
// wanted. Two compiles with states of their own share nothing through it.
//
// Owns its context and its code object and deletes both when it ends; not
// copyable. Nothing here fails but StartContext.
#pragma once

#include <cstdint>

#include "base/files/TextStream.h"
#include "compiler/context/CompileContext.h"
#include "model/rules/image/ObjectCode.h"

class CCompileState {
 public:
  // A listing flag of non-zero asks for a listing, written to
  // `listingStream` (kept open, not owned) or, without one, to "debug.out"
  // in the program directory.
  explicit CCompileState(uint8_t listing = 0, CTextStream* listingStream = nullptr)
      : listingStream_(listingStream), listing_(listing) {}
  ~CCompileState();
  CCompileState(const CCompileState&) = delete;
  CCompileState& operator=(const CCompileState&) = delete;

  // The context of the procedure being parsed; null before StartContext,
  // after DropContext and after a StartContext that failed.
  CCompileContext* GetContext() const { return context_; }
  // Replaces the context with a fresh one; false, leaving none, when it
  // cannot be allocated (the compiler's allocation seam).
  [[nodiscard]] bool StartContext();
  void DropContext();

  // The code object of the last finished procedure; null when none.
  CObjectCode* GetCode() const { return code_; }
  // Takes ownership of `code` (may be null), deleting the object held before.
  void SetCode(CObjectCode* code);

  uint8_t GetListingFlag() const { return listing_; }
  CTextStream* GetListingStream() const { return listingStream_; }

 private:
  CCompileContext* context_ = nullptr;
  CObjectCode* code_ = nullptr;
  CTextStream* listingStream_;
  uint8_t listing_;
};
