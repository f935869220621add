"""What the lemma pickers read: the development set's sentences in one
language (every pair file <a>-<b>.tsv: code a, code b, sentence a,
sentence b, that has the language on either side, each sentence once), and
the stems hunspell gives their words."""
import os
import re
import subprocess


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
