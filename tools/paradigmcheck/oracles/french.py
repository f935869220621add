#!/usr/bin/env python3
"""The expected cells of the frequent French lemmas: verbs from verbiste's
conjugation templates, nouns and adjectives from hunspell's Debian French
dictionary (fr_FR) expanded by its affixes.

    french.py <output cells.tsv>"""
import romance

PERSONS = [["je"], ["tu"], ["il, elle, on"], ["nous"], ["vous"], ["ils, elles"]]
TENSES = {
    "indicative/present": "Present",
    "indicative/simple-past": "Simple past",
    "indicative/imperfect": "Imperfect",
    "indicative/future": "Future",
    "conditional/present": "Conditional",
    "subjunctive/present": "Present subjunctive",
    "subjunctive/imperfect": "Imperfect subjunctive",
}
NON_FINITE = "Non-finite forms"
EXTRA = [
    (NON_FINITE, "Present participle", "participle/present-participle", 0),
    (NON_FINITE, "Past participle, masculine singular", "participle/past-participle", 0),
    (NON_FINITE, "Past participle, masculine plural", "participle/past-participle", 1),
    (NON_FINITE, "Past participle, feminine singular", "participle/past-participle", 2),
    (NON_FINITE, "Past participle, feminine plural", "participle/past-participle", 3),
    (NON_FINITE, "Infinitive", "infinitive/infinitive-present", 0),
    ("Imperative", "tu", "imperative/imperative-present", 0),
    ("Imperative", "nous", "imperative/imperative-present", 1),
    ("Imperative", "vous", "imperative/imperative-present", 2),
]


def candidates(lemma):
    forms = {lemma + "s", lemma + "x", lemma + "e", lemma + "es"}
    for end, new in (("al", "aux"), ("eux", "euse"), ("if", "ive"), ("er", "ère"), ("el", "elle"),
                     ("en", "enne"), ("on", "onne"), ("et", "ette")):
        if lemma.endswith(end):
            stem = lemma[:len(lemma) - len(end)]
            forms |= {stem + new, stem + new + ("" if new.endswith("x") else "s")}
    return forms


def plural(lemma, form):
    # A lemma in -s, -x or -z is its own plural: it stays among the singulars,
    # and the plural cells fall back to them.
    return form != lemma and form[-1] in "sx"


def feminine(lemma, form):
    return not lemma.endswith("e") and form.rstrip("s").endswith("e")


def accept(word_class, fields):
    return ("po:nom" if word_class == "Noun" else "po:adj") in fields or "po:" not in fields


def write(path):
    table = romance.Table()
    templates, verbs = romance.read_verbiste("fr", "french")
    dictionary = romance.hunspell_dictionary("fr_FR")
    for lemma, classes in romance.lemma_list("french", candidates, "fr_FR"):
        if "Verb" in classes:
            tenses = romance.verbiste_forms(lemma, templates, verbs)
            if tenses is not None:
                romance.verbiste_cells(table, lemma, tenses, PERSONS, TENSES, EXTRA)
        romance.nominal_cells(table, "french", lemma, classes, dictionary, "fr_FR", candidates,
                              plural, feminine, accept)
    table.write(path)


if __name__ == "__main__":
    romance.main_guard(write)
