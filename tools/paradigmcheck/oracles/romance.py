"""What the Romance oracles share: the lemma lists, hunspell's Debian
dictionaries expanded by their affix rules, verbiste's conjugation
templates, the cells of nouns and adjectives, and the writer of the
expected-cells table (lemma, word class, form name, inflection name,
forms separated by "|"; the names as the English language definition
gives them)."""
import os
import re
import subprocess
import xml.etree.ElementTree as ElementTree

import affixes

HERE = os.path.dirname(os.path.abspath(__file__))
HUNSPELL_DIR = os.environ.get("WB_HUNSPELL_DIR", "/usr/share/hunspell")
GENDER_CELLS = ("Masculine singular", "Feminine singular", "Masculine plural", "Feminine plural")


def lemma_list(language, candidates=None, name=None):
    """(lemma, [word classes]) of lemmas/<language>.tsv, most frequent first.
    With `candidates` and `name`, hunspell is asked about every lemma's
    candidate forms at once."""
    rows = []
    with open(os.path.join(HERE, "..", "lemmas", language + ".tsv"), encoding="utf-8") as lines:
        for line in lines:
            if line.startswith("#") or not line.strip():
                continue
            lemma, classes, _count = line.rstrip("\n").split("\t")
            rows.append((lemma, classes.split(",")))
    if candidates is not None:
        accepted_by_hunspell({f for lemma, _ in rows for f in candidates(lemma)}, name)
    return rows


def hunspell_dictionary(name):
    base = os.path.join(HUNSPELL_DIR, name)
    return affixes.Dictionary(base + ".aff", base + ".dic")


_ACCEPTED = {}  # dictionary name -> {word: accepted}


def accepted_by_hunspell(words, name):
    """The words hunspell's dictionary accepts; each word is asked once (a
    caller may ask for all its words first, so that hunspell runs once)."""
    known = _ACCEPTED.setdefault(name, {})
    new = sorted(set(words) - set(known))
    if new:
        run = subprocess.run(["hunspell", "-i", "utf-8", "-l", "-d",
                              os.path.join(HUNSPELL_DIR, name)],
                             input="\n".join(new) + "\n", capture_output=True, text=True,
                             check=True)
        rejected = set(run.stdout.split())
        known.update((w, w not in rejected) for w in new)
    return {w for w in words if known[w]}


class Table:
    """The expected cells, in the order written."""

    def __init__(self):
        self.lines = []

    def add(self, lemma, word_class, form, inflection, forms):
        forms = [f for f in dict.fromkeys(forms) if f]
        if forms:
            self.lines.append("\t".join((lemma, word_class, form, inflection, "|".join(forms))))

    def write(self, path):
        with open(path, "w", encoding="utf-8") as out:
            out.write("\n".join(self.lines) + "\n")


# ---- verbs from verbiste ---------------------------------------------------

def verbiste_dir():
    for folder in (os.environ.get("WB_VERBISTE_DIR", ""), "/usr/share/verbiste-0.1",
                   "/usr/share/verbiste"):
        if folder and os.path.exists(os.path.join(folder, "conjugation-fr.xml")):
            return folder
    raise SystemExit("verbiste's conjugation templates are not installed")


def read_verbiste(code, folder_name):
    """({template name: {"mode/tense": [[forms of person 1], ...]}},
    {verb: template name}), with the corrections of verbiste's own errors
    that data/morphology/<folder_name>/verbclasses.txt records (fixed
    endings, written from grammar; templates copied for verbs verbiste
    files under a template they do not follow)."""
    folder = verbiste_dir()
    templates = {}
    root = ElementTree.parse(os.path.join(folder, "conjugation-%s.xml" % code)).getroot()
    for template in root.findall("template"):
        tenses = {}
        for mode in template:
            for tense in mode:
                tenses[mode.tag + "/" + tense.tag] = [
                    [i.text or "" for i in p.findall("i")] for p in tense.findall("p")]
        templates[template.get("name")] = tenses
    verbs = {}
    root = ElementTree.parse(os.path.join(folder, "verbs-%s.xml" % code)).getroot()
    for verb in root.findall("v"):
        # A verb listed under two templates keeps the first, as the
        # installation's verb classes do.
        verbs.setdefault(verb.findtext("i"), verb.findtext("t"))
    fixes = os.path.join(HERE, "..", "..", "..", "data", "morphology", folder_name,
                         "verbclasses.txt")
    with open(fixes, encoding="utf-8") as lines:
        for line in lines:
            fields = line.split()
            if len(fields) == 3 and fields[0] == "template" and fields[2] in templates:
                name, source = fields[1], fields[2]
                templates[name] = {t: [list(p) for p in ps] for t, ps in templates[source].items()}
                whole = name.replace(":", "")
                for verb, used in verbs.items():
                    if used == source and verb.endswith(whole):
                        verbs[verb] = name
            elif len(fields) == 5 and fields[0] == "fix" and fields[1] in templates:
                persons = templates[fields[1]].get(fields[2])
                if persons is not None and 0 < int(fields[3]) <= len(persons):
                    persons[int(fields[3]) - 1] = [fields[4]]
    return templates, verbs


def verbiste_forms(verb, templates, verbs):
    """{"mode/tense": [[forms], ...]} of a verb verbiste knows; None else."""
    name = verbs.get(verb)
    if name is None or name not in templates:
        return None
    ending = name.split(":", 1)[1]
    if not verb.endswith(ending):
        return None
    radical = verb[:len(verb) - len(ending)]
    return {tense: [[radical + e for e in p if e] for p in persons]
            for tense, persons in templates[name].items()}


# ---- nouns and adjectives ----------------------------------------------------

def gender_and_number(table, lemma, word_class, forms, feminine, plural, one_gender=False):
    """The four cells of a noun or adjective: `forms` every form the outside
    sources give, `feminine(form)` whether a form is a feminine one the
    dictionary's own affixes give (gender is checked only then),
    `plural(form)` whether a form is a plural. With `one_gender` the
    feminine cells also take the masculine forms: the word may be a noun of
    one gender whose feminine the dictionary gives for its adjective."""
    forms = set(forms) | {lemma}
    singulars = {f for f in forms if not plural(f)} or {lemma}
    plurals = {f for f in forms if plural(f)} or singulars
    feminines = {f for f in forms if feminine(f)}
    if feminines & singulars and feminines & plurals:
        masculine_singulars, masculine_plurals = singulars - feminines, plurals - feminines
        cells = (masculine_singulars, singulars & feminines, masculine_plurals,
                 plurals & feminines)
        if one_gender:
            cells = (cells[0], cells[1] | masculine_singulars, cells[2],
                     cells[3] | masculine_plurals)
    else:
        cells = (singulars, singulars, plurals, plurals)
    for name, accepted in zip(GENDER_CELLS, cells):
        table.add(lemma, word_class, "Gender and number", name, sorted(accepted))


def main_guard(write):
    import sys
    if len(sys.argv) != 2:
        raise SystemExit("usage: %s <output cells.tsv>" % os.path.basename(sys.argv[0]))
    write(sys.argv[1])


def verbiste_cells(table, verb, tenses, persons, tense_names, extra):
    """A verb's cells from verbiste: `tense_names` maps verbiste's
    "mode/tense" to the definition's form name, `persons` lists per
    verbiste person the inflection names it fills, and `extra` gives the
    other cells as (form name, inflection name, "mode/tense", person)."""
    for source, form_name in tense_names.items():
        rows = tenses.get(source, [])
        for person, names in enumerate(persons):
            if person < len(rows) and rows[person]:
                for name in names:
                    table.add(verb, "Verb", form_name, name, rows[person])
    for form_name, name, source, person in extra:
        rows = tenses.get(source, [])
        if person < len(rows) and rows[person]:
            table.add(verb, "Verb", form_name, name, rows[person])


def nominal_cells(table, language, lemma, classes, dictionary, name, candidates, plural,
                  feminine_of, accept_fields=lambda word_class, fields: True, inflecting=None,
                  noun_gender=True):
    """The gender and number cells of the lemma's noun and adjective
    classes: the forms its dictionary entries expand to, with the forms the
    language's regular endings give (`candidates(lemma)`) that hunspell
    accepts; `feminine_of(lemma, form)` tells a feminine form. `inflecting`
    names the dictionary's flags of gender and number where its other flags
    make new words (diminutives, augmentatives: "tres" to "tresillos"),
    whose forms are no cells of the lemma; `noun_gender` False where the
    dictionary's entries serve nouns and adjectives alike, so that its
    feminine forms tell nothing of a noun's gender ("mano", a feminine noun,
    takes the feminine "mana" of the colloquial adjective)."""
    for word_class in classes:
        if word_class not in ("Noun", "Adjective"):
            continue
        # Elided and hyphenated forms (French d'ami, Portuguese clitics) are
        # no cells of a noun or adjective.
        own = {f for f in dictionary.forms_of(lemma, lambda fields: accept_fields(word_class, fields),
                                              inflecting)
               if "'" not in f and "-" not in f}
        regular = accepted_by_hunspell(candidates(lemma), name)
        gender_and_number(table, lemma, word_class, own | regular,
                          lambda f: f in own and feminine_of(lemma, f),
                          lambda f: plural(lemma, f),
                          word_class == "Noun" and not noun_gender)


# ---- verbs from a hand table and from the dictionary's affixes ---------------

def hand_verb_cells(table, verb, rows, persons):
    """Cells of an irregular verb written from grammar: `rows` maps a form
    name to six persons' forms (blank-separated) or, for the non-finite
    forms, an inflection name to its form."""
    for form_name, value in rows.items():
        if isinstance(value, dict):
            for name, form in value.items():
                table.add(verb, "Verb", form_name, name, form.split("|"))
            continue
        for person, form in enumerate(value.split()):
            for name in persons[person]:
                table.add(verb, "Verb", form_name, name, form.split("|"))


def future_rows(stem, endings):
    return " ".join(stem + e for e in endings.split())


_LINKED = {}


def linked_forms(dictionary, lemma):
    """The forms of the entries whose fields name the lemma ("[$dormir$...":
    the Portuguese dictionary lists irregular forms as words of their own
    that way)."""
    key = id(dictionary)
    if key not in _LINKED:
        index = {}
        for word, entries in dictionary.entries.items():
            for flags, fields in entries:
                if fields.startswith("[$"):
                    index.setdefault(fields[2:].split("$", 1)[0], set()).update(
                        dictionary.expand(word, flags))
        _LINKED[key] = index
    return _LINKED[key].get(lemma, set())


def affix_verb_cells(table, verb, dictionary, negation, least, extra=()):
    """Every cell of a regular verb must be one of the forms its dictionary
    entry expands to (a negative imperative after `negation`); verbs whose
    entry expands to fewer than `least` forms (the irregular ones, whose
    forms the dictionary lists as words of their own) are left out."""
    forms = {f for f in dictionary.forms_of(verb) if "-" not in f}
    if len(forms) < least:
        return False
    forms |= set(extra)
    forms |= {negation + " " + f for f in forms}
    table.add(verb, "Verb", "*", "*", sorted(forms))
    return True
