"""Every direction of an installation translates.

For each of the 30 directions, gives translate a few sentences of the sample
(the first ones whose reference differs from the source, so an unchanged
line cannot be a right answer) and requires a completed run (exit 0 or 1,
one output line per input line) in which every line differs from its
source. Catches a direction that is missing, crashes, or passes its input
through because its dictionary or rule base was not found.

    installation_directions.py --translate PROGRAM --installation DIR
                               --sample DIR [--sentences N] [--jobs N]
"""

import argparse
import concurrent.futures
import os
import sys

import translation_sample


def pick_sentences(sources, references, count):
    """The first COUNT sources whose reference is not the source itself."""
    return [source for source, reference in zip(sources, references)
            if source != reference][:count]


def check_direction(arguments, direction):
    """(input lines, output lines, None) or (..., what is wrong)."""
    try:
        sources, references = translation_sample.load_direction(arguments.sample, direction)
    except (OSError, ValueError) as error:
        return [], [], str(error)
    lines = pick_sentences(sources, references, arguments.sentences)
    if len(lines) < arguments.sentences:
        return lines, [], f"the sample has only {len(lines)} usable sentences"
    run = translation_sample.translate(arguments.translate, arguments.installation,
                                       direction, lines)
    if run.failure:
        return lines, run.output, run.describe_failure()
    unchanged = [number for number, (source, output) in enumerate(zip(lines, run.output), 1)
                 if source.strip() == output.strip()]
    if unchanged:
        return lines, run.output, f"line {unchanged[0]} came out unchanged"
    return lines, run.output, None


def parse_arguments(argv):
    parser = argparse.ArgumentParser(description="Checks that every direction translates.")
    parser.add_argument("--translate", required=True)
    parser.add_argument("--installation", required=True)
    parser.add_argument("--sample", required=True)
    parser.add_argument("--sentences", type=int, default=4)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    arguments = parser.parse_args(argv)
    if arguments.sentences < 1:
        parser.error("--sentences must be at least 1")
    return arguments


def main(argv):
    arguments = parse_arguments(argv)
    missing = translation_sample.check_programs(arguments.translate, arguments.installation)
    if missing:
        print(f"installation_directions.py: {missing}", file=sys.stderr)
        return 1
    directions = translation_sample.all_directions()
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, arguments.jobs)) as pool:
        results = list(pool.map(lambda d: check_direction(arguments, d), directions))

    failed = []
    for direction, (lines, output, failure) in zip(directions, results):
        if failure is None:
            print(f"{direction}: ok ({len(lines)} lines), e.g. \"{lines[0]}\" -> \"{output[0]}\"")
            continue
        failed.append(direction)
        print(f"{direction}: FAILED: {failure}")
        for source, translation in zip(lines, output):
            print(f"    \"{source}\" -> \"{translation}\"")
    if failed:
        print(f"{len(failed)} of {len(directions)} directions failed: {' '.join(failed)}")
        return 1
    print(f"all {len(directions)} directions translate")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
