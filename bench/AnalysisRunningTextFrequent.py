#!/usr/bin/env python3
"""Writes the frequency lists the word analyser's coverage is checked on:
<code>.txt per language (eng spa deu fra ita por), the <count> most
frequent words of running text (default 5000), one a line, most frequent
first, as the text most often writes them.

    AnalysisRunningTextFrequent.py <text folder> <output folder> [<count>]

The running text is <code>.txt in the text folder (AnalysisRunningTextSource.py
writes the Debian Administrator's Handbook there) and, where Debian's
fortunes packages are installed (fortunes, fortunes-de, fortunes-es,
fortunes-it, fortunes-br), the fortune cookies of the language. A word
counts when hunspell, with the language's Debian dictionary, spells it
right in lower case (or, in German, as written): names, commands and
abbreviations drop out. AnalysisRunningText.py --text <output folder> then
gives each word its reference lemmas, and AnalysisRunningTextBench's
unknown share over that file is the share of the list the analyser does
not know.
"""
import collections
import glob
import os
import re
import subprocess
import sys

LANGUAGES = {"eng": "en_US", "spa": "es_ES", "deu": "de_DE", "fra": "fr_FR", "ita": "it_IT",
             "por": "pt_PT"}
FORTUNES = "/usr/share/games/fortunes"
FORTUNE_FILES = {
    "eng": [FORTUNES + "/*.u8"],
    "deu": [FORTUNES + "/de/*.u8"],
    "spa": [FORTUNES + "/es/*"],
    "ita": [FORTUNES + "/it/*"],
    "por": [FORTUNES + "/brasil"],
}
WORD = re.compile(r"[^\W\d_]+(?:['\u2019-][^\W\d_]+)*")


def fortune_lines(code):
    for pattern in FORTUNE_FILES.get(code, []):
        for path in sorted(glob.glob(pattern)):
            if path.endswith(".dat") or not os.path.isfile(path):
                continue
            with open(path, encoding="utf-8", errors="replace") as lines:
                for line in lines:
                    if line.strip() != "%":
                        yield line


def counts_of(text_folder, code):
    counts = collections.Counter()
    with open(os.path.join(text_folder, code + ".txt"), encoding="utf-8") as lines:
        for line in lines:
            counts.update(WORD.findall(line))
    for line in fortune_lines(code):
        counts.update(WORD.findall(line))
    return counts


def misspelled(words, dictionary):
    run = subprocess.run(["hunspell", "-d", dictionary, "-l"], input="\n".join(words) + "\n",
                         capture_output=True, text=True, check=False)
    return set(run.stdout.split())


def frequent_words(counts, code, dictionary, count):
    # The spelling a word is most often written in: German nouns keep
    # their capital; elsewhere a word counts in lower case.
    merged = collections.Counter()
    spelling = {}
    for word, n in counts.items():
        key = word.lower().replace("\u2019", "'")
        merged[key] += n
        best = spelling.get(key)
        if best is None or counts[best] < n:
            spelling[key] = word.replace("\u2019", "'")
    candidates = [key for key, _ in merged.most_common(count * 3)]
    written = [spelling[key] if code == "deu" else key for key in candidates]
    wrong = misspelled(written, dictionary)
    return [word for word in written if word not in wrong and len(word) > 1 or word in
            ("a", "y", "e", "o", "à", "è", "é", "ó", "I")][:count]


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    text_folder, output = sys.argv[1], sys.argv[2]
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 5000
    os.makedirs(output, exist_ok=True)
    for code, dictionary in LANGUAGES.items():
        words = frequent_words(counts_of(text_folder, code), code, dictionary, count)
        with open(os.path.join(output, code + ".txt"), "w", encoding="utf-8") as out:
            out.write("\n".join(words) + "\n")
        print(f"{code}: {len(words)} words")


if __name__ == "__main__":
    main()
