// FreeDict's usage labels in one convention per dictionary. A dictionary
// spells a label in the language of the side it describes, so the
// German-English one writes "ugs." on one translation and "coll." on the
// next for the same register, often both on one ("[ugs.] [coll.]"); and
// some converters left the name of a language where a label should be
// ("Istanbul (Französisch)" in a German-French dictionary).
//
// The table knows each label by its meaning and spells every meaning once
// per language: a register label in the source language's word for it
// ("ugs." in a German-source dictionary, "coll." in an English-source
// one), a subject or region label ("med.", "Am.") in the one spelling
// every dictionary shares, to which the few spelled otherwise ("Medizin",
// "jur") are folded. A language's name is no label and goes. A label the
// table does not know stays as it is. Nothing fails.
#pragma once

#include <cstdint>
#include <string>

#include "FreeDictEntry.h"

// The label as the source language spells its meaning; empty for a
// language's name; unchanged when the table does not know it or the
// language is none of the six.
std::string NormaliseUsageLabel(const std::string& label, int32_t language);

// Whether the label marks a vulgar or offensive sense: the label of either
// meaning in any language's spelling ("vulg.", "volg.", "pej.",
// "despect.", "abwertend"), also qualified ("oft pej.").
bool IsOffensiveLabel(const std::string& label);
bool HasOffensiveLabel(const SFreeDictTerm& term);

// Whether the label marks a register that is no everyday word's:
// colloquial, slang, dated, obsolete or archaic, in any language's
// spelling ("ugs.", "fam.", "Slang", "veraltet"), also qualified.
bool IsRegisterLabel(const std::string& label);
bool HasRegisterLabel(const SFreeDictTerm& term);

// Whether the label names the computing domain, in any dictionary's
// spelling ("comp.", "Computer", "Informatik"), and whether a term has one.
bool IsComputingLabel(const std::string& label);
bool HasComputingLabel(const SFreeDictTerm& term);

// How often the dictionaries read give a word with a label of register
// (or a vulgar one) and without one. A word they mostly label so is no
// everyday word wherever it is a translation ("hunky-dory" [coll.]); one
// a label marks in a few of its senses is ("job", "stuff", "boss").
struct SRegisterCount {
  uint32_t marked = 0;
  uint32_t plain = 0;
};
inline bool IsMostlyMarked(const SRegisterCount& count) { return count.marked > count.plain; }

// Every label of the entry's headwords and translations normalised; those
// dropped are left out, and a label a term already has is not repeated.
void NormaliseUsageLabels(SFreeDictEntry& entry, int32_t language);
