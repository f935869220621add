#!/usr/bin/env python3
"""The expected cells of the frequent Spanish lemmas: the irregular verbs'
cells from a table written from grammar, every cell of the other verbs
among the forms hunspell's Debian Spanish dictionary (es_ES) gives them,
nouns and adjectives from the same dictionary and the regular endings it
accepts.

    spanish.py <output cells.tsv>"""
import romance

PERSONS = [["yo"], ["tú"], ["él, ella, usted"], ["nosotros"], ["vosotros"],
           ["ellos, ellas, ustedes"]]
FUTURE = "é ás á emos éis án"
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
    "ser": verb("soy eres es somos sois son", "fui fuiste fue fuimos fuisteis fueron", "ser",
                "sea seas sea seamos seáis sean", "sido", "siendo",
                "era eras era éramos erais eran"),
    "estar": verb("estoy estás está estamos estáis están",
                  "estuve estuviste estuvo estuvimos estuvisteis estuvieron", "estar",
                  "esté estés esté estemos estéis estén", "estado", "estando"),
    "haber": verb("he has ha|hay hemos habéis han", "hube hubiste hubo hubimos hubisteis hubieron",
                  "habr", "haya hayas haya hayamos hayáis hayan", "habido", "habiendo"),
    "tener": verb("tengo tienes tiene tenemos tenéis tienen",
                  "tuve tuviste tuvo tuvimos tuvisteis tuvieron", "tendr",
                  "tenga tengas tenga tengamos tengáis tengan", "tenido", "teniendo"),
    "poder": verb("puedo puedes puede podemos podéis pueden",
                  "pude pudiste pudo pudimos pudisteis pudieron", "podr",
                  "pueda puedas pueda podamos podáis puedan", "podido", "pudiendo"),
    "hacer": verb("hago haces hace hacemos hacéis hacen",
                  "hice hiciste hizo hicimos hicisteis hicieron", "har",
                  "haga hagas haga hagamos hagáis hagan", "hecho", "haciendo"),
    "ir": verb("voy vas va vamos vais van", "fui fuiste fue fuimos fuisteis fueron", "ir",
               "vaya vayas vaya vayamos vayáis vayan", "ido", "yendo",
               "iba ibas iba íbamos ibais iban"),
    "decir": verb("digo dices dice decimos decís dicen", "dije dijiste dijo dijimos dijisteis dijeron",
                  "dir", "diga digas diga digamos digáis digan", "dicho", "diciendo"),
    "ver": verb("veo ves ve vemos veis ven", "vi viste vio vimos visteis vieron", "ver",
                "vea veas vea veamos veáis vean", "visto", "viendo",
                "veía veías veía veíamos veíais veían"),
    "dar": verb("doy das da damos dais dan", "di diste dio dimos disteis dieron", "dar",
                "dé des dé demos deis den", "dado", "dando"),
    "saber": verb("sé sabes sabe sabemos sabéis saben",
                  "supe supiste supo supimos supisteis supieron", "sabr",
                  "sepa sepas sepa sepamos sepáis sepan", "sabido", "sabiendo"),
    "querer": verb("quiero quieres quiere queremos queréis quieren",
                   "quise quisiste quiso quisimos quisisteis quisieron", "querr",
                   "quiera quieras quiera queramos queráis quieran", "querido", "queriendo"),
    "venir": verb("vengo vienes viene venimos venís vienen",
                  "vine viniste vino vinimos vinisteis vinieron", "vendr",
                  "venga vengas venga vengamos vengáis vengan", "venido", "viniendo"),
    "poner": verb("pongo pones pone ponemos ponéis ponen",
                  "puse pusiste puso pusimos pusisteis pusieron", "pondr",
                  "ponga pongas ponga pongamos pongáis pongan", "puesto", "poniendo"),
    "caer": verb("caigo caes cae caemos caéis caen", "caí caíste cayó caímos caísteis cayeron",
                 "caer", "caiga caigas caiga caigamos caigáis caigan", "caído", "cayendo"),
    "salir": verb("salgo sales sale salimos salís salen", "salí saliste salió salimos salisteis salieron",
                  "saldr", "salga salgas salga salgamos salgáis salgan", "salido", "saliendo"),
    "descubrir": verb("descubro descubres descubre descubrimos descubrís descubren",
                      "descubrí descubriste descubrió descubrimos descubristeis descubrieron",
                      "descubrir", "descubra descubras descubra descubramos descubráis descubran",
                      "descubierto", "descubriendo"),
    "perder": verb("pierdo pierdes pierde perdemos perdéis pierden",
                   "perdí perdiste perdió perdimos perdisteis perdieron", "perder",
                   "pierda pierdas pierda perdamos perdáis pierdan", "perdido", "perdiendo"),
}


# Irregular past participles of otherwise regular verbs.
PARTICIPLES = {"morir": "muerto", "escribir": "escrito", "volver": "vuelto", "abrir": "abierto",
               "romper": "roto", "cubrir": "cubierto", "resolver": "resuelto",
               "devolver": "devuelto", "envolver": "envuelto", "imprimir": "impreso"}


def participle_forms(participle):
    if not participle:
        return []
    stem = participle[:-1]
    return [stem + e for e in ("o", "a", "os", "as")]


def candidates(lemma):
    forms = {lemma + "s", lemma + "es"}
    if lemma.endswith("o"):
        forms |= {lemma[:-1] + e for e in ("a", "as", "os")}
    if lemma.endswith("z"):
        forms.add(lemma[:-1] + "ces")
    return forms


def plural(lemma, form):
    return form != lemma and form.endswith("s")


def feminine(lemma, form):
    stem = lemma[:-1] if lemma.endswith("o") else lemma
    return form in (stem + "a", stem + "as") and not lemma.endswith("a")


# The dictionary's flags of gender and of number; its others make new words.
GENDER_AND_NUMBER = "GS"
# Adjectives of one form for both genders whose dictionary entries also
# carry the gender flag (for nouns such as "mejora", made from the verb).
ONE_FORM_FOR_BOTH_GENDERS = {"mejor", "peor", "mayor", "menor"}
# Shortened forms the lemma list counts as lemmas of their own.
SHORTENED = {"gran": "grande", "buen": "bueno", "mal": "malo", "primer": "primero",
             "tercer": "tercero", "algún": "alguno", "ningún": "ninguno"}


def nominal_lemma(lemma, dictionary):
    """The lemma of a noun or adjective the frequency list gives as one of
    its forms: the full form of a shortened one, the masculine of a feminine
    one ("buena" of "bueno")."""
    if lemma in SHORTENED:
        return SHORTENED[lemma]
    masculine = lemma[:-1] + "o"
    if lemma.endswith("a") and lemma in dictionary.forms_of(masculine, only="G"):
        return masculine
    return lemma


def write(path):
    table = romance.Table()
    dictionary = romance.hunspell_dictionary("es_ES")
    lemmas = romance.lemma_list("spanish", candidates, "es_ES")
    listed = {lemma for lemma, _ in lemmas}
    for lemma, classes in lemmas:
        if "Verb" in classes:
            if lemma in IRREGULAR:
                romance.hand_verb_cells(table, lemma, IRREGULAR[lemma], PERSONS)
            else:
                romance.affix_verb_cells(table, lemma, dictionary, "no", 40,
                                         participle_forms(PARTICIPLES.get(lemma, "")))
        nominal = nominal_lemma(lemma, dictionary)
        if nominal != lemma and nominal in listed:
            continue
        flags = "S" if nominal in ONE_FORM_FOR_BOTH_GENDERS else GENDER_AND_NUMBER
        romance.nominal_cells(table, "spanish", nominal, classes, dictionary, "es_ES", candidates,
                              plural, feminine, inflecting=flags, noun_gender=False)
    # The verbs the paradigm faults were seen in, frequent or not.
    for lemma in sorted(set(IRREGULAR) - {l for l, _ in romance.lemma_list("spanish")}):
        romance.hand_verb_cells(table, lemma, IRREGULAR[lemma], PERSONS)
    table.write(path)


if __name__ == "__main__":
    romance.main_guard(write)
