#!/usr/bin/env python3
"""The expected cells of the frequent Italian lemmas: verbs from verbiste's
conjugation templates, nouns and adjectives from hunspell's Debian Italian
dictionary (it_IT), its affixes and the regular endings it accepts.

    italian.py <output cells.tsv>"""
import romance

PERSONS = [["io"], ["tu"], ["lui, lei, Lei"], ["noi"], ["voi"], ["loro, Loro"]]
TENSES = {
    "indicative/present": "Present",
    "indicative/imperfect": "Imperfect",
    "indicative/future": "Future",
    "indicative/simple-past": "Simple past",
    "conditional/present": "Conditional",
    "subjunctive/present": "Present subjunctive",
    "subjunctive/imperfect": "Imperfect subjunctive",
}
NON_FINITE = "Non-finite forms"
EXTRA = [
    (NON_FINITE, "Gerund", "gerund/present-gerund", 0),
    (NON_FINITE, "Past participle, masculine singular", "participle/past-participle", 0),
    (NON_FINITE, "Past participle, masculine plural", "participle/past-participle", 1),
    (NON_FINITE, "Past participle, feminine singular", "participle/past-participle", 2),
    (NON_FINITE, "Past participle, feminine plural", "participle/past-participle", 3),
    (NON_FINITE, "Infinitive", "infinitive/infinitive-present", 0),
    ("Imperative", "tu", "imperative/imperative-present", 0),
    ("Imperative", "Lei", "imperative/imperative-present", 1),
    ("Imperative", "noi", "imperative/imperative-present", 2),
    ("Imperative", "voi", "imperative/imperative-present", 3),
    ("Imperative", "Loro", "imperative/imperative-present", 4),
]
ENDINGS = {"o": ("i", "a", "e"), "a": ("e", "i"), "e": ("i",), "co": ("chi", "ci", "ca", "che"),
           "go": ("ghi", "gi", "ga", "ghe"), "ca": ("che",), "ga": ("ghe",), "io": ("i", "ia", "ie")}


def candidates(lemma):
    forms = set()
    for end, news in ENDINGS.items():
        if lemma.endswith(end):
            forms |= {lemma[:len(lemma) - len(end)] + new for new in news}
    return forms


def plural(lemma, form):
    return form != lemma and form[-1] in "ie" and not (lemma.endswith("o") and form[-1] == "a")


def feminine(lemma, form):
    return lemma.endswith("o") and form[-1] in "ae"


def never_feminine(lemma, form):
    return False


def negative_imperative(table, verb, tenses):
    """The negative imperative of tu is the infinitive after non."""
    infinitive = tenses.get("infinitive/infinitive-present", [[]])[0]
    table.add(verb, "Verb", "Imperative", "tu, negative", ["non " + f for f in infinitive])


SUPERLATIVE = "W"


def write(path):
    table = romance.Table()
    templates, verbs = romance.read_verbiste("it", "italian")
    dictionary = romance.hunspell_dictionary("it_IT")
    # The dictionary's superlative flag makes new words ("nessunissima"),
    # no cells of the lemma; its other flags inflect.
    inflecting = set(dictionary.rules) - {SUPERLATIVE}
    for lemma, classes in romance.lemma_list("italian", candidates, "it_IT"):
        if "Verb" in classes:
            tenses = romance.verbiste_forms(lemma, templates, verbs)
            if tenses is not None:
                romance.verbiste_cells(table, lemma, tenses, PERSONS, TENSES, EXTRA)
                negative_imperative(table, lemma, tenses)
        # The dictionary does not tell nouns from adjectives: the gender of
        # a noun is not judged by its affixes.
        for word_class in ("Noun", "Adjective"):
            if word_class in classes:
                romance.nominal_cells(table, "italian", lemma, [word_class], dictionary, "it_IT",
                                      candidates, plural,
                                      feminine if word_class == "Adjective" else never_feminine,
                                      inflecting=inflecting)
    table.write(path)


if __name__ == "__main__":
    romance.main_guard(write)
