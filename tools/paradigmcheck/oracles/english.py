#!/usr/bin/env python3
"""English paradigms from outside sources: the expected cells of the
inflection window for a list of lemmas.

    english.py <expected.tsv>          (the committed lemmas/english.txt)
    english.py cells <lemmas.txt> <expected.tsv>
    english.py lemmas <parallel set folder> <lemmas.txt> [<count>]

`cells` writes one line per cell: lemma, word class, form name, inflection
name and the expected forms joined by '|' (tab-separated; the names as the
English language definition gives them in English). A cell the sources
cannot settle (a plural of a mass noun hunspell never inflects) is left out
rather than guessed.

The forms come from Debian's hunspell en_US dictionary, its words and its
affix flags (S plural or third person, D past, G -ing, R/T comparison),
and from the WordNet exception lists (wordnet-base: noun.exc, verb.exc,
adj.exc) for the irregular forms. Spelling rules of the grammar propose
the forms of a word whose flags are missing (doubling: stopped, bigger);
a proposal counts only when hunspell knows the word. WordNet does not say
which irregular form is the past and which the participle, so the
participle is told by its shape (-n/-ne, u for a: begun) and a short
table fixes the verbs whose forms say nothing.

`lemmas` picks the most frequent lemmas of the English side of the
parallel set: tokens lemmatised through WordNet's exceptions and its
detachment rules (a lemma counts only where WordNet has it in that class),
and hunspell's stems for the regular ones,
each lemma in the class in which WordNet's sense-tagged corpus counts it
most; function words and modal verbs left out.
"""
import collections
import os
import re
import subprocess
import sys

from parallel_set import hunspell_flags, hunspell_stems, oracle_main, sentences

WORDNET = "/usr/share/wordnet"
HUNSPELL = "/usr/share/hunspell/en_US"
WORD = re.compile(r"[^\W\d_]+")
POS = {"n": "Noun", "v": "Verb", "a": "Adjective"}

# Function words, modals and the like: their paradigms are not the
# open-class paradigms this check is about.
FUNCTION_WORDS = set("""
a an the this that these those i you he she it we they me him her us them my your his its our
their mine yours hers ours theirs myself yourself himself herself itself ourselves themselves
who whom whose which what where when why how there here and or but if because so than as of
to in on at by for with from about into over after before under between through during without
up down out off not no yes all any some each every both either neither one none can could may
might must shall should will would ought also too very just only even still already again
never always often ever then now much many more most less least few several such own other
another same else s t d ll m re ve don isn doesn didn won wouldn couldn shouldn aren wasn
weren hasn haven hadn mr mrs ms tom mary john two three four five six seven eight nine ten
first second today tomorrow yesterday nobody somebody someone anyone everyone nothing something
anything everything enough while being french english german spanish italian portuguese
""".split())

# Lemmas that the exception lists or hunspell's stems give for forms of
# other words (does: doe, brother: broth, tired: tire).
MISREAD = {"doe", "broth", "tire", "ad"}

# Irregular past and participle that WordNet lists without saying which is
# which, and whose shape says nothing either: past, participle.
PRINCIPAL_PARTS = {
    "be": ("was|were", "been"),
    "run": ("ran", "run"),
    "come": ("came", "come"),
    "become": ("became", "become"),
    "overcome": ("overcame", "overcome"),
}
# Plurals of the grammar that hunspell and WordNet keep apart from their
# singular.
PLURALS = {"person": "people|persons", "brother": "brothers|brethren", "fish": "fish|fishes"}
# Verbs whose past and participle are the word itself, which the
# exception lists leave out.
UNCHANGED = ("put let set cut hit hurt cost shut quit spread bet burst cast broadcast split "
             "upset read").split()
# Every form of "be" that the window's cells stand for.
BE = {"Third person singular": "is", "Past tense": "was|were", "Past participle": "been",
      "Present participle": "being", "Base form": "be"}


def read_exceptions(name):
    forms = collections.defaultdict(set)
    with open(os.path.join(WORDNET, name), encoding="utf-8") as lines:
        for line in lines:
            parts = line.split()
            for base in parts[1:]:
                forms[base].add(parts[0])
    return forms


def read_affixes():
    """Hunspell's suffix rules by flag: (strip, add, condition) triples."""
    rules = collections.defaultdict(list)
    with open(HUNSPELL + ".aff", encoding="utf-8") as lines:
        for line in lines:
            parts = line.split()
            if len(parts) >= 5 and parts[0] == "SFX":
                strip = "" if parts[2] == "0" else parts[2]
                add = "" if parts[3] == "0" else parts[3].split("/")[0]
                rules[parts[1]].append((strip, add, re.compile("(?:" + parts[4] + ")$")))
    return rules


def expand(word, flag, rules):
    """The word with the flag's suffix, as hunspell's rules make it."""
    out = []
    for strip, add, condition in rules.get(flag, []):
        if condition.search(word) and word.endswith(strip):
            out.append(word[:len(word) - len(strip)] + add)
    return out


class Speller:
    """Which words hunspell knows; asked in batches, remembered."""

    def __init__(self):
        self.known = {}

    def ask(self, words):
        words = [w for w in set(words) if w not in self.known and w]
        if not words:
            return
        run = subprocess.run(["hunspell", "-d", HUNSPELL, "-l"], input="\n".join(words) + "\n",
                             capture_output=True, text=True, check=True)
        unknown = set(run.stdout.split())
        for word in words:
            self.known[word] = word not in unknown

    def knows(self, word):
        self.ask([word])
        return self.known[word]


def vowel(c):
    return c in "aeiou"


def doubles(word):
    # One syllable ending in one vowel and one consonant (stop, big).
    return (len(word) >= 3 and not vowel(word[-1]) and word[-1] not in "wxy"
            and vowel(word[-2]) and not vowel(word[-3]))


def s_form(word):
    if word.endswith(("s", "x", "z", "sh", "ch", "o")):
        return word + "es"
    if word.endswith("y") and len(word) > 1 and not vowel(word[-2]):
        return word[:-1] + "ies"
    return word + "s"


def suffixed(word, suffix):
    """The grammar's spellings of the word with -ed, -ing, -er or -est."""
    out = []
    if suffix in ("ed", "er", "est") and word.endswith("e"):
        return [word + suffix[1:]]
    if word.endswith("y") and len(word) > 1 and not vowel(word[-2]) and suffix != "ing":
        return [word[:-1] + "i" + suffix]
    if suffix == "ing" and word.endswith("ie"):
        return [word[:-2] + "ying"]
    if suffix == "ing" and word.endswith("e") and not word.endswith(("ee", "ye", "oe")):
        return [word[:-1] + "ing"]
    if doubles(word) or (word.endswith("c") and suffix in ("ed", "ing")):
        out.append(word + ("k" if word.endswith("c") else word[-1]) + suffix)
    out.append(word + suffix)
    return out


def participle_first(forms):
    """Splits two irregular forms into past and participle by shape."""
    a, b = sorted(forms)
    for past, part in ((a, b), (b, a)):
        if part.endswith(("n", "ne")) and not past.endswith(("n", "ne")):
            return past, part
    for past, part in ((a, b), (b, a)):
        if len(past) == len(part) and "a" in past and "u" in part:
            return past, part
    return None


class Oracle:
    def __init__(self):
        self.flags = hunspell_flags(HUNSPELL)
        self.nouns = read_exceptions("noun.exc")
        self.verbs = read_exceptions("verb.exc")
        self.adjectives = read_exceptions("adj.exc")
        self.speller = Speller()
        self.rules = read_affixes()

    def affixed(self, lemma, flag):
        """The forms hunspell's flag gives the lemma, else the grammar's
        spellings that hunspell knows (stopped, bigger: listed apart)."""
        suffix = {"S": None, "D": "ed", "G": "ing", "R": "er", "T": "est"}[flag]
        if flag == "S" and self.speller.knows(s_form(lemma)):
            # The grammar's -es after o (does, goes) before the flag's -s of
            # a noun of the same spelling (dos).
            return [s_form(lemma)]
        if flag in self.flags.get(lemma, set()):
            return expand(lemma, flag, self.rules)
        candidates = [s_form(lemma)] if suffix is None else suffixed(lemma, suffix)
        return self.known(candidates)

    def known(self, candidates):
        return [c for c in candidates if self.speller.knows(c)]

    def ask_spellings(self, lemmas):
        """Asks hunspell at once about every spelling the paradigms of the
        lemmas may propose: one hunspell start a word took most of the
        oracle's time."""
        words = []
        for lemma in lemmas:
            words.append(s_form(lemma))
            for suffix in ("ed", "ing", "er", "est"):
                words.extend(suffixed(lemma, suffix))
        self.speller.ask(words)

    def noun(self, lemma):
        flags = self.flags.get(lemma, set())
        if lemma in PLURALS:
            plurals = PLURALS[lemma].split("|")
        elif self.nouns.get(lemma):
            plurals = sorted(self.nouns[lemma])
        else:
            plurals = self.affixed(lemma, "S")
        cells = [("Singular", [lemma]), ("Singular possessive", [lemma + "'s"])]
        if plurals:
            cells.append(("Plural", plurals))
            cells.append(("Plural possessive",
                          [p + "'" if p.endswith("s") else p + "'s" for p in plurals]))
        return "Number and case", cells

    def verb(self, lemma):
        if lemma == "be":
            return "Conjugation", [(name, forms.split("|")) for name, forms in BE.items()]
        flags = self.flags.get(lemma, set())
        irregular = self.verbs.get(lemma, set())
        regular = self.affixed(lemma, "D")
        # An irregular third person (has, does) replaces the regular one,
        # which may still be a word of another class (haves).
        third = [f for f in irregular if f.endswith("s") and f not in regular]
        if not third:
            third = self.affixed(lemma, "S")
        ing = [f for f in irregular if f.endswith("ing")] or self.affixed(lemma, "G")
        past_forms = irregular - set(third) - set(ing)
        participle_shaped = [f for f in past_forms if f.endswith(("n", "ne"))
                             and not lemma.endswith(("n", "ne"))]
        if lemma in UNCHANGED:
            past, part = [lemma], [lemma]
        elif lemma in PRINCIPAL_PARTS:
            past, part = (p.split("|") for p in PRINCIPAL_PARTS[lemma])
        elif not past_forms:
            past = part = regular
        elif len(past_forms) == 1 and participle_shaped and regular:
            # Only the participle is strong (shown beside showed).
            past, part = regular, participle_shaped + regular
        elif len(past_forms) == 1 or all(f in regular for f in past_forms):
            past = part = sorted(past_forms)
        elif len(past_forms) == 2 and participle_first(past_forms):
            p, q = participle_first(past_forms)
            past, part = [p], [q]
        else:
            # Variants of one form (learned, learnt) stand in both cells.
            past = part = sorted(past_forms)
        # Hunspell's regular form stands beside a variant (learnt, learned)
        # or an older strong form (wrought, worked).
        if "D" in flags and lemma not in PRINCIPAL_PARTS and lemma not in UNCHANGED:
            past = past + [f for f in regular if f not in past]
            part = part + [f for f in regular if f not in part]
        cells = [("Base form", [lemma]), ("Third person singular", third),
                 ("Past tense", past), ("Past participle", part), ("Present participle", ing)]
        return "Conjugation", [c for c in cells if c[1]]

    def adjective(self, lemma):
        irregular = self.adjectives.get(lemma, set())
        comparative = sorted(f for f in irregular if f.endswith(("er", "ter", "se")))
        superlative = sorted(f for f in irregular if f.endswith("st"))
        comparative = comparative or self.affixed(lemma, "R")
        superlative = superlative or self.affixed(lemma, "T")
        # A word of more than one syllable compares with more and most; one
        # of one syllable without forms of its own does not compare (last),
        # and its cells are left out.
        syllables = len(re.findall(r"[aeiouy]+", lemma[:-1] if lemma.endswith("e") else lemma))
        if syllables >= 2 and not irregular:
            # Beside -er and -est (tireder) more and most are as good.
            comparative = comparative + ["more " + lemma]
            superlative = superlative + ["most " + lemma]
        cells = [("Positive", [lemma]), ("Comparative", comparative),
                 ("Superlative", superlative)]
        return "Comparison", [c for c in cells if c[1]]


def write_cells(lemma_file, output):
    oracle = Oracle()
    rows = []
    with open(lemma_file, encoding="utf-8") as lines:
        entries = [line.rstrip("\n").split("\t")[:2] for line in lines
                   if line.strip() and not line.startswith("#")]
    oracle.ask_spellings(lemma for lemma, _ in entries)
    for lemma, word_class in entries:
        method = {"Noun": oracle.noun, "Verb": oracle.verb,
                  "Adjective": oracle.adjective}[word_class]
        form, cells = method(lemma)
        for name, forms in cells:
            rows.append("\t".join([lemma, word_class, form, name, "|".join(forms)]))
    with open(output, "w", encoding="utf-8") as out:
        out.write("\n".join(rows) + "\n")


def read_index(pos):
    words = set()
    with open(os.path.join(WORDNET, "index." + {"n": "noun", "v": "verb", "a": "adj"}[pos]),
              encoding="utf-8") as lines:
        for line in lines:
            if not line.startswith(" "):
                words.add(line.split(" ", 1)[0])
    return words


# WordNet's detachment rules: the endings a lemma may have lost.
DETACH = {"n": [("s", ""), ("ses", "s"), ("xes", "x"), ("zes", "z"), ("ches", "ch"),
                ("shes", "sh"), ("men", "man"), ("ies", "y")],
          "v": [("s", ""), ("ies", "y"), ("es", "e"), ("es", ""), ("ed", "e"), ("ed", ""),
                ("ing", "e"), ("ing", "")],
          "a": [("er", ""), ("est", ""), ("er", "e"), ("est", "e")]}


def inflections(word):
    return {s_form(word), *suffixed(word, "ed"), *suffixed(word, "ing"), *suffixed(word, "er"),
            *suffixed(word, "est")}


def write_lemmas(folder, output, count):
    index = {pos: read_index(pos) for pos in POS}
    exceptions = {"n": read_exceptions("noun.exc"), "v": read_exceptions("verb.exc"),
                  "a": read_exceptions("adj.exc")}
    inverse = {pos: {} for pos in POS}
    for pos, table in exceptions.items():
        for base, forms in table.items():
            for form in forms:
                inverse[pos].setdefault(form, set()).add(base)
    tags = collections.Counter()
    with open(os.path.join(WORDNET, "cntlist.rev"), encoding="utf-8") as lines:
        for line in lines:
            key, _, count_text = line.split()
            lemma, _, rest = key.partition("%")
            kind = {"1": "n", "2": "v", "3": "a", "5": "a"}.get(rest[:1])
            if kind:
                tags[(lemma, kind)] += int(count_text)
    words = [t for sentence in sentences(folder, "eng") for t in WORD.findall(sentence)]
    # Names: words the text never writes in lower case.
    lower = {t for t in words if t.islower()}
    tokens = [t.lower() for t in words if t.lower() in lower and t.lower() not in FUNCTION_WORDS]
    stems = hunspell_stems(sorted(set(tokens)), HUNSPELL)
    frequency = collections.Counter()
    for token in tokens:
        # An irregular form is its lemma's (said, better); a regular one is
        # what hunspell strips it to, the form itself only where nothing
        # else is left (meeting, being stay ambiguous and count for both).
        lemmas = set()
        for pos in "van":
            lemmas = lemmas or inverse[pos].get(token, set())
        lemmas -= MISREAD
        if not lemmas:
            # Only an inflection: hunspell also strips prefixes and -ly.
            lemmas = {stem for stem in stems.get(token, {token})
                      if stem == token or token in inflections(stem)} - MISREAD or {token}
            if len(lemmas) > 1:
                lemmas = lemmas - {token}
            if lemmas == {token}:
                # A plural or third person hunspell keeps whole (things,
                # does).
                bases = {b for b in (token[:-1], token[:-2])
                         if (b in index["n"] or b in index["v"]) and s_form(b) == token}
                lemmas = bases - MISREAD or lemmas
        for lemma in lemmas:
            frequency[lemma] += 1
    chosen = []
    for lemma, _ in frequency.most_common():
        if lemma in FUNCTION_WORDS or len(lemma) < 2:
            continue
        kinds = [pos for pos in POS if lemma in index[pos]]
        if not kinds:
            continue
        pos = max(kinds, key=lambda k: (tags[(lemma, k)], k == "n"))
        chosen.append(f"{lemma}\t{POS[pos]}")
        if len(chosen) == count:
            break
    with open(output, "w", encoding="utf-8") as out:
        out.write("# The most frequent English lemmas of the parallel set's English side,\n"
                  "# with the word class WordNet's tagged corpus counts most: lemma, class.\n")
        out.write("\n".join(chosen) + "\n")


if __name__ == "__main__":
    sys.exit(oracle_main(sys.argv, __doc__, "english.txt", write_cells, write_lemmas))
