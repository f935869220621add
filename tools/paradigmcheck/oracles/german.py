#!/usr/bin/env python3
"""German paradigms from the grammar: the expected cells of the inflection
window for a list of lemmas.

    german.py <expected.tsv>          (the committed lemmas/german.txt)
    german.py cells <lemmas.txt> <expected.tsv>
    german.py lemmas <parallel set folder> <lemmas.txt> [<count>]

`cells` writes one line per cell: lemma, word class, form name, inflection
name and the expected forms joined by '|' (tab-separated; the names as the
German language definition gives them in English). Variants the grammar
allows stand side by side (des Tages|des Tags, du fandest|du fandst).

Hunspell de_DE lists the forms without saying whose forms they are (Häuser
is a word of its own, not a plural of Haus) and lacks most subjunctives,
so the paradigms come from the rules of the grammar with hand-written
tables of what the rules cannot know: a noun's gender and plural, the
principal parts of the strong, mixed and irregular verbs, the adjectives
that take an umlaut in comparison. Every generated form is then asked of
hunspell; `cells` lists those it does not know on standard error, so a
slip in the tables shows (the second persons of the subjunctives are
missing from hunspell and expected there).

`lemmas` picks the most frequent lemmas of the German side of the
parallel set: each token's stems from hunspell (only stems that keep the
token's case: a noun's stem is a noun), the irregular verb forms of the
verb table read back to their verb, function words left out; a lemma's
class is a noun's where it is capitalised, else a verb's where hunspell
gives it verb flags, else an adjective's where it has the adjective flag.
Only lemmas the tables below describe are kept (a noun needs its gender
and plural), so the list names every noun it leaves out on standard error.
"""
import collections
import re
import subprocess
import sys

from parallel_set import hunspell_flags, hunspell_stems, oracle_main, sentences

HUNSPELL = "/usr/share/hunspell/de_DE"
WORD = re.compile(r"[^\W\d_]+")

# Nouns: gender (m, f, n), plural ("-" for none), and "w" for the weak
# masculine nouns (des Menschen, dem Menschen).
NOUNS = {
    "Tag": ("m", "Tage"), "Leben": ("n", "Leben"), "Frau": ("f", "Frauen"),
    "Freund": ("m", "Freunde"), "Kind": ("n", "Kinder"), "Jahr": ("n", "Jahre"),
    "Zeit": ("f", "Zeiten"), "Mensch": ("m", "Menschen", "w"), "Hund": ("m", "Hunde"),
    "Woche": ("f", "Wochen"), "Gott": ("m", "Götter"), "Mann": ("m", "Männer"),
    "Arbeit": ("f", "Arbeiten"), "Sprache": ("f", "Sprachen"), "Wort": ("n", "Wörter|Worte"),
    "Uhr": ("f", "Uhren"), "Katze": ("f", "Katzen"), "Leute": ("p", "Leute"),
    "Auto": ("n", "Autos"), "Buch": ("n", "Bücher"), "Spiel": ("n", "Spiele"),
    "Mutter": ("f", "Mütter"), "Nachmittag": ("m", "Nachmittage"), "Wahrheit": ("f", "Wahrheiten"),
    "Wörterbuch": ("n", "Wörterbücher"), "Familie": ("f", "Familien"), "Eltern": ("p", "Eltern"),
    "Geld": ("n", "Gelder"), "Schule": ("f", "Schulen"), "Fehler": ("m", "Fehler"),
    "Tod": ("m", "Tode"), "Satz": ("m", "Sätze"), "Glück": ("n", "-"), "Wasser": ("n", "Wasser"),
    "Brille": ("f", "Brillen"), "Krankenhaus": ("n", "Krankenhäuser"), "Problem": ("n", "Probleme"),
    "Brief": ("m", "Briefe"), "Monat": ("m", "Monate"), "Essen": ("n", "Essen"),
    "Abend": ("m", "Abende"), "Mädchen": ("n", "Mädchen"), "Vater": ("m", "Väter"),
    "Bruder": ("m", "Brüder"), "Geschichte": ("f", "Geschichten"), "Haus": ("n", "Häuser"),
    "Idee": ("f", "Ideen"), "Unterricht": ("m", "-"), "Bahnhof": ("m", "Bahnhöfe"),
    "Angst": ("f", "Ängste"), "Tür": ("f", "Türen"), "Schreibtisch": ("m", "Schreibtische"),
    "Sofa": ("n", "Sofas"), "Zug": ("m", "Züge"), "Anfang": ("m", "Anfänge"),
    "Straße": ("f", "Straßen"), "Tasche": ("f", "Taschen"), "Karte": ("f", "Karten"),
    "Meer": ("n", "Meere"), "Frühstück": ("n", "Frühstücke"), "Nase": ("f", "Nasen"),
    "Welt": ("f", "Welten"), "König": ("m", "Könige"), "Situation": ("f", "Situationen"),
    "Moment": ("m", "Momente"), "Herr": ("m", "Herren", "w"), "Anwalt": ("m", "Anwälte"),
    "Fußball": ("m", "Fußbälle"), "Hand": ("f", "Hände"), "Polizist": ("m", "Polizisten", "w"),
    "Schüler": ("m", "Schüler"), "Klasse": ("f", "Klassen"), "Tier": ("n", "Tiere"),
    "Fenster": ("n", "Fenster"), "Brot": ("n", "Brote"), "Stadt": ("f", "Städte"),
    "Nacht": ("f", "Nächte"), "Zitrone": ("f", "Zitronen"), "Löwe": ("m", "Löwen", "w"),
    "Auge": ("n", "Augen"), "Schwester": ("f", "Schwestern"), "Land": ("n", "Länder"),
    "Liebe": ("f", "-"), "Hauptstadt": ("f", "Hauptstädte"), "Dose": ("f", "Dosen"),
    "Zimmer": ("n", "Zimmer"), "Baum": ("m", "Bäume"), "Garten": ("m", "Gärten"),
    "Lehrer": ("m", "Lehrer"), "Stunde": ("f", "Stunden"), "Sohn": ("m", "Söhne"),
    "Tochter": ("f", "Töchter"), "Name": ("m", "Namen", "n"), "Junge": ("m", "Jungen", "w"),
    "Kopf": ("m", "Köpfe"), "Fuß": ("m", "Füße"), "Frage": ("f", "Fragen"),
    "Antwort": ("f", "Antworten"), "Arzt": ("m", "Ärzte"), "Bild": ("n", "Bilder"),
    "Film": ("m", "Filme"), "Stuhl": ("m", "Stühle"), "Tisch": ("m", "Tische"),
    "Wagen": ("m", "Wagen"), "Weg": ("m", "Wege"), "Minute": ("f", "Minuten"),
    "Musik": ("f", "-"), "Milch": ("f", "-"), "Kaffee": ("m", "Kaffees"), "Bett": ("n", "Betten"),
    "Herz": ("n", "Herzen", "h"), "Sache": ("f", "Sachen"), "Platz": ("m", "Plätze"),
    "Person": ("f", "Personen"),
    "Sonne": ("f", "Sonnen"), "Kino": ("n", "Kinos"), "Sport": ("m", "-"), "Licht": ("n", "Lichter"),
    "Laden": ("m", "Läden"), "Sorge": ("f", "Sorgen"), "Wetter": ("n", "-"),
}

# Strong, mixed and irregular verbs: preterite, subjunctive II stem,
# past participle, and the du and er forms of the present where the stem
# changes. A verb made of a prefix and one of these takes its forms.
STRONG = {
    "gehen": ("ging", "ginge", "gegangen"), "kommen": ("kam", "käme", "gekommen"),
    "sehen": ("sah", "sähe", "gesehen", "siehst", "sieht", "sieh|siehe"),
    "geben": ("gab", "gäbe", "gegeben", "gibst", "gibt", "gib"),
    "nehmen": ("nahm", "nähme", "genommen", "nimmst", "nimmt", "nimm"),
    "sprechen": ("sprach", "spräche", "gesprochen", "sprichst", "spricht", "sprich"),
    "lesen": ("las", "läse", "gelesen", "liest", "liest", "lies"),
    "essen": ("aß", "äße", "gegessen", "isst", "isst", "iss"),
    "vergessen": ("vergaß", "vergäße", "vergessen", "vergisst", "vergisst", "vergiss"),
    "trinken": ("trank", "tränke", "getrunken"), "finden": ("fand", "fände", "gefunden"),
    "schlafen": ("schlief", "schliefe", "geschlafen", "schläfst", "schläft"),
    "fahren": ("fuhr", "führe", "gefahren", "fährst", "fährt"),
    "tragen": ("trug", "trüge", "getragen", "trägst", "trägt"),
    "laufen": ("lief", "liefe", "gelaufen", "läufst", "läuft"),
    "lassen": ("ließ", "ließe", "gelassen", "lässt", "lässt"),
    "halten": ("hielt", "hielte", "gehalten", "hältst", "hält"),
    "fallen": ("fiel", "fiele", "gefallen", "fällst", "fällt"),
    "waschen": ("wusch", "wüsche", "gewaschen", "wäschst", "wäscht"),
    "helfen": ("half", "hülfe|hälfe", "geholfen", "hilfst", "hilft", "hilf"),
    "sterben": ("starb", "stürbe", "gestorben", "stirbst", "stirbt", "stirb"),
    "treffen": ("traf", "träfe", "getroffen", "triffst", "trifft", "triff"),
    "bleiben": ("blieb", "bliebe", "geblieben"), "schreiben": ("schrieb", "schriebe", "geschrieben"),
    "scheinen": ("schien", "schiene", "geschienen"), "leihen": ("lieh", "liehe", "geliehen"),
    "stehen": ("stand", "stünde|stände", "gestanden"), "liegen": ("lag", "läge", "gelegen"),
    "sitzen": ("saß", "säße", "gesessen"), "bitten": ("bat", "bäte", "gebeten"),
    "lügen": ("log", "löge", "gelogen"), "ziehen": ("zog", "zöge", "gezogen"),
    "heißen": ("hieß", "hieße", "geheißen"), "rufen": ("rief", "riefe", "gerufen"),
    "schließen": ("schloss", "schlösse", "geschlossen"), "verlieren": ("verlor", "verlöre", "verloren"),
    "gewinnen": ("gewann", "gewönne|gewänne", "gewonnen"),
    "beginnen": ("begann", "begönne|begänne", "begonnen"),
    "schwimmen": ("schwamm", "schwömme|schwämme", "geschwommen"),
    "singen": ("sang", "sänge", "gesungen"), "klingen": ("klang", "klänge", "geklungen"),
    "entscheiden": ("entschied", "entschiede", "entschieden"),
    "erscheinen": ("erschien", "erschiene", "erschienen"),
    "unterschreiben": ("unterschrieb", "unterschriebe", "unterschrieben"),
    "beschließen": ("beschloss", "beschlösse", "beschlossen"),
    "tun": ("tat", "täte", "getan"), "werfen": ("warf", "würfe", "geworfen", "wirfst", "wirft", "wirf"),
    "fangen": ("fing", "finge", "gefangen", "fängst", "fängt"),
    "bringen": ("brachte", "brächte", "gebracht"), "denken": ("dachte", "dächte", "gedacht"),
    "kennen": ("kannte", "kennte", "gekannt"), "nennen": ("nannte", "nennte", "genannt"),
    "rennen": ("rannte", "rennte", "gerannt"), "brennen": ("brannte", "brennte", "gebrannt"),
    "wissen": ("wusste", "wüsste", "gewusst", "weißt", "weiß"),
    "werden": ("wurde", "würde", "geworden", "wirst", "wird"),
    "haben": ("hatte", "hätte", "gehabt", "hast", "hat"),
    "sein": ("war", "wäre", "gewesen", "bist", "ist"),
    "können": ("konnte", "könnte", "gekonnt", "kannst", "kann"),
    "müssen": ("musste", "müsste", "gemusst", "musst", "muss"),
    "wollen": ("wollte", "wollte", "gewollt", "willst", "will"),
    "sollen": ("sollte", "sollte", "gesollt", "sollst", "soll"),
    "dürfen": ("durfte", "dürfte", "gedurft", "darfst", "darf"),
    "mögen": ("mochte", "möchte", "gemocht", "magst", "mag"),
}
MODALS = {"können", "müssen", "wollen", "sollen", "dürfen", "mögen", "wissen"}
# Prefixes that stay on the verb and take away the ge- of the participle.
INSEPARABLE = ("be", "emp", "ent", "er", "ge", "miss", "ver", "zer", "über", "unter", "hinter")
SEPARABLE = ("ab", "an", "auf", "aus", "bei", "ein", "fest", "fort", "her", "hin", "los", "mit",
             "nach", "vor", "weg", "wieder", "zu", "zurück", "zusammen")

# Adjectives whose comparison changes the stem, and the irregular ones.
COMPARISON = {
    "gut": ("besser", "best"), "groß": ("größer", "größt"), "hoch": ("höher", "höchst"),
    "nah": ("näher", "nächst"), "viel": ("mehr", "meist"), "alt": ("älter", "ältest"),
    "jung": ("jünger", "jüngst"), "lang": ("länger", "längst"), "kurz": ("kürzer", "kürzest"),
    "warm": ("wärmer", "wärmst"), "kalt": ("kälter", "kältest"), "stark": ("stärker", "stärkst"),
    "schwach": ("schwächer", "schwächst"), "arm": ("ärmer", "ärmst"), "hart": ("härter", "härtest"),
    "scharf": ("schärfer", "schärfst"), "klug": ("klüger", "klügst"), "dumm": ("dümmer", "dümmst"),
    "krank": ("kränker", "kränkst"), "schwarz": ("schwärzer", "schwärzest"),
    "rot": ("röter|roter", "rötest|rotest"), "gesund": ("gesünder|gesunder", "gesündest|gesundest"),
    "nass": ("nässer|nasser", "nässest|nassest"), "oft": ("öfter", "öftest"),
    "dunkel": ("dunkler", "dunkelst"), "teuer": ("teurer", "teuerst"),
}
FUNCTION_WORDS = set("""
ich du er sie es wir ihr mich dich sich uns euch mir dir ihm ihn ihnen der die das den dem des
ein eine einen einem einer eines kein keine keinen keinem keiner mein dein unser euer dies
diese dieser dieses diesen jede jeder jedes alle all manch welch und oder aber sondern denn
dass ob wenn weil als wie so da hier dort dann nicht nur noch schon auch sehr zu in an auf aus
mit von vor nach bei um für über unter durch gegen ohne bis im am zum zur vom beim ins was wer
wen wem wo warum wann etwa ja nein doch mal gern immer nie heute morgen gestern jetzt man
einmal zwei drei zehn dreißig tom maria mary john boston paris deutsch englisch französisch
spanisch italienisch portugiesisch selbe genug andere erst letzte nächste zusammen wieder
einander irgendwo draußen vielleicht dabei dazu davon damit darüber manchmal zuerst weg los
hin dritt statt viel gar langen hinter zwischen gegenüber obwohl solang weil einzig eigen beide wenig
""".split())


def s_ending(stem):
    return stem.endswith(("s", "ß", "x", "z", "sch"))


def needs_e(stem):
    """An e before -st and -t: arbeitest, rechnet, atmet."""
    if stem.endswith(("d", "t")):
        return True
    return (len(stem) >= 2 and stem[-1] in "mn" and stem[-2] not in "aeiouäöülrmnh"
            and stem[-2] != stem[-1])


def split_prefix(verb):
    """(separable prefix, inseparable prefix, base verb in the table)."""
    if verb in STRONG:
        return "", "", verb
    for prefix in sorted(SEPARABLE, key=len, reverse=True):
        if verb.startswith(prefix) and verb[len(prefix):] in STRONG | WEAK_BASES:
            return prefix, "", verb[len(prefix):]
    for prefix in sorted(INSEPARABLE, key=len, reverse=True):
        if verb.startswith(prefix) and verb[len(prefix):] in STRONG:
            return "", prefix, verb[len(prefix):]
    return "", "", verb


WEAK_BASES = set()
FLAGS = {}


def weak_parts(verb):
    stem = verb[:-2] if verb.endswith("en") else verb[:-1]
    e = "e" if needs_e(stem) else ""
    prefixed = verb.startswith(INSEPARABLE) and not verb.startswith(("ge", "be", "er")) \
        or verb.startswith(("be", "er", "ver", "ent", "zer", "emp", "ge")) and len(verb) > 6
    ge = "" if prefixed or verb.endswith("ieren") else "ge"
    return stem, stem + e + "te", ge + stem + e + "t"


def verb_cells(verb):
    separable, inseparable, base = split_prefix(verb)
    body = verb[len(separable):]
    cells = {}
    if verb.endswith(("eln", "ern")):
        stem = verb[:-1]
    elif verb in ("tun", "sein") or base in ("tun", "sein"):
        stem = body[:-1] if not body.endswith("sein") else body[:-2]
    else:
        stem = body[:-2]
    e = "e" if needs_e(stem) else ""
    if base in STRONG:
        row = STRONG[base]
        pre = inseparable
        preterite, subjunctive, participle = pre + row[0], [pre + s for s in row[1].split("|")], row[2]
        if inseparable:
            participle = pre + (participle[2:] if participle.startswith("ge") else participle)
        du = pre + row[3] if len(row) > 3 else stem + e + ("t" if s_ending(stem) else "st")
        er = pre + row[4] if len(row) > 4 else stem + e + "t"
        imperative = ([pre + f for f in row[5].split("|")] if len(row) > 5
                      else [stem + "e"] if e else [stem, stem + "e"])
        weak = preterite.endswith("e")
    else:
        _, preterite, participle = weak_parts(body)
        subjunctive = [preterite]
        du = stem + e + ("t" if s_ending(stem) else "st")
        er = stem + e + "t"
        imperative = [stem + "e"] if e else [stem, stem + "e"]
        weak = True
    if verb.endswith(("eln", "ern")):
        short = stem[:-2] + stem[-1] if verb.endswith("eln") else stem
        # ich samm(e)le: the e of -el may go, the one of -er stays in
        # writing (erinnere).
        first = short + "e|" + stem + "e" if verb.endswith("eln") else stem + "e"
        present = [first, stem + "st", stem + "t", verb, stem + "t", verb]
        imperative = [short + "e", stem + "e", stem]
    else:
        present = [stem + "e", du, er, body, stem + e + "t", body]
    konj1 = [stem + "e", stem + "est", stem + "e", stem + "en", stem + "et", stem + "en"]
    if verb.endswith(("eln", "ern")):
        konj1 = [present[0], stem + "st", present[0], verb, stem + "t", verb]
    if body.endswith("sein"):
        present = [pre_of(body) + f for f in ("bin", "bist", "ist", "sind", "seid", "sind")]
        konj1 = [pre_of(body) + f for f in ("sei", "seiest|seist", "sei", "seien", "seiet", "seien")]
        imperative = [pre_of(body) + "sei"]
    elif base == "haben":
        present = ["habe", "hast", "hat", "haben", "habt", "haben"]
    elif base == "tun":
        present = [inseparable + f for f in ("tue", "tust", "tut", "tun", "tut", "tun")]
        konj1 = [inseparable + f for f in ("tue", "tuest", "tue", "tuen", "tuet", "tuen")]
        imperative = [inseparable + "tu", inseparable + "tue"]
    elif base == "werden":
        present = ["werde", "wirst", "wird", "werden", "werdet", "werden"]
    elif base in MODALS:
        present = [er, du, er, body, stem + "t", body]
    if weak:
        pret = [preterite, preterite + "st", preterite, preterite + "n", preterite + "t",
                preterite + "n"]
        konj2 = [[s, s + "st", s, s + "n", s + "t", s + "n"] for s in subjunctive]
    else:
        d_t = preterite.endswith(("d", "t"))
        sib = s_ending(preterite)
        pret = [preterite, preterite + ("est" if sib else "est|" + preterite + "st" if d_t else "st"),
                preterite, preterite + "en", preterite + ("et" if d_t else "t"), preterite + "en"]
        konj2 = []
        for s in subjunctive:
            # Without an umlaut the e keeps the subjunctive apart from the
            # preterite (gingest); with one the short form is as good.
            # After a d or t the e of -et stays (ihr fändet, bätet).
            umlaut = any(c in s for c in "äöü")
            short_st = "|" + s[:-1] + "st" if umlaut else ""
            short_t = "|" + s[:-1] + "t" if umlaut and not s[:-1].endswith(("d", "t")) else ""
            konj2.append([s, s + "st" + short_st, s, s + "n", s + "t" + short_t, s + "n"])
    if body.endswith("sein"):
        konj2 = [[f.replace("wäre", pre_of(body) + "wäre") for f in
                  ("wäre", "wärest|wärst", "wäre", "wären", "wäret|wärt", "wären")]]
    persons = ["ich", "du", "er, sie, es", "wir", "ihr", "sie, Sie"]

    def sep(form):
        return form + " " + separable if separable else form

    def join(options):
        return "|".join(sep(o) for o in options.split("|"))

    infinitive = verb
    participle = separable + participle
    present_participle = verb[:-1] + "end" if verb.endswith(("tun", "sein")) else verb + "d"
    cells["Non-finite forms"] = [("Infinitive", infinitive), ("Past participle", participle),
                                 ("Present participle", present_participle)]
    for name, forms in (("Present", present), ("Present subjunctive", konj1),
                        ("Preterite", pret)):
        cells[name] = [(p, join(f)) for p, f in zip(persons, forms)]
    cells["Past subjunctive"] = [
        (p, "|".join(join(k[i]) for k in konj2)) for i, p in enumerate(persons)]
    if base not in MODALS:
        # The imperative of wir and Sie is the subjunctive's (seien wir).
        wir = join(konj1[3] if body.endswith("sein") else present[3])
        cells["Imperative"] = [("du", "|".join(join(f) for f in imperative)),
                               ("wir", wir), ("ihr", join(present[4])),
                               ("sie, Sie", wir)]
    endings = ["e", "er", "en", "em", "es"]
    if base not in MODALS:
        cells["Past participle as adjective"] = [("-" + x, participle + x) for x in endings]
        cells["Present participle as adjective"] = [("-" + x, present_participle + x)
                                                    for x in endings]
    return cells


def pre_of(body):
    return body[:-4]


def noun_cells(noun):
    entry = NOUNS[noun]
    gender, plural = entry[0], entry[1]
    kind = entry[2] if len(entry) > 2 else ""
    plurals = [] if plural == "-" else plural.split("|")
    if gender == "p":
        plurals, singular = [noun], None
    elif gender == "f":
        singular = [noun] * 4
    elif kind == "w":
        weak = noun + ("n" if noun.endswith("e") else "en")
        singular = [noun, weak, weak, weak]
    elif kind == "n":  # Name: des Namens
        singular = [noun, noun + "n", noun + "n", noun + "ns"]
    elif kind == "h":  # Herz: dem Herzen, des Herzens
        singular = [noun, noun, noun + "en|" + noun, noun + "ens"]
    else:
        # -es after a sibilant; -s after an unstressed last syllable (Vater,
        # Leben, Auto); either after a stressed one, also at the end of a
        # compound (des Tag(e)s, des Wörterbuch(e)s).
        if s_ending(noun):
            genitive = noun + "es"
        elif re.search(r"((?<![aeiouäöü])e[lnrm]|chen|lein|[aeiouy])$", noun):
            genitive = noun + "s"
        else:
            genitive = noun + "es|" + noun + "s"
        singular = [noun, noun, noun, genitive]
    cases = ["Nom", "Acc", "Dat", "Gen"]
    cells = {}
    groups = {"m": ("Masculine singular", "Masculine plural"),
              "f": ("Feminine singular", "Feminine plural"),
              "n": ("Neuter singular", "Neuter plural"),
              "p": (None, "Masculine plural")}[gender]
    if singular and groups[0]:
        cells[groups[0]] = list(zip(cases, singular))
    if plurals:
        dative = "|".join(p if p.endswith(("n", "s")) else p + "n" for p in plurals)
        cells[groups[1]] = list(zip(cases, ["|".join(plurals)] * 2 + [dative, "|".join(plurals)]))
    return cells


STRONG_ENDINGS = {"Masc": ["er", "en", "em", "en"], "Fem": ["e", "e", "er", "er"],
                  "Neut": ["es", "es", "em", "en"], "Pl.": ["e", "e", "en", "er"]}
WEAK_ENDINGS = {"Masc": ["e", "en", "en", "en"], "Fem": ["e", "e", "en", "en"],
                "Neut": ["e", "e", "en", "en"], "Pl.": ["en", "en", "en", "en"]}


def adjective_cells(adjective):
    if adjective in COMPARISON:
        comparatives, superlatives = (f.split("|") for f in COMPARISON[adjective])
    else:
        comparatives = [adjective + ("r" if adjective.endswith("e") else "er")]
        long_e = adjective.endswith(("d", "t", "s", "ß", "x", "z", "sch")) and not adjective.endswith(
            ("isch",))
        superlatives = [adjective + ("est" if long_e else "st")]
        if adjective[-1] in "aeiouh":
            # After a vowel the e is free (neu(e)ste, frei(e)ste).
            superlatives = [adjective + "st", adjective + "est"]
    # A stem in -el or -er (after a diphthong) loses its e when declined:
    # dunkle, teure; hoch becomes hoh.
    stem = adjective
    if adjective.endswith("e"):
        stem = adjective[:-1]
    elif adjective.endswith("el"):
        stem = adjective[:-2] + "l"
    elif adjective.endswith(("auer", "euer")):
        stem = adjective[:-2] + "r"
    elif adjective == "hoch":
        stem = "hoh"
    cells = {}
    degrees = [("", [stem], adjective)]
    # Hunspell's flag C marks the adjectives that compare; without it the
    # comparison is left unchecked.
    if adjective in COMPARISON or "C" in FLAGS.get(adjective, set()):
        degrees += [("Comp. ", comparatives, "|".join(comparatives)),
                    ("Super. ", superlatives, "|".join("am " + s + "en" for s in superlatives))]
    for prefix, stems, undeclined in degrees:
        for table, suffix in ((WEAK_ENDINGS, ""), (STRONG_ENDINGS, " (strong)")):
            for gender, endings in table.items():
                rows = [(case, "|".join(s + x for s in stems))
                        for case, x in zip(["Nom", "Acc", "Dat", "Gen"], endings)]
                rows.append(("Radical", undeclined))
                cells[prefix + gender + suffix] = rows
    return cells


def hunspell_unknown(words):
    run = subprocess.run(["hunspell", "-d", HUNSPELL, "-l"], input="\n".join(words) + "\n",
                         capture_output=True, text=True, check=True)
    return set(run.stdout.split())


def write_cells(lemma_file, output):
    FLAGS.update(hunspell_flags(HUNSPELL))
    rows = []
    forms = set()
    with open(lemma_file, encoding="utf-8") as lines:
        for line in lines:
            if not line.strip() or line.startswith("#"):
                continue
            lemma, word_class = line.rstrip("\n").split("\t")[:2]
            method = {"Noun": noun_cells, "Verb": verb_cells, "Adjective": adjective_cells}
            for form, cells in method[word_class](lemma).items():
                for name, expected in cells:
                    rows.append("\t".join([lemma, word_class, form, name, expected]))
                    for option in expected.split("|"):
                        forms.update(option.split())
    with open(output, "w", encoding="utf-8") as out:
        out.write("\n".join(rows) + "\n")
    unknown = sorted(hunspell_unknown(sorted(forms)))
    if unknown:
        sys.stderr.write("hunspell does not know: " + " ".join(unknown) + "\n")


def write_lemmas(folder, output, count):
    words = [w for s in sentences(folder, "deu") for w in WORD.findall(s)]
    # A stem keeps the word's case: hunspell takes "Essen" to "essen" too.
    stems = collections.defaultdict(set)
    for word, found in hunspell_stems(sorted(set(words)), HUNSPELL).items():
        stems[word].update(s for s in found if s[:1].isupper() == word[:1].isupper())
    irregular = collections.defaultdict(set)
    for verb in STRONG:
        for cells in verb_cells(verb).values():
            for _, expected in cells:
                for form in expected.split("|"):
                    irregular[form].add(verb)
    for noun in NOUNS:
        for cells in noun_cells(noun).values():
            for _, expected in cells:
                for form in expected.split("|"):
                    irregular[form].add(noun)
    for adjective in COMPARISON:
        for form in "|".join(COMPARISON[adjective]).split("|"):
            irregular[form].add(adjective)
            irregular[form + "e"].add(adjective)
    flags = hunspell_flags(HUNSPELL)
    frequency = collections.Counter()
    for word in words:
        lemmas = irregular.get(word) or irregular.get(word.lower()) or stems.get(word) or {word}
        for lemma in lemmas:
            frequency[lemma] += 1.0 / len(lemmas)
    chosen, left_out = [], []
    for lemma, _ in frequency.most_common():
        if lemma.lower() in FUNCTION_WORDS:
            continue
        if lemma[:1].isupper():
            if lemma in NOUNS:
                chosen.append(f"{lemma}\tNoun")
            else:
                left_out.append(lemma)
        elif lemma in STRONG or (lemma.endswith("n") and flags.get(lemma, set()) & set("DIVXWZ")):
            chosen.append(f"{lemma}\tVerb")
        elif lemma.startswith("ge") and lemma.endswith("t") and lemma[2:-1] + "en" in flags:
            # A weak participle (gesagt) counts for its verb.
            frequency[lemma[2:-1] + "en"] += frequency[lemma]
        elif "A" in flags.get(lemma, set()) or lemma in COMPARISON:
            chosen.append(f"{lemma}\tAdjective")
        if len(chosen) == count:
            break
    with open(output, "w", encoding="utf-8") as out:
        out.write("# The most frequent German lemmas of the parallel set's German side,\n"
                  "# with their word class: lemma, class.\n")
        out.write("\n".join(chosen) + "\n")
    sys.stderr.write("nouns without a table row: " + " ".join(left_out[:80]) + "\n")


if __name__ == "__main__":
    sys.exit(oracle_main(sys.argv, __doc__, "german.txt", write_cells, write_lemmas))
