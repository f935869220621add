"""The two installation checks judge translate's runs and the floors file as
they promise, shown with a stand-in translate program whose behaviour each
case chooses: which exit codes count as a completed run, a missing output
line, a direction that passes its input through, a direction below its
floor, and a floors file that does not name every direction once."""

import contextlib
import io
import os
import stat
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import corpus_chrf  # noqa: E402
import installation_directions  # noqa: E402
import quality_floor  # noqa: E402
import translation_sample  # noqa: E402

# The stand-in: echoes its input, or prefixes every line with "T:", then
# drops lines or kills itself or exits as the environment says.
STAND_IN = r'''
import os, signal, sys
lines = sys.stdin.read().split("\n")[:-1]
if os.environ.get("STAND_IN_PREFIX") == "1":
    lines = ["T:" + line for line in lines]
lines = lines[:len(lines) - int(os.environ.get("STAND_IN_DROP", "0"))]
sys.stdout.write("".join(line + "\n" for line in lines))
sys.stdout.flush()
if os.environ.get("STAND_IN_SIGNAL") == "1":
    os.kill(os.getpid(), signal.SIGKILL)
sys.exit(int(os.environ.get("STAND_IN_EXIT", "0")))
'''


class QualityChecksTest(unittest.TestCase):
    def setUp(self):
        self.directory = tempfile.TemporaryDirectory()
        root = self.directory.name
        script = os.path.join(root, "stand_in.py")
        with open(script, "w", encoding="utf-8") as stream:
            stream.write(STAND_IN)
        self.program = os.path.join(root, "translate")
        with open(self.program, "w", encoding="utf-8") as stream:
            stream.write(f'#!/bin/sh\nexec "{sys.executable}" "{script}" "$@"\n')
        os.chmod(self.program, os.stat(self.program).st_mode | stat.S_IXUSR)
        self.sample = os.path.join(root, "sample")
        os.mkdir(self.sample)
        languages = translation_sample.LANGUAGES
        for first, a in enumerate(languages):
            for b in languages[first + 1:]:
                with open(os.path.join(self.sample, f"{a}-{b}.tsv"), "w",
                          encoding="utf-8") as stream:
                    for number in range(6):
                        stream.write(f"{a}\t{b}\t{a} words {number}\t{b} words {number}\n")
        self.saved_environment = dict(os.environ)

    def tearDown(self):
        os.environ.clear()
        os.environ.update(self.saved_environment)
        self.directory.cleanup()

    def run_translate(self, **environment):
        for key in [key for key in os.environ if key.startswith("STAND_IN_")]:
            del os.environ[key]
        os.environ.update({f"STAND_IN_{key.upper()}": value for key, value in environment.items()})
        return translation_sample.translate(self.program, self.directory.name, "eng-deu",
                                            ["one", "two", "three"])

    def write_floors(self, floors):
        path = os.path.join(self.directory.name, "floors.txt")
        with open(path, "w", encoding="utf-8") as stream:
            stream.write("# floors\n" + "".join(f"{d} {f}\n" for d, f in floors))
        return path

    def run_floor_check(self, floors, *extra):
        printed = io.StringIO()
        with contextlib.redirect_stdout(printed), contextlib.redirect_stderr(printed):
            status = quality_floor.main([
                "--translate", self.program, "--installation", self.directory.name,
                "--sample", self.sample, "--floors", self.write_floors(floors), *extra])
        return status, printed.getvalue()

    def test_exit_zero_or_one_with_every_line_is_a_completed_run(self):
        for code in ("0", "1"):
            run = self.run_translate(exit=code)
            self.assertIsNone(run.failure, code)
            self.assertEqual(run.output, ["one", "two", "three"])

    def test_other_exits_and_missing_lines_are_failures(self):
        cases = [({"exit": "2"}, "exited with 2"), ({"exit": "3"}, "exited with 3"),
                 ({"drop": "1"}, "wrote 2 lines for 3"),
                 ({"drop": "1", "exit": "1"}, "wrote 2 lines for 3"),
                 ({"signal": "1"}, "killed by signal 9")]
        for environment, failure in cases:
            self.assertIn(failure, self.run_translate(**environment).failure, environment)

    def test_direction_read_from_either_side_of_its_pair(self):
        self.assertEqual(translation_sample.load_direction(self.sample, "deu-eng")[0][0],
                         "deu words 0")
        self.assertEqual(translation_sample.load_direction(self.sample, "eng-deu")[1][0],
                         "deu words 0")

    def test_passed_through_input_fails_the_directions_check(self):
        arguments = installation_directions.parse_arguments([
            "--translate", self.program, "--installation", self.directory.name,
            "--sample", self.sample, "--sentences", "3"])
        self.assertIn("came out unchanged",
                      installation_directions.check_direction(arguments, "fra-ita")[2])
        os.environ["STAND_IN_PREFIX"] = "1"
        lines, output, failure = installation_directions.check_direction(arguments, "fra-ita")
        self.assertIsNone(failure)
        self.assertEqual(output, ["T:" + line for line in lines])

    def test_direction_below_its_floor_fails_and_is_named(self):
        directions = translation_sample.all_directions()
        sources, references = translation_sample.load_direction(self.sample, "spa-por")
        figure = corpus_chrf.corpus_chrf(sources, references)
        floors = [(d, 0) for d in directions if d != "spa-por"]
        status, printed = self.run_floor_check(floors + [("spa-por", f"{figure - 0.01:.2f}")])
        self.assertEqual(status, 0, printed)
        status, printed = self.run_floor_check(floors + [("spa-por", f"{figure + 0.01:.2f}")])
        self.assertEqual(status, 1)
        self.assertIn("1 of 30 directions failed: spa-por", printed)

    def test_failed_run_fails_the_floor_check(self):
        os.environ["STAND_IN_EXIT"] = "3"
        status, printed = self.run_floor_check(
            [(d, 0) for d in translation_sample.all_directions()])
        self.assertEqual(status, 1)
        self.assertIn("30 of 30 directions failed", printed)

    def test_floors_file_names_every_direction_once(self):
        directions = translation_sample.all_directions()
        complete = [(d, 10) for d in directions]
        self.assertEqual(quality_floor.read_floors(self.write_floors(complete))[0]["ita-fra"], 10)
        cases = [(complete[1:], "no floor for eng-deu"),
                 (complete + [("eng-deu", 5)], "a second floor for eng-deu"),
                 (complete + [("eng-eng", 5)], "expected"),
                 ([(d, "high") for d in directions], "is not a number")]
        for floors, message in cases:
            with self.assertRaises(ValueError) as raised:
                quality_floor.read_floors(self.write_floors(floors))
            self.assertIn(message, str(raised.exception))

    def test_proposal_raises_floors_and_never_lowers_one(self):
        directions = translation_sample.all_directions()
        floors = {d: 20.0 for d in directions}
        floors["eng-fra"] = 50.25
        figures = {d: 40.06 for d in directions}
        proposal = quality_floor.propose(floors, ["# floors"], figures, 3)
        lines = proposal.splitlines()
        self.assertEqual(lines[0], "# floors")
        self.assertIn("eng-deu 37", lines)
        self.assertIn("eng-fra 50.25", lines)
        self.assertEqual(len(lines), 1 + len(directions))


if __name__ == "__main__":
    unittest.main()
