// The text segmenter: cuts a Windows-1252 text into tokens, one per call,
// each with the text that stood before it and was not itself a token (the
// gap: markup tags, a protected stretch). It is where translated text
// enters the analysis; it makes tokens only and does not decide where a
// sentence ends. The token rules and kinds are the splitters'
// (TextSplitter.h).
//
// Callers loop NextSegment until it answers false (kind 7, kTokenEnd); the
// gap of that last call holds what followed the last token (trailing tags,
// a trailing protected stretch) and its token is empty.
//
// The text and the markers are the caller's: they must outlive the
// segmenter (and its copies) and stay unchanged while it reads them.
//
// A segmenter is a cheap value: a copy shares the splitter and goes on from
// the same place on its own (the splitter is cloned before the first one of
// them moves on), which is how a caller looks ahead.
//
// Statuses: GetStatus is 0, or kStatusOutOfMemory when a splitter or its
// copy could not be made and the scan was cut short (NextSegment then
// answers the end until Restart). GetSplitterStatus is the splitter's:
// kSplitterBrokenTag when broken markup (a "<" inside a tag) ended a tagged
// text before its end, so that the caller can tell that end from the real
// one. A splitter that could not be made in the constructor or in Restart
// is made again by the next NextSegment, from the start of the text.
#pragma once

#include <cstdint>

#include "analysis/text/TextSplitter.h"
#include "base/containers/CountedHandle.h"
#include "base/strings/RefString.h"

class CTextSegmenter {
 public:
  // Over the text from its start. Type kSplitterPlain, kSplitterTagged or
  // kSplitterExtended (any other value reads plain); the markers are read
  // by the extended kind only (null reads as empty).
  CTextSegmenter(const CRefString& text, int type, const CRefString* startMarker = nullptr,
                 const CRefString* endMarker = nullptr);
  CTextSegmenter(const CTextSegmenter&) = default;
  CTextSegmenter& operator=(const CTextSegmenter&) = default;

  // Starts again at the beginning of the text, clearing both statuses.
  void Restart();
  // The next token, its gap and its kind; false at the end (kind 7).
  bool NextSegment(CRefString& gap, CRefString& token, int& kind);

  int GetStatus() const { return status_; }
  int GetSplitterStatus() const { return splitter_ ? splitter_->GetStatus() : 0; }
  int GetType() const { return type_; }

 private:
  [[nodiscard]] bool MakeSplitter();

  const CRefString* text_;
  int status_ = 0;
  TCountedHandle<CTextSplitter> splitter_;
  int type_;
  const CRefString* startMarker_;
  const CRefString* endMarker_;
};
