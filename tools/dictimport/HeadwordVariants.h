// Headword variants written as one headword: FreeDict writes the gender
// forms of a word on one line ("nuevo, nueva", "el, la", "beau, belle"),
// without the grammar note whose comma would part them, so the entry
// parser keeps them as one text. Stored that way, the key "NUEVO, NUEVA"
// misses every exact look-up of "nuevo" and lands next to "Nuevo Méjico".
//
// SplitHeadwordVariants parts such a text into one headword per form when
// every part is a single word (at most four parts): a phrase with a comma
// ("well, well", "bueno, pues") is left whole. The first form keeps its
// place; the others follow it, marked as variants, with the same grammar
// and labels.
#pragma once

#include <vector>

#include "FreeDictEntry.h"

void SplitHeadwordVariants(std::vector<SFreeDictTerm>& headwords);
