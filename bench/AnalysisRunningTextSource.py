#!/usr/bin/env python3
"""Writes the running text the word analyser is checked on, apart from the
development set: <code>.txt per language (eng spa deu fra ita por), one
paragraph a line, UTF-8.

    AnalysisRunningTextSource.py <output folder> [<handbook folder>]

The text is the Debian Administrator's Handbook as Debian's package
debian-handbook installs it (default /usr/share/doc/debian-handbook/html),
translated into all six languages (Portuguese as pt-BR): the paragraphs of
its pages in the order of its table of contents, from the foreword on, the
verbatim parts (commands, file names, program output, examples), web
addresses and the paragraphs a translation quotes in English (the Debian
Social Contract, licences) left out.
AnalysisRunningText.py --text <output folder> cuts its tokens from them.
"""
import html
import os
import re
import sys

LANGUAGES = {"eng": "en-US", "spa": "es-ES", "deu": "de-DE", "fra": "fr-FR", "ita": "it-IT",
             "por": "pt-BR"}
PARAGRAPH = re.compile(r'<div class="para">(.*?)</div>', re.S)
# Parts that are no running text of the language: commands, names of
# files, packages and options, program output, examples.
VERBATIM = re.compile(
    r'<(code|pre|tt|kbd|samp)\b.*?</\1>|<span class="(?:command|filename|pkg|option|replaceable|'
    r'literal|computeroutput|userinput|email|uri|application|systemitem|varname|'
    r'envar|prompt)">.*?</span>', re.S)
TAG = re.compile(r"<[^>]+>")
ADDRESS = re.compile(r"\S+://\S+|www\.\S+|\S+@\S+")
WORD = re.compile(r"[^\W\d_]+")
ENGLISH = {"the", "of", "and", "to", "that", "with", "by", "for", "which", "this", "is", "are",
           "from", "or", "be", "it", "we", "you", "our", "their", "will", "not", "have"}


def quoted_english(paragraph):
    """Whether a paragraph of a translation is English left as it was."""
    words = [word.lower() for word in WORD.findall(paragraph)]
    return sum(word in ENGLISH for word in words) * 8 > len(words)
PAGE = re.compile(r'href="([^"#/]+\.html)')


def pages(folder):
    with open(os.path.join(folder, "index.html"), encoding="utf-8") as index:
        seen = []
        for page in PAGE.findall(index.read()):
            if page not in seen and page != "index.html":
                seen.append(page)
    return seen


def paragraphs(path, english):
    with open(path, encoding="utf-8") as page:
        text = page.read()
    for paragraph in PARAGRAPH.findall(text):
        plain = html.unescape(TAG.sub(" ", VERBATIM.sub(" ", paragraph)))
        plain = " ".join(ADDRESS.sub(" ", plain).split())
        if plain and (english or not quoted_english(plain)):
            yield plain


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    output = sys.argv[1]
    handbook = sys.argv[2] if len(sys.argv) > 2 else "/usr/share/doc/debian-handbook/html"
    os.makedirs(output, exist_ok=True)
    for code, locale in LANGUAGES.items():
        folder = os.path.join(handbook, locale)
        with open(os.path.join(output, code + ".txt"), "w", encoding="utf-8") as out:
            for page in pages(folder):
                path = os.path.join(folder, page)
                if os.path.exists(path):
                    for paragraph in paragraphs(path, code == "eng"):
                        out.write(paragraph + "\n")


if __name__ == "__main__":
    main()
