#!/usr/bin/env python3
"""Writes the Spanish verbs of a lexicon whose stem vowel changes under
stress, with their classes, as the speller shows them, for dictimport
import --speller-classes (ClassAssignment.h).

    stem_changes.py <lexicon.classes> <hunspell base> <output>

The lexicon is dictimport's Spanish.classes (Windows-1252, tab-separated:
the word, its part of speech code, ...; verbs are code 3). A verb is listed
when hunspell (the program, with <base>.dic and <base>.aff, asked for
stems) takes none of its regular present forms (yo, él, ellos: "acerto",
"acerta", "acertan") for forms of the verb and knows those of exactly one
stem change of the table below ("acierto", "acierta", "aciertan"). A regular form hunspell knows as another word's ("herve", of
herver) says nothing against the change (hierve, of hervir). The vowel changed is the one the morphology's stem
pattern finds: the first of the word, or the second where that stands
before the last two letters. A verb hunspell does not know is never
listed, nor one whose first person the change gets wrong (tengo, vengo).
Endings with a spelling change of their own (-car, -cer, -cir, -ger, -gir,
-uir but -guir, -eír, -oír) are left to the word list and the ending rules.

The output is a word list (UTF-8, "Verb <class> <verb>" a line), the
format of morphology/<language>/words.txt.
"""
import subprocess
import sys

# The verb part of speech in the lexicon.
VERB = "3"

# Stem changes of the Spanish tables, longest ending first: the ending the
# infinitive ends with, the vowel and what it becomes, the letters the
# present forms replace, the endings of yo, él and ellos, and the class.
CHANGES = [
    ("guir", "e", "i", "uir", ("o", "ue", "uen"), 22),  # seguir
    ("zar", "e", "ie", "zar", ("zo", "za", "zan"), 20),  # empezar
    ("zar", "o", "ue", "zar", ("zo", "za", "zan"), 46),  # almorzar
    ("gar", "e", "ie", "gar", ("go", "ga", "gan"), 44),  # negar
    ("gar", "o", "ue", "gar", ("go", "ga", "gan"), 45),  # colgar
    ("ar", "e", "ie", "ar", ("o", "a", "an"), 7),  # pensar
    ("ar", "o", "ue", "ar", ("o", "a", "an"), 10),  # contar
    ("er", "e", "ie", "er", ("o", "e", "en"), 8),  # perder
    ("er", "o", "ue", "er", ("o", "e", "en"), 11),  # mover
    ("ir", "e", "ie", "ir", ("o", "e", "en"), 9),  # sentir
    ("ir", "o", "ue", "ir", ("o", "e", "en"), 12),  # dormir
    ("ir", "e", "i", "ir", ("o", "e", "en"), 13),  # pedir
]

# Endings whose forms change their spelling too, which no class above has.
LEFT_OUT = ("car", "cer", "cir", "ger", "gir", "eír", "oír", "quirir")


def place(word, vowel):
    """Where the stem pattern `vowel` stands in the word: the first one, or
    the second where that lies before the last two letters; -1 for none."""
    first = word.find(vowel)
    if first < 0:
        return first
    second = word.find(vowel, first + 1)
    return second if 0 <= second < len(word) - 2 else first


def present_forms(verb, change, changed):
    """The yo, él and ellos forms of the verb under the change, with the
    stem vowel changed or left; None where the verb does not fit."""
    ending, vowel, replacement, tail, endings, _ = change
    if not verb.endswith(ending) or verb.endswith(LEFT_OUT):
        return None
    if ending == "ir" and verb.endswith("uir") and not verb.endswith("guir"):
        return None
    word = verb
    if changed:
        at = place(word, vowel)
        if at < 0 or at >= len(word) - len(tail):
            return None
        word = word[:at] + replacement + word[at + 1:]
    stem = word[: len(word) - len(tail)]
    return [stem + e for e in endings]


def candidates(verb):
    """Each change of the table the verb fits: (class, its forms, the
    regular forms). A change of a longer ending hides the same change of a
    shorter one (negar is in the class of -gar, not of -ar)."""
    found = []
    seen = set()
    for change in CHANGES:
        forms = present_forms(verb, change, True)
        if forms is not None and change[1:3] not in seen:
            seen.add(change[1:3])
            found.append((change[5], forms, present_forms(verb, change, False)))
    return found


def is_verb_form(verb, stems):
    """Whether the speller takes a form with these stems for one of the
    verb's: a stem is the verb, or the verb after a prefix (hunspell
    gives "desapruebo" the stem aprobar)."""
    return any(verb.endswith(stem) for stem in stems)


def choose(verb, stems):
    """The class of the verb's one stem change whose forms the speller
    knows while it takes none of the regular ones for the verb's. A
    regular form the speller knows as another word's does not count for
    the verb ("herve" is a form of herver, not of hervir)."""
    fitting = set()
    for verb_class, forms, regular in candidates(verb):
        if (not any(is_verb_form(verb, stems.get(f, ())) for f in regular)
                and all(f in stems for f in forms)):
            fitting.add(verb_class)
    return fitting.pop() if len(fitting) == 1 else None


def lexicon_verbs(path):
    verbs = []
    with open(path, encoding="cp1252") as lexicon:
        for line in lexicon:
            fields = line.rstrip("\n").split("\t")
            word = fields[0]
            if len(fields) > 1 and fields[1] == VERB and word.isalpha() and word.islower():
                verbs.append(word)
    return verbs


def stems_of(base, words):
    """Each word the speller knows with the stems it gives it (hunspell -s
    prints a line "word stem" per stem, the word alone when unknown)."""
    output = subprocess.run(["hunspell", "-d", base, "-s", "-i", "utf-8"],
                            input="\n".join(words) + "\n", capture_output=True,
                            encoding="utf-8", errors="replace", check=True).stdout
    stems = {}
    for line in output.splitlines():
        fields = line.split()
        if len(fields) == 2:
            stems.setdefault(fields[0], set()).add(fields[1])
    return stems


def main(argv):
    if len(argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    verbs = lexicon_verbs(argv[1])
    asked = sorted({form for verb in verbs for _, forms, regular in candidates(verb)
                    for form in forms + regular})
    stems = stems_of(argv[2], asked)
    with open(argv[3], "w", encoding="utf-8", newline="\n") as out:
        out.write("# Verbs whose stem change the speller shows (stem_changes.py)\n")
        for verb in verbs:
            verb_class = choose(verb, stems)
            if verb_class is not None:
                out.write("Verb %d %s\n" % (verb_class, verb))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
