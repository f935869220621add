#!/usr/bin/env python3
"""The Spanish stem-change classes that stem_changes.py takes from what the
speller accepts: one case per class of the table, and the verbs it must
leave alone.

    stem_changes_test.py <folder of stem_changes.py>
"""
import sys
import unittest

sys.path.insert(0, sys.argv.pop(1) if len(sys.argv) > 1 else ".")
import stem_changes  # noqa: E402


def known(verb, accepted, others=None):
    """What a speller that knows just the accepted forms, as the verb's,
    and the others' forms, each as its word's, answers: each known form
    with its stems."""
    stems = {form: {verb} for form in accepted}
    for form, stem in (others or {}).items():
        stems.setdefault(form, set()).add(stem)
    return stems


class StemChangeTest(unittest.TestCase):
    def test_each_class_of_the_table(self):
        cases = [
            ("acertar", ["acierto", "acierta", "aciertan"], 7),
            ("remendar", ["remiendo", "remienda", "remiendan"], 7),  # the second e
            ("acordar", ["acuerdo", "acuerda", "acuerdan"], 10),
            ("ascender", ["asciendo", "asciende", "ascienden"], 8),
            ("demoler", ["demuelo", "demuele", "demuelen"], 11),
            ("herir", ["hiero", "hiere", "hieren"], 9),
            ("dormir", ["duermo", "duerme", "duermen"], 12),
            ("gemir", ["gimo", "gime", "gimen"], 13),
            ("seguir", ["sigo", "sigue", "siguen"], 22),
            ("tropezar", ["tropiezo", "tropieza", "tropiezan"], 20),
            ("forzar", ["fuerzo", "fuerza", "fuerzan"], 46),
            ("fregar", ["friego", "friega", "friegan"], 44),
            ("colgar", ["cuelgo", "cuelga", "cuelgan"], 45),
        ]
        for verb, accepted, expected in cases:
            with self.subTest(verb=verb):
                self.assertEqual(stem_changes.choose(verb, known(verb, accepted)), expected)

    def test_verbs_left_alone(self):
        cases = [
            # Regular: the speller accepts the forms without a change.
            ("hablar", ["hablo", "habla", "hablan"]),
            # Unknown to the speller.
            ("cosar", []),
            # The first person does not follow the change (tengo).
            ("sostener", ["sostiene", "sostienen"]),
            # Two changes fit: nothing to choose between.
            ("medir", ["mido", "mide", "miden", "miedo", "miede", "mieden"]),
            # Endings with a spelling change of their own.
            ("cocer", ["cuezo", "cuece", "cuecen"]),
            ("adquirir", ["adquiero", "adquiere", "adquieren"]),
        ]
        for verb, accepted in cases:
            with self.subTest(verb=verb):
                self.assertIsNone(stem_changes.choose(verb, known(verb, accepted)))

    def test_regular_forms_of_another_word_say_nothing_against_the_change(self):
        # The speller knows "herve" as a form of herver, "hierve" of hervir.
        others = {"hervo": "herver", "herve": "herver", "herven": "herver"}
        self.assertEqual(
            stem_changes.choose("hervir", known("hervir", ["hiervo", "hierve", "hierven"], others)), 9)
        # Where it knows the regular forms as the verb's too, nothing is listed.
        both = known("hervir", ["hiervo", "hierve", "hierven", "hervo", "herve", "herven"])
        self.assertIsNone(stem_changes.choose("hervir", both))
        # A prefixed verb's regular forms stemmed without the prefix are its own.
        prefixed = known("desaprobar", ["desapruebo", "desaprueba", "desaprueban"],
                         {"desaprobo": "aprobar", "desaproba": "aprobar", "desaproban": "aprobar"})
        self.assertIsNone(stem_changes.choose("desaprobar", prefixed))

    def test_the_vowel_the_stem_pattern_finds(self):
        self.assertEqual(stem_changes.place("entender", "e"), 3)
        self.assertEqual(stem_changes.place("perder", "e"), 1)
        self.assertEqual(stem_changes.place("volar", "o"), 1)
        self.assertEqual(stem_changes.place("habar", "e"), -1)


if __name__ == "__main__":
    unittest.main()
