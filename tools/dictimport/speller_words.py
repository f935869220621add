#!/usr/bin/env python3
"""Writes what a language's speller knows of the words of its lexicon, for
dictimport import --speller-words (SpellerWords.h).

    speller_words.py <lexicon.classes> <hunspell base> <output> [--capitals]

The lexicon is dictimport's <Language>.classes (Windows-1252, the word
first on each line, tab-separated). Each single word is asked of hunspell
(the program, with the dictionary <base>.dic and <base>.aff, whether it
accepts the word and for its stems: its affix and compound rules know
forms that no line of the .dic file spells); with
--capitals (German, whose nouns the import writes capitalised) its
capitalised form too. The output is UTF-8, one word a line: the word, a
tab, and the stems hunspell gives it, blank-separated (the word itself for
a word it accepts without giving a stem), none for a word it rejects.
"""
import subprocess
import sys


def lexicon_words(path, capitals):
    words = []
    seen = set()
    with open(path, encoding="cp1252") as lexicon:
        for line in lexicon:
            word = line.split("\t", 1)[0].strip()
            if not word or any(c.isspace() for c in word) or not word[0].isalpha():
                continue
            forms = [word]
            if capitals:
                forms.append(word[0].upper() + word[1:])
            for form in forms:
                if form not in seen:
                    seen.add(form)
                    words.append(form)
    return words


def ask(base, option, words):
    return subprocess.run(["hunspell", "-d", base, option, "-i", "utf-8"],
                          input="\n".join(words) + "\n", capture_output=True,
                          encoding="utf-8", errors="replace", check=True).stdout


def stems(base, words):
    """The stems of each word hunspell accepts (the word itself where it
    gives none, as for the compounds it accepts), and none for the words it
    rejects."""
    rejected = set(ask(base, "-l", words).split())
    found = {}
    for word in words:
        if word not in rejected:
            found[word] = []
    for line in ask(base, "-s", words).splitlines():
        fields = line.split()
        if not fields:
            continue
        known = found.get(fields[0])
        if known is None:
            continue
        for stem in fields[1:]:
            if stem not in known:
                known.append(stem)
    for word in words:
        if word in rejected and word not in found:
            found[word] = []
        elif word in found and not found[word]:
            found[word].append(word)
    return found


def main(argv):
    if len(argv) not in (4, 5) or (len(argv) == 5 and argv[4] != "--capitals"):
        sys.stderr.write(__doc__)
        return 2
    words = lexicon_words(argv[1], len(argv) == 5)
    found = stems(argv[2], words)
    with open(argv[3], "w", encoding="utf-8", newline="\n") as out:
        for word in words:
            if word in found:
                out.write(word + "\t" + " ".join(found[word]) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
