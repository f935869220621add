// Readings a word's neighbour chooses. Word analysis holds back the
// readings its spelling alone does not settle (the noun "estado" beside
// the participle of "estar", the east beside "est" of "être"): they come
// as excluded alternatives, which the rules never see. Here a word's left
// neighbours (for a contracted token, also the word after it) revive them
// where they show what the word is, and narrow a word whose live readings
// they contradict. Each step changes a private
// copy of the word: the analyser's cache shares it.
#pragma once

#include "model/elements/TransWord.h"
#include "model/tree/ObjectRef.h"

// Whether the word may be read as a noun after its left neighbours: it
// was freshly analysed, has an excluded noun alternative and is read live
// only as parts of speech that never follow an article (verbs,
// prepositions, conjunctions, articles, personal pronouns); `previous`
// reads first as an article; and `before`, the word in front of that, does
// not read first as a personal pronoun, which would make the article an
// object pronoun ("il l'est").
bool MayChooseNounAfterArticle(const CTransWord& before, const CTransWord& previous,
                               const CTransWord& word);

// Whether the article also reads as a personal pronoun ("l'", "la", "lo"):
// then the word is a verb where a verb follows it ("la he visto", "l'a
// fait"), which the caller tells from the next word.
bool ArticleMayBePronoun(const CTransWord& previous);
// Whether the word has a live finite verb reading: only such a verb can
// stand right after a clitic pronoun ("l'a fait"); a bare participle
// cannot ("L'été est chaud": the article and the noun).
bool MayBeFiniteVerb(const CTransWord& word);

// Reads the word as a noun: its excluded nouns come alive and every other
// alternative is excluded. Answers whether a noun came alive; a word that
// ran out of memory is left alone and keeps the status on its handle.
// REQUIRES: MayChooseNounAfterArticle held for the word.
bool ChooseNounAfterArticle(CTransWord& word);

// After a word read first as a form of an auxiliary, a word read live both
// as a noun and as a past participle is the participle ("he visto": not
// the noun "visto" nor "vestir"): its nouns and its verb alternatives
// that are no past participle are excluded. Answers whether the word
// changed; a word with a selection is left alone, and so is one that ran
// out of memory.
// The participle of an auxiliary that takes a direct object ("avere",
// "avoir") agrees only with an object pronoun in front of the auxiliary
// ("l'aveva scelta"); where `before`, the word in front of the auxiliary,
// reads live as no personal pronoun and first as no article (which there
// is the pronoun), a word whose live participles all agree in gender or
// number is the noun ("non aveva scelta": no choice): its verbs are
// excluded instead.
bool ChooseParticipleAfterAuxiliary(const CTransWord& before, const CTransWord& previous,
                                    CTransWord& word);

// After a word read first as a personal pronoun, a word read live only as
// a preposition, a conjunction or an adverb is a verb where it has an
// excluded verb alternative that agrees with the pronoun in person ("yo
// como": a form of "comer", not "as"): those alternatives come alive and
// every other is excluded. Answers whether the word changed; a word with a
// selection is left alone, and so is one that ran out of memory.
bool ChooseVerbAfterSubject(const CTransWord& previous, CTransWord& word);

// After a word read first as a verb, a word read live only as finite
// forms of auxiliaries (two such verbs do not follow each other) is the
// adjective analysis held back ("é são": healthy, not "are"): its excluded
// adjectives come alive and every other alternative is excluded. Answers
// whether the word changed; a word with a selection is left alone, and so
// is one that ran out of memory.
bool ChooseAdjectiveAfterVerb(const CTransWord& previous, CTransWord& word);

// A word read live both as a noun and as an adjective ("vieja": a hag, and
// old) is the adjective where its left neighbour leaves no place for a
// noun: after a word read first as an adverb ("muy vieja") or as a finite
// form of an auxiliary ("es vieja"), and, in a Romance language, whose
// adjectives follow their noun, after a word read first as a noun and not
// live as an adjective ("mujer vieja"). Its nouns are excluded. Answers whether
// the word changed; a word with a selection is left alone, and so is one
// that ran out of memory.
bool ChooseAdjectiveAfterModified(int32_t language, const CTransWord& previous,
                                  CTransWord& word);

// Whether the word may be the adjective that stands in front of its noun
// in a Romance language: it is read live both as a noun and as an
// adjective, and `previous` reads first as a determiner (an article, a
// demonstrative, a possessive) and live as no personal pronoun. The caller
// then asks whether the next word reads first as a noun.
bool MayChooseAdjectiveBeforeNoun(int32_t language, const CTransWord& previous,
                                  const CTransWord& word);

// Reads the word as the adjective in front of its noun ("una vieja
// amiga": an old friend, not a hag and a fellow): its nouns are excluded.
// Answers whether the word changed; one that ran out of memory is left
// alone.
// REQUIRES: MayChooseAdjectiveBeforeNoun held for the word, and the next
// word reads first as a noun.
bool ChooseAdjectiveBeforeNoun(CTransWord& word);

// In a Romance language, a word read live as a noun and also as a finite
// verb or an adjective is the noun where its left neighbours leave a place
// only for a noun: after a word read first as a determiner and live as no
// personal pronoun ("las casas"), or first as a finite verb, which no
// second finite verb follows ("hay casas": not "casar"), its finite verbs
// are excluded; after a word read live only as adjectives, which `before`
// introduces as a determiner ("una vieja amiga"), its adjectives too.
// Answers whether the word changed; a word with a selection is left alone,
// and so is one that ran out of memory.
bool ChooseNounAfterDeterminer(int32_t language, const CTransWord& before,
                               const CTransWord& previous, CTransWord& word);

// A form of an auxiliary that is both the first person singular and the
// third plural ("sono") is the singular before a singular past participle,
// with which the plural would agree in number ("sono andato": I went):
// the third plural is cleared from the node made of `previous`, the word
// just before. Answers whether it was; nothing changes where the word
// does not read first as a past participle singular only, or where the
// node lacks either form.
bool ChooseFirstSingularBeforeParticiple(const CTransWord& previous,
                                         const CObjectRef& previousNode, const CTransWord& word);

// A contracted token whose whole spelling is also a word of its own ("dei"
// di + i and the gods, "dai" da + i and you give, "pelo" por + o and hair)
// is that word where its left neighbour says so and the token's first
// piece `first` cannot be what the neighbour asks for: `previous`, the
// word before it, reads first as a definite article (an indefinite one is
// also "one", which a preposition follows: "uno dei"), `first` is read
// live only as
// parts of speech no article introduces, and the whole word has a noun
// ("the man's car" keeps its genitive); or `previous` reads live as a
// personal pronoun, `first` has no live verb ("I can't" stays can + not),
// and the whole word has a finite verb form that agrees with the pronoun
// in person where it is a subject's ("tu dai", "eu pelo"; an object
// pronoun right behind a verb, which `before` then reads first as, is that
// verb's). `whole` is the token's analysis unsplit: the chosen
// alternatives come alive and every other is excluded. Answers whether
// the whole word was chosen; a word with a selection is left alone, and so
// is one that ran out of memory.
bool ChooseUnsplitReading(const CTransWord& before, const CTransWord& previous,
                          const CTransWord& first, CTransWord& whole);

// Whether a contracted token whose last piece is `last` may be the noun
// its whole spelling also is, told from its right neighbours: `last` reads
// first as an article, `next`, the word after the token, is read live only
// as adjectives, and no noun follows them (`nounAfter` false), so that
// the article is left no noun ("tem pelo branco.": white hair, not by the
// white; "des grands arbres" keeps its article).
bool MayChooseUnsplitNoun(const CTransWord& last, const CTransWord& next, bool nounAfter);

// Reads the unsplit token as its nouns: they come alive and every other
// alternative is excluded. Answers whether a noun did; a word with a
// selection is left alone, and so is one that ran out of memory.
// REQUIRES: MayChooseUnsplitNoun held for the token's pieces.
bool ChooseUnsplitNoun(CTransWord& whole);

// Whether an elided token (`elided`: an apostrophe stands inside it, "d'accord")
// whose first piece is `first` may be the adverb or formula its whole
// spelling is: `first` is read live only as a preposition, so the elision
// joined it to the word after it into a set expression of its own
// (d'accord, d'abord, d'habitude), not "of agreement", where nothing
// before it could govern the preposition: `previous`, the word before it,
// is empty (the token opens the sentence or follows a punctuation mark) or
// reads first as a finite verb ("je suis d'accord"); after a noun, an
// adjective or "pas" the preposition is theirs ("passionnés d'aventure",
// "pas d'autre choix").
bool MayChooseUnsplitAdverb(const CTransWord& previous, const CTransWord& first, bool elided);

// Reads the unsplit token as its adverbs and formulas: they come alive and
// every other alternative is excluded. Answers whether any did; a word with
// a selection is left alone, and so is one that ran out of memory.
// REQUIRES: MayChooseUnsplitAdverb held for the token's first piece.
bool ChooseUnsplitAdverb(CTransWord& whole);

// Whether ChooseUnsplitReading may choose anything after `previous`: it
// reads first as a definite article or live as a personal pronoun. Told from the
// neighbour alone, so that the whole token is analysed only where it may.
bool MayChooseUnsplitReading(const CTransWord& previous);

// A contraction that ends in an article ("dai" da + i, "del" de + el) is
// never followed by another article: where the next word reads as one, the
// token is the word its whole spelling spells ("Dai il libro": you give).
// Whether `last`, the token's last piece, is read live only as an article.
bool EndsInArticle(const CTransWord& last);

// Reads the token as the whole word before an article: its finite verb
// forms, which take the article's noun as their object, or where it has
// none, its readings that are no article or preposition, the pieces' own.
// `whole` is the token's analysis unsplit; the chosen alternatives come
// alive and every other is excluded. Answers whether any was chosen; a
// word with a selection is left alone, and so is one that ran out of
// memory.
bool ChooseUnsplitBeforeArticle(CTransWord& whole);

// Whether the word is read live only as a preposition, a conjunction or an
// adverb and analysis held back a finite verb form of it ("como" of
// "comer"): a sentence that opens with it and in which no other word may
// be a verb then has it.
bool MayBeHeldBackVerb(const CTransWord& word);

// Reads the word as its held-back finite verb forms: they come alive and
// every other alternative is excluded. Answers whether one did; a word
// that ran out of memory is left alone.
// REQUIRES: MayBeHeldBackVerb held for the word.
bool ChooseHeldBackVerb(CTransWord& word);
