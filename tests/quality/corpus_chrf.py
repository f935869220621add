"""Corpus-level chrF2 of a translation against one reference per line.

The score counts character n-grams of orders 1 to 6 in every line, with all
whitespace taken out first and case kept. A line's matches of one order are
the n-grams the hypothesis and the reference share, each counted at most as
often as the rarer side has it. The counts of all lines are summed per order
before any division, so a long line weighs more than a short one. Precision
and recall are then averaged over the orders that both sides reach (a
two-character corpus has no 3-grams, and such an order says nothing), and
the F-score weighs recall beta = 2 times as much as precision.

    python3 corpus_chrf.py HYPOTHESIS REFERENCE    prints the score, 0-100

The two files must have the same number of lines.
"""

import collections
import sys

ORDERS = 6
BETA = 2.0


def ngram_counts(line, order):
    """The character n-grams of one order in a line, whitespace removed."""
    text = "".join(line.split())
    return collections.Counter(text[i:i + order] for i in range(len(text) - order + 1))


class CorpusStatistics:
    """Per order: n-grams in the hypotheses, in the references, and shared."""

    def __init__(self):
        self.hypothesis = [0] * ORDERS
        self.reference = [0] * ORDERS
        self.matched = [0] * ORDERS

    def add(self, hypothesis, reference):
        for index in range(ORDERS):
            hyp = ngram_counts(hypothesis, index + 1)
            ref = ngram_counts(reference, index + 1)
            self.hypothesis[index] += sum(hyp.values())
            self.reference[index] += sum(ref.values())
            self.matched[index] += sum((hyp & ref).values())

    def score(self):
        precision = recall = 0.0
        orders = 0
        for index in range(ORDERS):
            if self.hypothesis[index] == 0 or self.reference[index] == 0:
                continue
            precision += self.matched[index] / self.hypothesis[index]
            recall += self.matched[index] / self.reference[index]
            orders += 1
        if orders == 0:
            return 0.0
        precision /= orders
        recall /= orders
        if precision + recall == 0.0:
            return 0.0
        factor = BETA * BETA
        return 100.0 * (1.0 + factor) * precision * recall / (factor * precision + recall)


def corpus_chrf(hypotheses, references):
    """chrF2 (0-100) of parallel lists of lines; they must be as long."""
    if len(hypotheses) != len(references):
        raise ValueError(f"{len(hypotheses)} hypothesis lines against {len(references)} references")
    statistics = CorpusStatistics()
    for hypothesis, reference in zip(hypotheses, references):
        statistics.add(hypothesis, reference)
    return statistics.score()


def split_lines(text):
    """The lines of a text, cut at line feeds only: a sentence may hold other
    characters that str.splitlines() would also cut at."""
    lines = text.split("\n")
    if lines[-1] == "":
        lines.pop()
    return [line[:-1] if line.endswith("\r") else line for line in lines]


def read_lines(path):
    with open(path, encoding="utf-8", newline="") as stream:
        return split_lines(stream.read())


def main(arguments):
    if len(arguments) != 2:
        print("usage: corpus_chrf.py HYPOTHESIS REFERENCE", file=sys.stderr)
        return 2
    hypotheses, references = (read_lines(path) for path in arguments)
    try:
        print(f"{corpus_chrf(hypotheses, references):.2f}")
    except ValueError as error:
        print(f"corpus_chrf.py: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
