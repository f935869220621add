// What the headword-list and search-panel tests share: an engine on a small
// installation whose English-German dictionary holds enough headwords to
// fill and scroll a list, the headwords in the engine's own order, and a
// harness window made from the dictionary window's resource.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fixtures/EngineFixture.h"
#include "fixtures/WorkbenchTestSupport.h"
#include "workbench/ui/Application.h"
#include "workbench/ui/Window.h"

// Headwords spread over the alphabet, beside the installation's own few.
inline std::vector<std::string> ExtraEnglishGermanLines() {
  static const char* const kWords[] = {
      "apple", "arm",   "baby",  "bag",    "ball",  "bank",   "bed",    "bell",  "bird",  "boat",
      "bone",  "box",   "bread", "cake",   "car",   "cat",    "chair",  "city",  "cloud", "coat",
      "cow",   "cup",   "day",   "desk",   "door",  "duck",   "ear",    "egg",   "eye",   "face",
      "farm",  "fish",  "flag",  "floor",  "fork",  "garden", "girl",   "glass", "goat",  "hand",
      "hat",   "head",  "heart", "hill",   "key",    "king",   "lamp",  "leg",   "lion",
      "milk",  "moon",  "mouse", "nose",   "owl",   "pen",    "pig",    "queen", "rain",  "ring",
      "river", "road",  "sea",   "ship",   "shoe",  "sky",    "snow",   "star",  "sun",   "table",
      "tree",  "wall",  "water", "window", "yard",  "zebra",  "zoo"};
  std::vector<std::string> lines;
  for (const char* word : kWords) lines.push_back(std::string(word) + "\tNoun\tWort\t");
  // One with its inflection pattern (the regular nouns'), whose plural is
  // found as a form of it.
  lines.push_back("horse\tNoun\tPferd\t\t\t\t1");
  return lines;
}

class CSearchEngineTest : public CWorkbenchEngineTest {
 protected:
  // Starts the engine with the extra headwords (and any pairs asked for)
  // and reads the English-German headwords in order.
  void StartWithHeadwords(std::vector<std::string> pairs = {"EG", "ES"}) {
    Start(SEngineInstallationOptions().Pairs(std::move(pairs)).Entries("EG", ExtraEnglishGermanLines()));
    session_ = OpenPair("EG");
    ASSERT_FALSE(session_.IsEmpty());
    CWideString key = CWideString::FromText(" ");
    for (;;) {
      key = session_.GetNextHeadword(key);
      const std::string word = ToUtf8(CRefString::FromWide(key));
      if (word.empty()) break;
      headwords_.push_back(word);
    }
    ASSERT_GT(headwords_.size(), 60u);
  }

  void TearDown() override {
    window_.reset();
    session_ = CPairSession();
    CWorkbenchEngineTest::TearDown();
  }

  // The dictionary window's resource holds the panel's controls.
  sv::WorkWindow& Harness() {
    if (window_ == nullptr) window_ = std::make_unique<sv::WorkWindow>(nullptr, sv::ResId(1293));
    return *window_;
  }

  // The position of a headword in the engine's order, or -1.
  int IndexOf(const std::string& word) const {
    for (size_t i = 0; i < headwords_.size(); ++i) {
      if (headwords_[i] == word) return int(i);
    }
    return -1;
  }

  CPairSession session_;
  std::vector<std::string> headwords_;
  std::unique_ptr<sv::WorkWindow> window_;
};
