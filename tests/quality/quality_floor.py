"""Holds every direction's translation quality at or above its floor.

For each of the 30 directions, translates the source side of the sample with
the installation's translate program, scores the output against the
references (corpus chrF2) and compares the figure with the direction's floor
in the floors file. Prints every direction's figure, floor and margin, and
fails when a direction is below its floor, when a run does not complete, or
when the floors file does not give exactly one floor per direction.

    quality_floor.py --translate PROGRAM --installation DIR --sample DIR
                     --floors FILE [--outputs DIR] [--jobs N] [--propose MARGIN]

--outputs keeps each direction's output (<src>-<tgt>.txt) for a look at what
changed. --propose prints, instead of judging, the floors file raised to
MARGIN points under today's figures (a floor is never lowered by it).
"""

import argparse
import concurrent.futures
import math
import os
import sys

import corpus_chrf
import translation_sample


def read_floors(path):
    """{direction: floor} and the file's comment lines; ValueError when a line
    is malformed, names an unknown direction or a direction twice, or a
    direction has no floor."""
    known = set(translation_sample.all_directions())
    floors, comments = {}, []
    with open(path, encoding="utf-8") as stream:
        for number, line in enumerate(stream, start=1):
            text = line.strip()
            if not text or text.startswith("#"):
                if not floors:
                    comments.append(line.rstrip("\n"))
                continue
            fields = text.split()
            if len(fields) != 2 or fields[0] not in known:
                raise ValueError(f"{path}:{number}: expected \"<src>-<tgt> <floor>\"")
            if fields[0] in floors:
                raise ValueError(f"{path}:{number}: a second floor for {fields[0]}")
            try:
                floors[fields[0]] = float(fields[1])
            except ValueError:
                raise ValueError(f"{path}:{number}: \"{fields[1]}\" is not a number") from None
    missing = sorted(known - floors.keys())
    if missing:
        raise ValueError(f"{path}: no floor for {', '.join(missing)}")
    return floors, comments


def measure(arguments, direction):
    """(figure, None) of a direction, or (None, why it could not be scored)."""
    try:
        sources, references = translation_sample.load_direction(arguments.sample, direction)
    except (OSError, ValueError) as error:
        return None, str(error)
    run = translation_sample.translate(arguments.translate, arguments.installation,
                                       direction, sources)
    if arguments.outputs:
        with open(os.path.join(arguments.outputs, f"{direction}.txt"), "w",
                  encoding="utf-8") as stream:
            stream.write("".join(line + "\n" for line in run.output))
    if run.failure:
        return None, run.describe_failure()
    return corpus_chrf.corpus_chrf(run.output, references), None


def propose(floors, comments, figures, margin):
    """The floors file with every floor raised to MARGIN under its figure;
    a floor already higher stays."""
    lines = list(comments)
    for direction in translation_sample.all_directions():
        raised = math.floor((figures[direction] - margin) * 10) / 10
        floor = max(floors[direction], raised)
        # Two decimals at most, trailing zeros dropped: 35.1, not 35.10.
        lines.append(f"{direction} {f'{floor:.2f}'.rstrip('0').rstrip('.')}")
    return "\n".join(lines) + "\n"


def parse_arguments(argv):
    parser = argparse.ArgumentParser(description="Checks each direction's chrF2 floor.")
    parser.add_argument("--translate", required=True)
    parser.add_argument("--installation", required=True)
    parser.add_argument("--sample", required=True)
    parser.add_argument("--floors", required=True)
    parser.add_argument("--outputs")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--propose", type=float, metavar="MARGIN")
    return parser.parse_args(argv)


def main(argv):
    arguments = parse_arguments(argv)
    missing = translation_sample.check_programs(arguments.translate, arguments.installation)
    if missing:
        print(f"quality_floor.py: {missing}", file=sys.stderr)
        return 1
    try:
        floors, comments = read_floors(arguments.floors)
    except (OSError, ValueError) as error:
        print(f"quality_floor.py: {error}", file=sys.stderr)
        return 1
    if arguments.outputs:
        os.makedirs(arguments.outputs, exist_ok=True)

    directions = translation_sample.all_directions()
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, arguments.jobs)) as pool:
        results = dict(zip(directions, pool.map(lambda d: measure(arguments, d), directions)))

    figures = {d: figure for d, (figure, _) in results.items() if figure is not None}
    if arguments.propose is not None:
        if len(figures) != len(directions):
            print("quality_floor.py: not every direction completed; nothing proposed",
                  file=sys.stderr)
            return 1
        sys.stdout.write(propose(floors, comments, figures, arguments.propose))
        return 0

    print(f"{'direction':<10} {'chrF2':>7} {'floor':>7} {'margin':>7}")
    below = []
    for direction in directions:
        figure, failure = results[direction]
        floor = floors[direction]
        if figure is None:
            print(f"{direction:<10} {'-':>7} {floor:7.2f} {'-':>7}  FAILED: {failure}")
            below.append(direction)
            continue
        verdict = "" if figure >= floor else "  BELOW THE FLOOR"
        print(f"{direction:<10} {figure:7.2f} {floor:7.2f} {figure - floor:+7.2f}{verdict}")
        if verdict:
            below.append(direction)
    if below:
        print(f"{len(below)} of {len(directions)} directions failed: {' '.join(below)}")
        return 1
    print(f"all {len(directions)} directions at or above their floors")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
