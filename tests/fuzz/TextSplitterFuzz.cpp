// The text segmenter over outside text: the document converter's
// paragraphs (tagged kind) and the engine's texts with protected stretches
// (extended kind), read as the translation reads them. The input is cut
// into the text and the two marker texts. Every kind must end every scan,
// give tokens in text order (plain kind) and give the same tokens to a
// copy taken halfway; the other scanners must end as well.
#include "FuzzTarget.h"
#include "FuzzUse.h"

#include <string_view>

#include "analysis/text/TextSegmenter.h"

namespace text_splitter_fuzz {

namespace {

std::string_view View(const CRefString& text) { return {text.GetText(), text.GetLength()}; }

// Runs the segmenter to its end; at most one segment per byte and the end.
uint32_t Segment(CTextSegmenter& segmenter, uint32_t length, bool checkOrder,
                 std::string_view text) {
  uint32_t sum = 0;
  uint32_t segments = 0;
  size_t from = 0;
  CRefString gap;
  CRefString token;
  int kind = -1;
  while (segmenter.NextSegment(gap, token, kind)) {
    FuzzCheck(++segments <= length, "every token takes at least one byte of the text");
    FuzzCheck(!token.IsEmpty(), "only the end has an empty token");
    sum += TouchText(gap) + TouchText(token) + static_cast<uint32_t>(kind);
    if (checkOrder) {
      std::string_view piece = View(token);
      if (piece == kOpeningQuoteToken || piece == kClosingQuoteToken) piece = "\"";
      const size_t at = text.find(piece, from);
      FuzzCheck(at != std::string_view::npos, "plain tokens come from the text, in order");
      from = at + piece.size();
    }
  }
  FuzzCheck(kind == kTokenEnd && token.IsEmpty(), "the scan ends with an empty end token");
  return sum + TouchText(gap);
}

uint32_t RunScanner(CTextSplitter& splitter, int (CTextSplitter::*scan)(), uint32_t length) {
  uint32_t sum = 0;
  for (uint32_t calls = 0;; ++calls) {
    FuzzCheck(calls <= length + 1, "a scanner ends once the text is used up");
    const int kind = (splitter.*scan)();
    sum += TouchText(splitter.GetToken()) + TouchText(splitter.GetGap());
    if (kind == kTokenEnd) break;
  }
  return sum;
}

}  // namespace

WB_FUZZ_TARGET(TextSplitter) {
  const std::vector<std::string> parts = SplitFuzzInput(data, size, 3);
  const CRefString text = CRefString::FromBytes(parts[0].data(), static_cast<uint32_t>(parts[0].size()));
  const CRefString start = CRefString::FromBytes(parts[1].data(), static_cast<uint32_t>(parts[1].size()));
  const CRefString end = CRefString::FromBytes(parts[2].data(), static_cast<uint32_t>(parts[2].size()));
  const uint32_t length = text.GetLength();
  uint32_t sum = 0;
  for (const int type : {kSplitterPlain, kSplitterTagged, kSplitterExtended}) {
    CTextSegmenter segmenter(text, type, &start, &end);
    sum += Segment(segmenter, length, type == kSplitterPlain, View(text));

    // A copy taken after a few tokens goes on exactly as the original.
    segmenter.Restart();
    CRefString gap;
    CRefString token;
    int kind = -1;
    for (int i = 0; i < 3 && segmenter.NextSegment(gap, token, kind); ++i) {
    }
    CTextSegmenter copy(segmenter);
    for (;;) {
      CRefString copyGap;
      CRefString copyToken;
      int copyKind = -1;
      const bool more = segmenter.NextSegment(gap, token, kind);
      FuzzCheck(copy.NextSegment(copyGap, copyToken, copyKind) == more && copyKind == kind &&
                    View(copyGap) == View(gap) && View(copyToken) == View(token),
                "a copy gives the same segments as the original");
      if (!more) break;
    }
    FuzzCheck(copy.GetSplitterStatus() == segmenter.GetSplitterStatus(),
              "a copy ends with the original's status");

    TCountedHandle<CTextSplitter> splitter(MakeTextSplitter(type, text, &start, &end));
    if (splitter.IsNull()) continue;
    sum += RunScanner(*splitter, &CTextSplitter::ScanCharToken, length);
    splitter->Reset(text);
    sum += RunScanner(*splitter, &CTextSplitter::ScanTabField, length);
    splitter->Reset(text);
    sum += RunScanner(*splitter, &CTextSplitter::ScanLineToken, length);
  }
  KeepResult(sum);
  return 0;
}

}  // namespace text_splitter_fuzz
