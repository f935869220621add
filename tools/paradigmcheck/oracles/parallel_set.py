"""The development set's sentences in one language, as the lemma pickers
read them: every pair file (<a>-<b>.tsv: code a, code b, sentence a,
sentence b) that has the language on either side, each sentence once."""
import os
import re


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
