"""The sample of sentence pairs and the runs of the translate program that
the quality checks share.

A sample file <a>-<b>.tsv holds lines "a<TAB>b<TAB>sentence in a<TAB>sentence
in b" and serves both directions a-b and b-a. A run of translate counts as
completed only when the program ends with 0 (every line translated) or 1 (the
whole input written, some lines only in part) and writes exactly one line per
input line; anything else is a failure the caller reports.
"""

import os
import subprocess

import corpus_chrf

LANGUAGES = ("eng", "deu", "fra", "ita", "por", "spa")

# translate's exit codes of a run that wrote the whole input.
COMPLETED_EXIT_CODES = (0, 1)


def all_directions():
    """Every ordered pair of two different languages, as "src-tgt"."""
    return [f"{source}-{target}" for source in LANGUAGES for target in LANGUAGES
            if source != target]


def load_direction(sample_dir, direction):
    """(sources, references) of a direction, from whichever file holds the pair.

    Raises ValueError for a missing file or a malformed line."""
    source, target = direction.split("-")
    forward = os.path.join(sample_dir, f"{source}-{target}.tsv")
    backward = os.path.join(sample_dir, f"{target}-{source}.tsv")
    if os.path.exists(forward):
        path, source_column = forward, 0
    elif os.path.exists(backward):
        path, source_column = backward, 1
    else:
        raise ValueError(f"no sample file for {direction}")
    with open(path, encoding="utf-8", newline="") as stream:
        lines = corpus_chrf.split_lines(stream.read())
    sources, references = [], []
    for number, line in enumerate(lines, start=1):
        fields = line.split("\t")
        codes = (source, target) if source_column == 0 else (target, source)
        if len(fields) != 4 or tuple(fields[:2]) != codes:
            raise ValueError(f"{path}:{number}: not a {codes[0]}-{codes[1]} sentence pair")
        sources.append(fields[2 + source_column])
        references.append(fields[3 - source_column])
    if not sources:
        raise ValueError(f"{path}: no sentence pairs")
    return sources, references


class Run:
    """One run of translate over some lines: its exit code, output lines and
    standard error, and why it does not count as completed (None if it does)."""

    def __init__(self, lines, exit_code, output, errors):
        self.exit_code = exit_code
        self.output = output
        self.errors = errors
        self.failure = None
        if exit_code < 0:
            self.failure = f"translate was killed by signal {-exit_code}"
        elif exit_code not in COMPLETED_EXIT_CODES:
            self.failure = f"translate exited with {exit_code}"
        elif len(output) != len(lines):
            self.failure = f"translate wrote {len(output)} lines for {len(lines)}"

    def describe_failure(self):
        """The failure and the first lines translate wrote to standard error."""
        stderr = "\n".join("    " + line for line in self.errors.splitlines()[:5])
        return self.failure + (f"; it said:\n{stderr}" if stderr else "")


def translate(program, installation, direction, lines):
    """Runs translate on the lines (joined by line feeds) and returns the Run."""
    source, target = direction.split("-")
    completed = subprocess.run(
        [program, "--from", source, "--to", target, "--installation", installation],
        input="".join(line + "\n" for line in lines).encode("utf-8"),
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    output = corpus_chrf.split_lines(completed.stdout.decode("utf-8", errors="replace"))
    return Run(lines, completed.returncode, output,
               completed.stderr.decode("utf-8", errors="replace"))


def check_programs(program, installation):
    """None, or what is missing before any direction can run."""
    if not os.access(program, os.X_OK):
        return f"no translate program at {program}: build the 'translate' and 'demo' targets"
    if not os.path.isdir(installation):
        return f"no installation at {installation}: build the 'demo' target"
    return None
