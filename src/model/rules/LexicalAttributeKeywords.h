// The rule language's lexical-attribute keywords (class 298), in
// registration order. Each names one bit of one part of speech's attribute
// set; a rule writes the part of speech beside it (Noun+N_Human). The bit
// comes from the attribute table's row of that part of speech by the row's
// name, so the two tables cannot drift apart; the few keywords no row lists
// say their bit here, and the compile refuses one a row already holds.
#pragma once

#include <cstdint>

#include "model/grammar/AttributeRows.h"
#include "model/grammar/PartOfSpeech.h"

// One keyword with the attribute it stands for. Part of speech and bit must be read together,
// because bit numbers start afresh for each part of speech: bit 4 is Collective for a noun but
// Attr_Superlative for an adjective.
struct SLexicalAttributeKeyword {
  // The spelling used in a rule. No spelling occurs twice in the table, so a row name shared by
  // several parts of speech needs different keywords: the row Human is reached as N_Human for
  // nouns and PronounHuman for pronouns, and the row Time as N_Time for nouns but plain Time for
  // adverbs.
  const char* keyword;
  // Decides whose attribute rows the name is looked up in. Masculine, for example, is looked up
  // separately for nouns, personal pronouns and titles, under the keywords Masculine,
  // PProMasculine and Male.
  uint8_t partOfSpeech;
  // A bit number counted from 0, not a mask: the 2 of Count means the mask 1u << 2, which is 4.
  // Reading operations of kind 145 take an attribute in the same form.
  int32_t bit;
  // The attribute table's name of the bit; null where no row lists it.
  const char* rowName;
};

namespace lexical_attribute_keywords {

// Makes an entry whose bit is found by row name, so a bit moved in the attribute table is followed
// at the next build. Being consteval, the lookup is done by the compiler and costs nothing at run
// time. Keyword and row name are free to differ: Locative with the row name Place gets the noun
// bit of Place.
consteval SLexicalAttributeKeyword Listed(const char* keyword, uint8_t partOfSpeech,
                                          const char* rowName) {
  // The braces fill the members in the order they are declared, so reordering the struct means
  // changing this line and the one in Unlisted as well.
  return {keyword, partOfSpeech, AttributeBit(partOfSpeech, rowName), rowName};
}

// Makes an entry from a bit number given by hand, as 12 for ThatClause. When the attribute table
// later gains a row for such a bit, the build stops at that entry, which then has to become a
// Listed one with the row's name.
consteval SLexicalAttributeKeyword Unlisted(const char* keyword, uint8_t partOfSpeech,
                                            int32_t bit) {
  // The part of speech goes along with the bit because the check concerns that part of speech's
  // rows only: 4 is given for both Collective and Attr_Superlative without a clash. The null row
  // name means that code reading rowName has to test it first.
  return {keyword, partOfSpeech, UnlistedAttributeBit(partOfSpeech, bit), nullptr};
}

}  // namespace lexical_attribute_keywords

// The order is that of registration, not of bits: Attr_Superlative with 4 stands before
// Attr_Comparative with 3. An entry put in the middle shifts the position of those after it.
// Keywords are not one to one with bits either: TakesDative and ForceDative both name the verb row
// ForceDative and so get the same bit, which means a search from bit back to keyword can find two.
// The preposition row called TakesDative is a different one, reached through PrepDative.
inline constexpr SLexicalAttributeKeyword kLexicalAttributeKeywords[] = {
    lexical_attribute_keywords::Listed("Animate", kPosNoun, "Animate"),
    lexical_attribute_keywords::Listed("N_Human", kPosNoun, "Human"),
    lexical_attribute_keywords::Listed("Family", kPosNoun, "Family"),
    lexical_attribute_keywords::Unlisted("Count", kPosNoun, 2),
    lexical_attribute_keywords::Listed("Mass", kPosNoun, "Mass"),
    lexical_attribute_keywords::Unlisted("Collective", kPosNoun, 4),
    lexical_attribute_keywords::Listed("Material", kPosNoun, "Material"),
    lexical_attribute_keywords::Listed("Locative", kPosNoun, "Place"),
    lexical_attribute_keywords::Listed("Masculine", kPosNoun, "Masculine"),
    lexical_attribute_keywords::Listed("Feminine", kPosNoun, "Feminine"),
    lexical_attribute_keywords::Listed("Neuter", kPosNoun, "Neuter"),
    lexical_attribute_keywords::Listed("Proper", kPosNoun, "Proper"),
    lexical_attribute_keywords::Listed("Day", kPosNoun, "Day"),
    lexical_attribute_keywords::Listed("Month", kPosNoun, "Month"),
    lexical_attribute_keywords::Listed("Unit", kPosNoun, "Unit"),
    lexical_attribute_keywords::Listed("Language", kPosNoun, "Language"),
    lexical_attribute_keywords::Listed("N_Nationality", kPosNoun, "Nationality"),
    lexical_attribute_keywords::Listed("BothGenders", kPosNoun, "BothGenders"),
    lexical_attribute_keywords::Listed("Occupation", kPosNoun, "Occupation"),
    lexical_attribute_keywords::Listed("Country", kPosNoun, "Country"),
    lexical_attribute_keywords::Listed("N_Time", kPosNoun, "Time"),
    lexical_attribute_keywords::Unlisted("Personal", kPosPronoun, 5),
    lexical_attribute_keywords::Listed("PronounHuman", kPosPronoun, "Human"),
    lexical_attribute_keywords::Listed("PProFirst", kPosPersonalPronoun, "First"),
    lexical_attribute_keywords::Listed("PProSecond", kPosPersonalPronoun, "Second"),
    lexical_attribute_keywords::Listed("PProThird", kPosPersonalPronoun, "Third"),
    lexical_attribute_keywords::Listed("PProFamiliar", kPosPersonalPronoun, "Familiar"),
    lexical_attribute_keywords::Listed("PProPlural", kPosPersonalPronoun, "Plural"),
    lexical_attribute_keywords::Listed("PProMasculine", kPosPersonalPronoun, "Masculine"),
    lexical_attribute_keywords::Listed("PProFeminine", kPosPersonalPronoun, "Feminine"),
    lexical_attribute_keywords::Listed("Intransitive", kPosVerb, "Intransitive"),
    lexical_attribute_keywords::Listed("Auxiliary", kPosVerb, "Auxiliary"),
    lexical_attribute_keywords::Listed("ModalVerb", kPosVerb, "Modal"),
    lexical_attribute_keywords::Listed("Separable", kPosVerb, "Separable"),
    lexical_attribute_keywords::Listed("Reversible", kPosVerb, "Reversible"),
    lexical_attribute_keywords::Listed("NeedsThat", kPosVerb, "ForceThat"),
    lexical_attribute_keywords::Listed("TakesDative", kPosVerb, "ForceDative"),
    lexical_attribute_keywords::Listed("PastIsImperfect", kPosVerb, "PastIsImperfect"),
    lexical_attribute_keywords::Listed("PastIsPreterite", kPosVerb, "PastIsPreterite"),
    lexical_attribute_keywords::Listed("TakesIDO", kPosVerb, "TakesIDO"),
    lexical_attribute_keywords::Listed("IDOUseTo", kPosVerb, "IDOUseTo"),
    lexical_attribute_keywords::Listed("IDOUseFor", kPosVerb, "IDOUseFor"),
    lexical_attribute_keywords::Listed("IDOUseOf", kPosVerb, "IDOUseOf"),
    lexical_attribute_keywords::Listed("IDONoDOReq", kPosVerb, "IDONoDOReq"),
    lexical_attribute_keywords::Listed("IDONoPrepDelete", kPosVerb, "IDONoPrepDelete"),
    lexical_attribute_keywords::Listed("TakesDO", kPosVerb, "TakesDO"),
    lexical_attribute_keywords::Listed("ForceDative", kPosVerb, "ForceDative"),
    lexical_attribute_keywords::Listed("FollowedByInfin", kPosVerb, "FollowedByInf"),
    lexical_attribute_keywords::Listed("FollowedByGerund", kPosVerb, "FollowedByGerund"),
    lexical_attribute_keywords::Listed("SecondAux", kPosVerb, "SecondAux"),
    lexical_attribute_keywords::Listed("Reflexive", kPosVerb, "ReflexiveVerb"),
    lexical_attribute_keywords::Listed("Impersonal", kPosVerb, "Impersonal"),
    lexical_attribute_keywords::Listed("NoReorder", kPosVerb, "NoReorder"),
    lexical_attribute_keywords::Listed("Linking", kPosVerb, "Linking"),
    lexical_attribute_keywords::Listed("BeforeNoun", kPosAdjective, "BeforeNoun"),
    lexical_attribute_keywords::Unlisted("Attr_Superlative", kPosAdjective, 4),
    lexical_attribute_keywords::Unlisted("Attr_Comparative", kPosAdjective, 3),
    lexical_attribute_keywords::Listed("Adj_Nationality", kPosAdjective, "Nationality"),
    lexical_attribute_keywords::Unlisted("ThatClause", kPosAdjective, 12),
    lexical_attribute_keywords::Unlisted("ToInfinitive", kPosAdjective, 11),
    lexical_attribute_keywords::Listed("Cardinal", kPosQuantifier, "Cardinal"),
    lexical_attribute_keywords::Listed("Ordinal", kPosQuantifier, "Ordinal"),
    lexical_attribute_keywords::Listed("Male", kPosTitle, "Masculine"),
    lexical_attribute_keywords::Listed("Female", kPosTitle, "Feminine"),
    lexical_attribute_keywords::Listed("Manner", kPosAdverb, "Manner"),
    lexical_attribute_keywords::Unlisted("Denomial", kPosAdverb, 2),
    lexical_attribute_keywords::Listed("Sentence", kPosAdverb, "SentenceAdverb"),
    lexical_attribute_keywords::Listed("Time", kPosAdverb, "Time"),
    lexical_attribute_keywords::Listed("Preverbal", kPosAdverb, "Preverbal"),
    lexical_attribute_keywords::Listed("LocativeAdv", kPosAdverb, "Locative"),
    lexical_attribute_keywords::Listed("Continuous", kPosAdverb, "Continuous"),
    lexical_attribute_keywords::Listed("Definite", kPosArticle, "Definite"),
    lexical_attribute_keywords::Listed("Indefinite", kPosArticle, "Indefinite"),
    lexical_attribute_keywords::Listed("Joining", kPosConjunction, "Joining"),
    lexical_attribute_keywords::Listed("Coordinate", kPosConjunction, "Coordinating"),
    lexical_attribute_keywords::Listed("Subordinate", kPosConjunction, "Subordinating"),
    lexical_attribute_keywords::Listed("PrepDative", kPosPreposition, "TakesDative"),
    lexical_attribute_keywords::Listed("PrepAccusative", kPosPreposition, "TakesAccusative"),
    lexical_attribute_keywords::Listed("PrepGenitive", kPosPreposition, "TakesGenitive"),
};
