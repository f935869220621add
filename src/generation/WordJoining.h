// Joining and elision of two adjacent output words, as output assembly
// writes the translated words one after another: the first word may change
// its form because of the second (English "a" -> "an", Italian "il" -> "lo"),
// be elided and written together with it (French "le" + "ami" -> "l'ami",
// Italian "la" -> "l'"), or absorb it (German "in" + "dem" -> "im", the
// second word left empty). The table-driven contractions (SurfaceRules.h)
// run later, on the finished list.
//
// Both words are changed in place; the answer says whether the two are to
// be written as one, the first directly followed by the second. Either word
// may be empty: a character a rule looks for that a word does not have
// matches nothing, and nothing is read or written outside a word. English,
// French, Italian and German have rules; Spanish and Portuguese none.
// Nothing allocates beyond the words themselves, nothing fails.
//
// English "a"/"an" goes by sound, not by letter: a vowel letter sounded as
// a consonant ("a European", "a university", "a one-off") keeps "a", and a
// silent h ("an hour", "an honest") takes "an". The exceptions are a short
// word list (EnglishArticleException), shared with the surface rules.
// Italian "il" becoming "lo" keeps its capitals ("Il" -> "Lo" at the start
// of a sentence).
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"
#include "model/tree/ObjectRef.h"

// The English indefinite article a word wants, when its spelling misleads.
enum class EEnglishArticle {
  kBySpelling,  // no exception: a vowel letter takes "an", anything else "a"
  kA,           // a vowel letter sounded as a consonant: "a European"
  kAn,          // a silent h: "an hour"
};
EEnglishArticle EnglishArticleException(const CRefString& word);

// French writes a pronoun after its verb (an inverted subject, an
// imperative's "moi" or "toi") joined by a hyphen: "es" + "tu" -> "es-",
// "tu" ("es-tu"), "a" + "il" -> "a-t-", "il". True when the verb was given its
// hyphen and the two are to be written as one; the caller knows both are
// a verb and a personal pronoun.
[[nodiscard]] bool JoinFrenchVerbPronoun(CRefString& verb, CRefString& pronoun);

// The rules of the language; `secondIsVerb` and `secondIsRelative` say what
// the second word's target reading is (French "ce" elides only before a
// verb; a German relative pronoun is never absorbed).
[[nodiscard]] bool JoinOrElideWords(int32_t language, CRefString& first, CRefString& second,
                                    bool secondIsVerb, bool secondIsRelative);

// The same, with the two reading tests asked of the tree node that produced
// the second word (its target side: part of speech Verb, part of speech
// Rel.). An empty node answers both tests false.
[[nodiscard]] bool JoinAdjacentWords(int32_t language, CRefString& first, CRefString& second,
                                     const CObjectRef& secondNode);
