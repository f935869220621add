// CLangString: a CRefString tagged with the language it is written in
// (codes 1000-1005, 999 for none), so that language-specific operations
// travel with the text.
//
// A value: copies share the text (CRefString's copy-on-write). Its one
// virtual operation folds a word to plain letters the way its language
// writes words without accents. Nothing here fails or sets a status.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"

class CLangString {
 public:
  static constexpr int32_t kNoLanguage = 999;
  static constexpr int32_t kGerman = 1002;

  CLangString() = default;
  CLangString(const CRefString& text, int32_t language) : text_(text), language_(language) {}
  CLangString(const CLangString& other);
  CLangString& operator=(const CLangString& other) = default;
  virtual ~CLangString();

  const CRefString& GetText() const { return text_; }
  void SetText(const CRefString& text) { text_ = text; }
  int32_t GetLanguage() const { return language_; }
  void SetLanguage(int32_t language) { language_ = language; }

  // The left text followed by the right one, in the left operand's language.
  static CLangString Concat(const CLangString& left, const CRefString& right);
  // The substring as CRefString::Mid gives it, in the same language.
  CLangString Mid(uint32_t position, uint32_t count) const;

  // Folds the text in place to letters without accents. German writes
  // umlauts and ligatures as two letters (Ä "AE", ß "ss"); every other
  // language keeps the base letter (ß 's').
  virtual void FoldToPlainLetters();

 private:
  CRefString text_;
  int32_t language_ = kNoLanguage;
};
