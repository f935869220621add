#!/usr/bin/env python3
"""Writes the running texts of AnalysisRunningTextBench: <letter>.tsv per
language, one token a line with its reference lemmas after a tab.

    AnalysisRunningText.py <parallel set folder> <output folder> [<tokens>]
    AnalysisRunningText.py --text <text folder> <output folder> [<tokens>]

The text is the side of the language in every sentence pair of the
parallel set (<a>-<b>.tsv: code a, code b, sentence a, sentence b), each
sentence once, or with --text the lines of <code>.txt in the text folder
(AnalysisRunningTextSource.py writes running text apart from the
development set there), cut after <tokens> tokens (default 5000). Reference lemmas
are the stems hunspell gives (hunspell -s with the language's Debian
dictionary) and, for French and Italian verbs, what verbiste's
deconjugator finds, with the infinitives of the Italian regular
participles and gerunds that hunspell files as words of their own, for
English irregular forms the bases WordNet's exception lists give, and for
Portuguese the lemmas of hunspell's morphological analysis (a derived word
is its own lemma, an irregular form takes the lemma the dictionary links it
to). For
the forms in AnalysisRunningTextLemmas.txt (checked by hand) that file's
lemmas replace them, since hunspell leaves many irregular forms as their
own stem (English "is", German "ist") or strips them wrongly (Italian
"di" to "d", "libri" to "librare"). A token
that starts with an elided word the file names ("l'", "dell'") takes that
word's lemmas and those of the rest ("l'acqua": il, lo, la, acqua). A
capitalised token takes the lemmas of its lower-case form too. A token
nothing knows gets no lemmas. Hunspell's remaining errors make
recall a floor and precision a bound from below.
"""
import os
import re
import subprocess
import sys

# The development set's sentences and hunspell's stems, read as the
# paradigm check's oracles read them.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools",
                                "paradigmcheck", "oracles"))
from parallel_set import hunspell_stems as hunspell_stem_lists, sentences  # noqa: E402

LANGUAGES = {
    "eng": ("E", "en_US"),
    "spa": ("S", "es_ES"),
    "deu": ("G", "de_DE"),
    "fra": ("F", "fr_FR"),
    "ita": ("I", "it_IT"),
    "por": ("P", "pt_PT"),
}
# The languages whose verbs verbiste conjugates, by its language names.
VERBISTE = {"fra": "fr", "ita": "it"}
WORD = re.compile(r"[^\W\d_]+(?:['\u2019-][^\W\d_]+)*")
ELIDED = re.compile(r"([^\W\d_]+['\u2019])([^\W\d_].*)")


def hunspell_stems(words, dictionary):
    """Each word's stems, as a set, for adding the other sources' lemmas."""
    return {word: set(stems) for word, stems in hunspell_stem_lists(words, dictionary).items()}


# Italian participles and gerunds of regular verbs, which it_IT's hunspell
# files as words of their own (its stem of "cantato" is "cantato"): the
# endings and the infinitive endings they come from.
ITALIAN_VERB_FORMS = re.compile(r"(.+?)(ato|ata|ati|ate|ando|ito|ita|iti|ite|uto|uta|uti|ute|endo)")
ITALIAN_INFINITIVES = {"a": ["are"], "i": ["ire"], "u": ["ere"], "e": ["ere", "ire"]}


def italian_verbs(words, dictionary):
    """The infinitives hunspell knows of the regular participles and
    gerunds among the words."""
    candidates = {}
    for word in words:
        match = ITALIAN_VERB_FORMS.fullmatch(word.lower())
        if match:
            stem, ending = match.groups()
            for infinitive in ITALIAN_INFINITIVES[ending[0]]:
                candidates.setdefault(stem + infinitive, set()).add(word)
    known = hunspell_stems(sorted(candidates), dictionary)
    verbs = {}
    for infinitive, forms in candidates.items():
        if infinitive in known.get(infinitive, ()):
            for form in forms:
                verbs.setdefault(form, set()).add(infinitive)
    return verbs


# Portuguese: pt_PT's hunspell names, in its morphological analysis (-m),
# the lemma of an irregular form it lists as a word of its own
# ("[$ser$...": "seja" of ser) and marks a derivation by its suffix
# ("FSEM=cao": "distribuição", whose stem it gives as "distribuir"). A
# derived word is a lemma of its own, not a form of its stem.
LINKED_LEMMA = re.compile(r"\[\$([^$\s]+)\$")


def portuguese_analyses(words, dictionary):
    """Each word's analyses by pt_PT's hunspell -m: (stem, analysis text)."""
    run = subprocess.run(["hunspell", "-i", "utf-8", "-m", "-d", dictionary],
                         input="\n".join(words) + "\n", capture_output=True, text=True,
                         check=True)
    analyses = {}
    for line in run.stdout.splitlines():
        word, _, analysis = line.partition(" ")
        stem = re.search(r"\bst:(\S+)", analysis)
        if word and stem is not None:
            analyses.setdefault(word, []).append((stem.group(1), analysis))
    return analyses


# The singulars a Portuguese plural may come from, and the masculines of a
# feminine.
PORTUGUESE_SINGULARS = [("ões", "ão"), ("ães", "ão"), ("ãos", "ão"), ("ais", "al"),
                        ("éis", "el"), ("óis", "ol"), ("is", "il"), ("es", ""), ("s", "")]
PORTUGUESE_MASCULINES = [("ora", "or"), ("a", "o")]


def replaced_endings(word, rules):
    return [word[:len(word) - len(end)] + base for end, base in rules if word.endswith(end)]


def portuguese_lemmas(words, dictionary):
    analyses = portuguese_analyses(words, dictionary)
    derived = [w for w, found in analyses.items() if any("FSEM=" in a for _, a in found)]
    singulars = {c for w in derived for c in replaced_endings(w, PORTUGUESE_SINGULARS)}
    masculines = {c for w in set(derived) | singulars
                  for c in replaced_endings(w, PORTUGUESE_MASCULINES)}
    known = portuguese_analyses(sorted(singulars | masculines), dictionary)
    known.update(analyses)

    def derived_word(word, number, gender):
        return any("FSEM=" in a and "N=" + number in a and (gender is None or "G=" + gender in a)
                   for _, a in known.get(word, []))

    def masculine(word):
        for candidate in replaced_endings(word, PORTUGUESE_MASCULINES):
            if derived_word(candidate, "s", "m"):
                return candidate
        return word

    def derived_lemma(word):
        """A derived word is a lemma of its own: its masculine singular."""
        if not derived_word(word, "p", None):
            return masculine(word.lower())
        for candidate in replaced_endings(word.lower(), PORTUGUESE_SINGULARS):
            if derived_word(candidate, "s", None):
                return masculine(candidate)
        return None

    lemmas = {}
    for word, found in analyses.items():
        own = lemmas.setdefault(word, set())
        for stem, analysis in found:
            if "FSEM=" not in analysis:
                own.add(stem)
            elif derived_lemma(word) is not None:
                own.add(derived_lemma(word))
            own.update(LINKED_LEMMA.findall(analysis))
    return lemmas


# WordNet's lists of irregular English forms (Debian's wordnet-base),
# where they are installed.
WORDNET_EXCEPTIONS = ["/usr/share/wordnet/" + part + ".exc" for part in ("verb", "noun", "adj")]


def english_exceptions(words):
    wanted = set(words)
    bases = {}
    for path in WORDNET_EXCEPTIONS:
        if not os.path.exists(path):
            continue
        with open(path, encoding="utf-8") as lines:
            for line in lines:
                fields = line.split()
                if len(fields) >= 2 and fields[0] in wanted:
                    bases.setdefault(fields[0], set()).update(fields[1:])
    return bases


def verbiste_verbs(words, language):
    run = subprocess.run(["french-deconjugator", "--lang=" + language],
                         input="\n".join(words) + "\n", capture_output=True, text=True,
                         check=False)
    # Each word's analyses end with a blank line; a word that is no verb
    # form has the blank line alone.
    verbs = {}
    index = 0
    for line in run.stdout.splitlines():
        if not line.strip():
            index += 1
        elif index < len(words) and "," in line:
            verbs.setdefault(words[index], set()).add(line.split(",")[0].strip())
    return verbs


def checked_lemmas():
    table = {}
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                        "AnalysisRunningTextLemmas.txt")
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            fields = line.split()
            if len(fields) == 3 and not fields[0].startswith("#"):
                table[(fields[0], fields[1].lower())] = set(fields[2].split("|"))
    return table


def text_lines(folder, code):
    with open(os.path.join(folder, code + ".txt"), encoding="utf-8") as lines:
        for line in lines:
            yield line.strip()


def main():
    arguments = sys.argv[1:]
    plain_text = arguments[:1] == ["--text"]
    if plain_text:
        arguments = arguments[1:]
    if len(arguments) < 2:
        sys.exit(__doc__)
    folder, output = arguments[0], arguments[1]
    limit = int(arguments[2]) if len(arguments) > 2 else 5000
    read = text_lines if plain_text else sentences
    os.makedirs(output, exist_ok=True)
    checked = checked_lemmas()
    for code, (letter, dictionary) in LANGUAGES.items():
        tokens = []
        for sentence in read(folder, code):
            tokens.extend(WORD.findall(sentence))
            if len(tokens) >= limit:
                break
        tokens = tokens[:limit]
        distinct = sorted(set(tokens))
        # The words after an elided one are looked up on their own too.
        rests = {m.group(2) for m in map(ELIDED.fullmatch, distinct) if m}
        # A capitalised word is looked up in lower case as well: verbiste
        # knows only that, and hunspell reads "Stiamo" as a name.
        words = set(distinct) | rests
        looked_up = sorted(words | {w.lower() for w in words})
        stems = hunspell_stems(looked_up, dictionary)
        if code == "por":
            stems.update(portuguese_lemmas(looked_up, dictionary))
        if code in VERBISTE:
            for word, verbs in verbiste_verbs(looked_up, VERBISTE[code]).items():
                stems.setdefault(word, set()).update(verbs)
        if code == "eng":
            for word, bases in english_exceptions(looked_up).items():
                stems.setdefault(word, set()).update(bases)
        if code == "ita":
            for word, verbs in italian_verbs(looked_up, dictionary).items():
                stems.setdefault(word, set()).update(verbs)

        def lemmas_of(word):
            found = stems.get(word, set()) | stems.get(word.lower(), set())
            return checked.get((letter, word.lower()), found)

        with open(os.path.join(output, letter + ".tsv"), "w", encoding="utf-8") as out:
            for token in tokens:
                lemmas = lemmas_of(token)
                elided = ELIDED.fullmatch(token)
                if (letter, token.lower()) not in checked and elided:
                    head = elided.group(1).replace("\u2019", "'").lower()
                    if (letter, head) in checked:
                        lemmas = checked[(letter, head)] | lemmas_of(elided.group(2))
                out.write(token + "\t" + "|".join(sorted(lemmas)) + "\n")
        print(f"{letter}: {len(tokens)} tokens, {len(distinct)} distinct")


if __name__ == "__main__":
    main()
