/*
 * Sorts a form by its leading "@be" or "@was" into a kind; matching and listing then read the same
 * two word tables, so a word added there is both matched and listed.
 */
#include "morphology/FormPlaceholders.h"

#include "morphology/MorphologyText.h"

namespace {

const char* const kBeWords[] = {"is", "am", "are"};
const char* const kWasWords[] = {"was", "were"};

}  // namespace

int PlaceholderKind(const CRefString& text) {
  // Ordinary forms leave here, before an upper-cased copy is made.
  if (text.GetAt(0) != '@') return kNoPlaceholder;
  const CRefString upper = text.GetUpper();
  // Only the beginning counts: "@been" would give kPlaceholderBe too.
  if (StartsWithText(upper, "@BE")) return kPlaceholderBe;
  if (StartsWithText(upper, "@WAS")) return kPlaceholderWas;
  return kNoPlaceholder;
}

bool PlaceholderMatches(int kind, const CRefString& upperSurface) {
  // The tables are lower case and compared exactly, so "WERE" must become "were" first.
  return PlaceholderMatchesWritten(kind, upperSurface.GetLower());
}

bool PlaceholderMatchesWritten(int kind, const CRefString& text) {
  if (kind == kPlaceholderBe) {
    for (const char* word : kBeWords) {
      if (IsText(text, word)) return true;
    }
  }
  if (kind == kPlaceholderWas) {
    for (const char* word : kWasWords) {
      if (IsText(text, word)) return true;
    }
  }
  return false;
}

CRefStringArray PlaceholderSurfaceWords(const CRefString& form) {
  CRefStringArray words;
  const int kind = PlaceholderKind(form);
  if (kind == kPlaceholderBe) {
    // The words replace the whole form; text after "@be" is not carried over.
    for (const char* word : kBeWords) words.Add(CRefString(word));
  } else if (kind == kPlaceholderWas) {
    for (const char* word : kWasWords) words.Add(CRefString(word));
  } else {
    words.Add(form);
  }
  return words;
}
