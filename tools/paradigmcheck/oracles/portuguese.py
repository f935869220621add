#!/usr/bin/env python3
"""The expected cells of the frequent Portuguese lemmas: the irregular
verbs' cells from a table written from grammar, every cell of the other
verbs among the forms hunspell's Debian Portuguese dictionary (pt_PT)
gives them (their entries' affixes and the entries that name them as
their lemma), nouns and adjectives from the same dictionary (its CAT= fields
tell them apart) and the regular endings it accepts.

    portuguese.py <output cells.tsv>"""
import romance

PERSONS = [["eu"], ["tu"], ["ele, ela, você"], ["nós"], ["vós"], ["eles, elas, vocês"]]
FUTURE = "ei ás á emos eis ão"
NON_FINITE = "Non-finite forms"


def verb(present, preterite, future_stem, subjunctive, participle, gerund, imperfect=None):
    rows = {"Present": present, "Preterite": preterite,
            "Future": romance.future_rows(future_stem, FUTURE),
            "Present subjunctive": subjunctive,
            NON_FINITE: {"Past participle, masculine singular": participle, "Gerund": gerund}}
    if imperfect:
        rows["Imperfect"] = imperfect
    return rows


IRREGULAR = {
    "ser": verb("sou és é somos sois são", "fui foste foi fomos fostes foram", "ser",
                "seja sejas seja sejamos sejais sejam", "sido", "sendo",
                "era eras era éramos éreis eram"),
    "estar": verb("estou estás está estamos estais estão",
                  "estive estiveste esteve estivemos estivestes estiveram", "estar",
                  "esteja estejas esteja estejamos estejais estejam", "estado", "estando"),
    "ter": verb("tenho tens tem temos tendes têm", "tive tiveste teve tivemos tivestes tiveram",
                "ter", "tenha tenhas tenha tenhamos tenhais tenham", "tido", "tendo",
                "tinha tinhas tinha tínhamos tínheis tinham"),
    "fazer": verb("faço fazes faz fazemos fazeis fazem", "fiz fizeste fez fizemos fizestes fizeram",
                  "far", "faça faças faça façamos façais façam", "feito", "fazendo"),
    "ir": verb("vou vais vai vamos ides vão", "fui foste foi fomos fostes foram", "ir",
               "vá vás vá vamos vades vão", "ido", "indo"),
    "dizer": verb("digo dizes diz dizemos dizeis dizem",
                  "disse disseste disse dissemos dissestes disseram", "dir",
                  "diga digas diga digamos digais digam", "dito", "dizendo"),
    "saber": verb("sei sabes sabe sabemos sabeis sabem",
                  "soube soubeste soube soubemos soubestes souberam", "saber",
                  "saiba saibas saiba saibamos saibais saibam", "sabido", "sabendo"),
    "poder": verb("posso podes pode podemos podeis podem",
                  "pude pudeste pôde pudemos pudestes puderam", "poder",
                  "possa possas possa possamos possais possam", "podido", "podendo"),
    "querer": verb("quero queres quer queremos quereis querem",
                   "quis quiseste quis quisemos quisestes quiseram", "querer",
                   "queira queiras queira queiramos queirais queiram", "querido", "querendo"),
    "dar": verb("dou dás dá damos dais dão", "dei deste deu demos destes deram", "dar",
                "dê dês dê demos deis deem|dêem", "dado", "dando"),
    "vir": verb("venho vens vem vimos vindes vêm", "vim vieste veio viemos viestes vieram", "vir",
                "venha venhas venha venhamos venhais venham", "vindo", "vindo",
                "vinha vinhas vinha vínhamos vínheis vinham"),
    "ver": verb("vejo vês vê vemos vedes veem|vêem", "vi viste viu vimos vistes viram", "ver",
                "veja vejas veja vejamos vejais vejam", "visto", "vendo",
                "via vias via víamos víeis viam"),
    "perder": verb("perco perdes perde perdemos perdeis perdem",
                   "perdi perdeste perdeu perdemos perdestes perderam", "perder",
                   "perca percas perca percamos percais percam", "perdido", "perdendo"),
    "pôr": verb("ponho pões põe pomos pondes põem", "pus puseste pôs pusemos pusestes puseram",
                "por", "ponha ponhas ponha ponhamos ponhais ponham", "posto", "pondo"),
}
# Irregular past participles of otherwise regular verbs.
PARTICIPLES = {"escrever": "escrito", "abrir": "aberto", "cobrir": "coberto",
               "descobrir": "descoberto"}


def candidates(lemma):
    forms = {lemma + "s", lemma + "es"}
    if lemma.endswith("o"):
        forms |= {lemma[:-1] + e for e in ("a", "as", "os")}
    for end, news in (("ão", ("ões", "ãos", "ães", "ã", "ãs")), ("m", ("ns",)), ("al", ("ais",)),
                      ("el", ("éis",)), ("ol", ("óis",)), ("il", ("is",))):
        if lemma.endswith(end):
            forms |= {lemma[:len(lemma) - len(end)] + n for n in news}
    return forms


def plural(lemma, form):
    return form != lemma and form.endswith("s")


def feminine(lemma, form):
    stem = lemma[:-1] if lemma.endswith("o") else lemma
    return form in (stem + "a", stem + "as") and not lemma.endswith("a")


def accept(word_class, fields):
    if "CAT=" not in fields:
        return True
    cats = [c for f in fields.split() if f.startswith("[CAT=") or "CAT=" in f
            for c in f.split("CAT=")[1].split(",")[0].rstrip("]").split("_")]
    return ("nc" if word_class == "Noun" else "a") in cats or "adj" in cats and word_class != "Noun"


def participle_forms(participle):
    if not participle:
        return []
    stem = participle[:-1]
    return [stem + e for e in ("o", "a", "os", "as")]


def write(path):
    table = romance.Table()
    dictionary = romance.hunspell_dictionary("pt_PT")
    lemmas = romance.lemma_list("portuguese", candidates, "pt_PT")
    for lemma, classes in lemmas:
        if "Verb" in classes:
            if lemma in IRREGULAR:
                romance.hand_verb_cells(table, lemma, IRREGULAR[lemma], PERSONS)
            else:
                extra = set(participle_forms(PARTICIPLES.get(lemma, "")))
                extra |= romance.linked_forms(dictionary, lemma)
                romance.affix_verb_cells(table, lemma, dictionary, "não", 40, extra)
        romance.nominal_cells(table, "portuguese", lemma, classes, dictionary, "pt_PT",
                              candidates, plural, feminine, accept)
    for lemma in sorted(set(IRREGULAR) - {l for l, _ in lemmas}):
        romance.hand_verb_cells(table, lemma, IRREGULAR[lemma], PERSONS)
    table.write(path)


if __name__ == "__main__":
    romance.main_guard(write)
