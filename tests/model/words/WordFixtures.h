// Shared pieces of the word tests: a fixture that turns every allocation
// seam off after each test, and builders of entry readings.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "base/containers/Arrays.h"
#include "model/grammar/ByteVector.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ModelHandle.h"
#include "model/reading/ReadingHandles.h"
#include "model/words/WordBody.h"

class CWordTest : public ::testing::Test {
 protected:
  void TearDown() override {
    CAllocationFailures::Arm(kArrayBlockAllocations, 0);
    CAllocationFailures::Arm(kWordAllocations, 0);
    CAllocationFailures::Arm(kReadingBodyAllocations, 0);
  }
};

// A live reading whose text is also its entry text.
inline CEntryInfoHandle Reading(const char* text, uint8_t category, const char* extraText = "",
                                const char* phraseKey = "", uint32_t attributes = 0) {
  return MakeEntryInfoHandle(text, category, 0, GetZeroFeatureVector(), CAttributeSet(attributes),
                             extraText, "", phraseKey);
}

// A reading the word bodies drop as excluded.
inline CEntryInfoHandle Excluded(const char* text, uint8_t category) {
  CEntryInfoHandle reading = Reading(text, category);
  reading.SetState(1);
  return reading;
}

// A phrase reading (it has a phrase key).
inline CEntryInfoHandle Phrase(const char* text) { return Reading(text, kPosNoun, "", "key"); }
