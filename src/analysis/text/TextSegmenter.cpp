#include "analysis/text/TextSegmenter.h"

#include "base/core/Status.h"

CTextSegmenter::CTextSegmenter(const CRefString& text, int type, const CRefString* startMarker,
                               const CRefString* endMarker)
    : text_(&text),
      type_(type == kSplitterTagged || type == kSplitterExtended ? type : kSplitterPlain),
      startMarker_(startMarker),
      endMarker_(endMarker) {
  // Without memory now, the first NextSegment tries again: nothing has
  // been read yet, so nothing is lost.
  (void)MakeSplitter();
}

bool CTextSegmenter::MakeSplitter() {
  splitter_.Reset(MakeTextSplitter(type_, *text_, startMarker_, endMarker_));
  return !splitter_.IsNull();
}

void CTextSegmenter::Restart() {
  status_ = 0;
  if (splitter_ && !splitter_.IsShared()) {
    splitter_->Reset(*text_);
    return;
  }
  // A shared splitter belongs to the copies too: take a fresh one.
  (void)MakeSplitter();
}

bool CTextSegmenter::NextSegment(CRefString& gap, CRefString& token, int& kind) {
  gap.Empty();
  token.Empty();
  kind = kTokenEnd;
  if (status_ == kStatusOutOfMemory) return false;
  // No splitter means nothing was read since the start: begin there.
  if (!splitter_ && !MakeSplitter()) {
    status_ = kStatusOutOfMemory;
    return false;
  }
  // A failed copy drops this share: the place in the text is lost, so the
  // scan ends here rather than starting over.
  if (!splitter_.MakeUnique(kTextSplitterAllocation)) {
    status_ = kStatusOutOfMemory;
    return false;
  }
  kind = splitter_->NextToken();
  // The gap was emptied above, and most tokens have none.
  if (!splitter_->GetGap().IsEmpty()) gap = splitter_->GetGap();
  token = splitter_->GetToken();
  return kind != kTokenEnd;
}
