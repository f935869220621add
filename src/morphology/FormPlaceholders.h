// The placeholders of the English tables: a generated form "@be" stands for
// the present forms of "be" (is, am, are) and "@was" for its past forms
// (was, were), so one table row serves the person and number agreement the
// rules do later. Recognition compares surface words with them; the form
// index must list the words they stand for.
#pragma once

#include "base/containers/Arrays.h"
#include "base/strings/RefString.h"

enum : int {
  kNoPlaceholder = 0,
  kPlaceholderBe = 1,
  kPlaceholderWas = 2,
};

// Which placeholder the text begins with (compared without regard to case).
int PlaceholderKind(const CRefString& text);
// Whether an upper-cased surface word is one of the placeholder's words.
bool PlaceholderMatches(int kind, const CRefString& upperSurface);
// The same for a word as written (lower case), compared exactly.
bool PlaceholderMatchesWritten(int kind, const CRefString& text);
// The surface words a generated form stands for, as written: the
// placeholder's words, else the form itself.
CRefStringArray PlaceholderSurfaceWords(const CRefString& form);
