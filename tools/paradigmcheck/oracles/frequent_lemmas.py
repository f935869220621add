#!/usr/bin/env python3
"""Writes lemmas/<language>.tsv: the 200 most frequent lemmas of nouns,
verbs and adjectives in running text, with their word classes and counts.

    frequent_lemmas.py <parallel set folder> <language>

The text is the language's side of every sentence pair of the parallel set
(<a>-<b>.tsv: code a, code b, sentence a, sentence b), each sentence once.
A token's lemmas are those of the benchmark's hand-checked
table of frequent forms (bench/AnalysisRunningTextLemmas.txt) where it
lists the token; otherwise the token itself when the dictionary lists it
(a closed-class word then counts for nothing), else the first stem hunspell
gives it (hunspell -s with the language's Debian dictionary) that the
dictionary lists as an open-class word. The word classes come from the dictionary's own fields where it has
them (French po:, Portuguese CAT=); elsewhere a lemma with an infinitive's
ending is a verb, and any other lemma whose
affixes inflect it is looked at as a noun and as an adjective (the check
counts only the classes the installation knows it in). Run once; the
lists are committed."""
import collections
import os
import re
import sys

import romance

from parallel_set import hunspell_stems, sentences

LANGUAGES = {  # language: (code of the parallel set, hunspell dictionary, letter)
    "spanish": ("spa", "es_ES", "S"),
    "french": ("fra", "fr_FR", "F"),
    "italian": ("ita", "it_IT", "I"),
    "portuguese": ("por", "pt_PT", "P"),
}
INFINITIVE = {"spanish": r"(ar|er|ir|ír)$", "italian": r"(are|ere|ire|rre)$",
              "french": r"(er|ir|re|oir)$", "portuguese": r"(ar|er|ir|or|ôr)$"}
WORD = re.compile(r"[^\W\d_]+(?:['\u2019-][^\W\d_]+)*")
COUNT = 200


def hand_lemmas(letter):
    path = os.path.join(romance.HERE, "..", "..", "..", "bench", "AnalysisRunningTextLemmas.txt")
    table = {}
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            fields = line.split()
            if len(fields) == 3 and fields[0] == letter:
                table[fields[1].lower()] = fields[2].split("|")
    return table


def is_lemma_entry(language, word, dictionary):
    """Whether the dictionary lists the word as a lemma (Portuguese lists
    inflected forms as entries of their own, marked by their fields)."""
    entries = dictionary.entries.get(word, [])
    if language != "portuguese":
        return bool(entries)
    return any("CAT=v" not in f or "T=inf" in f for _, f in entries)


def classes_of(language, word, dictionary):
    entries = dictionary.entries.get(word, [])
    fields = " ".join(f for _, f in entries)
    if language == "french" and "po:" in fields:
        found = [c for c, mark in (("Verb", "po:v"), ("Noun", "po:nom"), ("Adjective", "po:adj"))
                 if mark in fields]
        return found
    if language == "portuguese" and "CAT=" in fields:
        cats = re.findall(r"CAT=([\w_]+)", fields)
        found = []
        if any(c == "v" for c in cats):
            found.append("Verb")
        if any("nc" in c.split("_") for c in cats):
            found.append("Noun")
        if any("a" in c.split("_") or c == "adj" for c in cats):
            found.append("Adjective")
        return found
    forms = dictionary.forms_of(word)
    if re.search(INFINITIVE[language], word) and entries:
        return ["Verb"]
    if len(forms) > 1 or (language == "italian" and entries and len(word) >= 4 and
                          word[-1] in "oae"):
        return ["Noun", "Adjective"]
    return []


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in LANGUAGES:
        raise SystemExit(__doc__)
    folder, language = sys.argv[1], sys.argv[2]
    code, name, letter = LANGUAGES[language]
    hand = hand_lemmas(letter)
    dictionary = romance.hunspell_dictionary(name)
    tokens = [t.lower() for s in sentences(folder, code) for t in WORD.findall(s)]
    stems = hunspell_stems(sorted(set(tokens)), os.path.join(romance.HUNSPELL_DIR, name))
    counts = collections.Counter()
    classes = {}
    for token in tokens:
        if token in hand:
            candidates = hand[token][:1]
        elif is_lemma_entry(language, token, dictionary):
            candidates = [token]
        else:
            candidates = stems.get(token, [])
        for stem in candidates:
            if stem not in classes:
                classes[stem] = classes_of(language, stem, dictionary)
            if classes[stem]:
                counts[stem] += 1
                break
    path = os.path.join(romance.HERE, "..", "lemmas", language + ".tsv")
    with open(path, "w", encoding="utf-8") as out:
        out.write("# lemma\tword classes\tcount in the parallel set's %s side\n" % language)
        for lemma, count in counts.most_common(COUNT):
            out.write("%s\t%s\t%d\n" % (lemma, ",".join(classes[lemma]), count))


if __name__ == "__main__":
    main()
