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


def rejected(verb, accepted):
    """Every form the script asks about for the verb but the accepted ones:
    a speller that knows just those."""
    asked = {f for _, forms, regular in stem_changes.candidates(verb) for f in forms + regular}
    return asked - set(accepted)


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
                self.assertEqual(stem_changes.choose(verb, rejected(verb, accepted)), expected)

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
                self.assertIsNone(stem_changes.choose(verb, rejected(verb, accepted)))

    def test_the_vowel_the_stem_pattern_finds(self):
        self.assertEqual(stem_changes.place("entender", "e"), 3)
        self.assertEqual(stem_changes.place("perder", "e"), 1)
        self.assertEqual(stem_changes.place("volar", "o"), 1)
        self.assertEqual(stem_changes.place("habar", "e"), -1)


if __name__ == "__main__":
    unittest.main()
