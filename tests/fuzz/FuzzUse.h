// What the targets do with a reader's results: touch every byte of them, so
// that a text or reading that points at freed or foreign memory shows up
// under the sanitizers, and fold them into a number nobody may optimise
// away.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "base/strings/RefString.h"
#include "model/words/WordHandle.h"

// Sums the bytes of the text.
inline uint32_t TouchText(const CRefString& text) {
  uint32_t sum = 0;
  const char* bytes = text.GetText();
  if (bytes == nullptr) return 0;
  for (uint32_t i = 0; i < text.GetLength(); ++i) sum += static_cast<uint8_t>(bytes[i]);
  return sum;
}

// Reads every reading of the word the way a look-up's caller does.
inline uint32_t TouchWord(const CWordHandle& word) {
  uint32_t sum = TouchText(word.GetEntryText());
  for (uint8_t i = 0; i < word.GetReadingCount(); ++i) {
    sum += TouchText(word.GetReadingEntryText(i));
    sum += TouchText(word.GetReadingString(i));
    sum += word.GetReadingCategory(i, false);
    sum += word.GetReadingMark(i);
    sum += word.GetReadingState(i);
    sum += static_cast<uint32_t>(word.IsPhraseReading(i));
  }
  return sum;
}

// Keeps a computed value alive.
inline void KeepResult(uint32_t value) {
  static volatile uint32_t sink = 0;
  sink = sink + value;
}

// A promise between a writer and its reader that the input broke: reported
// and ended like a sanitizer's finding, so that the fuzzer keeps the input
// and the replay test fails on it.
inline void FuzzCheck(bool condition, const char* promise) {
  if (condition) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", promise);
  std::abort();
}
