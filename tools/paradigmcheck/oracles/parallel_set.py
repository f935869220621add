"""What the oracles and the lemma pickers share: the development set's
sentences in one language (every pair file <a>-<b>.tsv: code a, code b,
sentence a, sentence b, that has the language on either side, each sentence
once), the stems hunspell gives their words, a hunspell dictionary's affix
flags, and the command line of the English and German oracles."""
import os
import re
import subprocess
import sys


def sentences(folder, code):
    seen = set()
    for name in sorted(os.listdir(folder)):
        match = re.fullmatch(r"(\w{3})-(\w{3})\.tsv", name)
        if not match or code not in match.groups():
            continue
        column = 2 if match.group(1) == code else 3
        with open(os.path.join(folder, name), encoding="utf-8") as lines:
            for line in lines:
                fields = line.rstrip("\n").split("\t")
                if len(fields) > column and fields[column] not in seen:
                    seen.add(fields[column])
                    yield fields[column]


def hunspell_stems(words, dictionary):
    """Each word's stems (hunspell -s with the dictionary, a path without
    its extension), in hunspell's order, each once."""
    run = subprocess.run(["hunspell", "-i", "utf-8", "-s", "-d", dictionary],
                         input="\n".join(words) + "\n", capture_output=True, text=True,
                         check=True)
    stems = {}
    for line in run.stdout.splitlines():
        parts = line.split()
        if len(parts) == 2 and parts[1] not in stems.setdefault(parts[0], []):
            stems[parts[0]].append(parts[1])
    return stems


def hunspell_flags(dictionary):
    """Each word of the hunspell dictionary (a path without its extension)
    with the affix flags of all its lines."""
    flags = {}
    with open(dictionary + ".dic", encoding="utf-8") as lines:
        next(lines)
        for line in lines:
            word, _, flag = line.strip().partition("/")
            flags.setdefault(word, set()).update(flag)
    return flags


def oracle_main(argv, usage, lemma_list, write_cells, write_lemmas):
    """An oracle's command line: `<cells>` writes the cells of the committed
    lemma list (lemmas/<lemma_list>), as the paradigm check's test runs it;
    `cells <lemmas> <cells>` those of another list; `lemmas <parallel set>
    <output> [<count>]` picks a lemma list."""
    if len(argv) == 2 and argv[1] not in ("cells", "lemmas"):
        lemmas = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lemmas",
                              lemma_list)
        write_cells(lemmas, argv[1])
    elif len(argv) >= 4 and argv[1] == "cells":
        write_cells(argv[2], argv[3])
    elif len(argv) >= 4 and argv[1] == "lemmas":
        write_lemmas(argv[2], argv[3], int(argv[4]) if len(argv) > 4 else 200)
    else:
        sys.stderr.write(usage)
        return 2
    return 0
