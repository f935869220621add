"""The corpus chrF2 scorer on cases small enough to count by hand."""

import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import corpus_chrf  # noqa: E402


class CorpusChrfTest(unittest.TestCase):
    def test_identical_lines_score_full_marks(self):
        self.assertAlmostEqual(corpus_chrf.corpus_chrf(["Hello there.", "Yes"],
                                                       ["Hello there.", "Yes"]), 100.0)

    def test_orders_averaged_before_the_f_score(self):
        # "abc" against "abd": 1-grams 2 of 3 shared, 2-grams 1 of 2, the one
        # 3-gram not; precision = recall = (2/3 + 1/2 + 0) / 3 = 7/18.
        self.assertAlmostEqual(corpus_chrf.corpus_chrf(["abc"], ["abd"]), 100.0 * 7 / 18)

    def test_recall_weighs_more_than_precision(self):
        # "ab" against "abcd": precision 1 in orders 1 and 2, recall 2/4 and
        # 1/3, averaged 5/12; F2 = 5 * 1 * 5/12 / (4 * 1 + 5/12) = 25/53.
        # Orders 3 and up have no hypothesis n-gram and are left out.
        self.assertAlmostEqual(corpus_chrf.corpus_chrf(["ab"], ["abcd"]), 100.0 * 25 / 53)
        # The other way round precision and recall swap: 5 * 5/12 / (4 * 5/12 + 1) = 25/32.
        self.assertAlmostEqual(corpus_chrf.corpus_chrf(["abcd"], ["ab"]), 100.0 * 25 / 32)

    def test_counts_summed_over_lines_before_dividing(self):
        # ("ab", "ab") and ("c", "d"): 1-grams 2 of 3 shared, 2-grams 1 of 1;
        # (2/3 + 1) / 2 = 5/6, not the mean 50 of the two lines' own scores.
        self.assertAlmostEqual(corpus_chrf.corpus_chrf(["ab", "c"], ["ab", "d"]), 100.0 * 5 / 6)

    def test_repeated_ngram_matches_only_as_often_as_the_reference_has_it(self):
        # "aa" against "a": one of the two "a"s matches (precision 1/2,
        # recall 1); the 2-gram "aa" has no reference side. 5 * 1/2 / 3 = 5/6.
        self.assertAlmostEqual(corpus_chrf.corpus_chrf(["aa"], ["a"]), 100.0 * 5 / 6)

    def test_whitespace_ignored_and_case_kept(self):
        self.assertAlmostEqual(corpus_chrf.corpus_chrf(["a b\u00a0c\td"], ["abcd"]), 100.0)
        # "Ab" against "ab": only "b" matches; 1-grams 1/2, 2-grams 0.
        self.assertAlmostEqual(corpus_chrf.corpus_chrf(["Ab"], ["ab"]), 100.0 * 1 / 4)

    def test_nothing_shared_scores_zero(self):
        self.assertEqual(corpus_chrf.corpus_chrf(["xyz"], ["abc"]), 0.0)
        self.assertEqual(corpus_chrf.corpus_chrf([""], ["abc"]), 0.0)

    def test_line_counts_must_agree(self):
        with self.assertRaises(ValueError):
            corpus_chrf.corpus_chrf(["a", "b"], ["a"])

    def test_files_cut_at_line_feeds_only(self):
        # U+2028 and U+0085 are line breaks to str.splitlines() but sit
        # inside a line here; a final line without its line feed still counts.
        text = "one\u2028two\r\nthree\u0085\nfour"
        self.assertEqual(corpus_chrf.split_lines(text), ["one\u2028two", "three\u0085", "four"])
        self.assertEqual(corpus_chrf.split_lines("one\n\ntwo\n"), ["one", "", "two"])

    def test_command_line_prints_two_decimals(self):
        with tempfile.TemporaryDirectory() as directory:
            hypothesis = os.path.join(directory, "hypothesis.txt")
            reference = os.path.join(directory, "reference.txt")
            with open(hypothesis, "w", encoding="utf-8") as stream:
                stream.write("abc\n")
            with open(reference, "w", encoding="utf-8") as stream:
                stream.write("abd\n")
            printed = io.StringIO()
            with contextlib.redirect_stdout(printed):
                status = corpus_chrf.main([hypothesis, reference])
            self.assertEqual(status, 0)
            self.assertEqual(printed.getvalue(), "38.89\n")

if __name__ == "__main__":
    unittest.main()
