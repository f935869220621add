#!/usr/bin/env bash
# The data steps' cache (cached-step.sh): a step whose commands, tools and
# inputs are all as before gets its earlier results without running; a
# change to any of them runs it again; the numbered further parts of a
# dictionary come and go with it; a failed step stores nothing.
# Usage: CachedStepTest.sh <cmake directory>
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/Checks.sh"
step="$(cd "$1" && pwd)/cached-step.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

# The tool: copies its input to its output with its own mark and the
# argument, writes as many further parts as the input's second line says,
# and counts its runs.
cat > tool.sh <<'TOOL'
#!/usr/bin/env bash
echo run >> runs
{ head -n 1 "$1"; echo "mark 1 $3"; } > "$2"
parts="$(sed -n 2p "$1")"
for ((part = 2; part <= ${parts:-1}; ++part)); do echo "part $part" > "${2%.*}$part.${2##*.}"; done
TOOL
chmod +x tool.sh
mkdir "out dir"
output="out dir/D.IDD"
printf 'first\n2\n' > input.txt
runs() { if [ -f runs ]; then wc -l < runs | tr -d " "; else echo 0; fi; }
run() {
  bash "$step" cache --parts "$output" --input input.txt --run ./tool.sh input.txt "$output" "$1"
}
fresh_build() { rm -rf "out dir"; mkdir "out dir"; }

run a
check "first run" "$(runs):$(head -n 1 "$output"):$(cat "out dir/D2.IDD")" "1:first:part 2"
fresh_build
run a
check "same inputs: restored, not run" "$(runs):$(cat "$output" | tr '\n' ' ')" "1:first mark 1 a "
check "same inputs: part restored" "$(cat "out dir/D2.IDD")" "part 2"

run b
check "changed argument runs" "$(runs):$(sed -n 2p "$output")" "2:mark 1 b"

printf 'second\n1\n' > input.txt
run a
check "changed input runs" "$(runs):$(head -n 1 "$output")" "3:second"
check "the part it no longer writes is gone" "$([ -e "out dir/D2.IDD" ] && echo kept || echo gone)" "gone"
printf 'first\n2\n' > input.txt
run a
check "the old input's result again, without a run" "$(runs):$(head -n 1 "$output"):$(cat "out dir/D2.IDD")" "3:first:part 2"

sed -i 's/mark 1/mark 2/' tool.sh
fresh_build
run a
check "changed tool runs" "$(runs):$(sed -n 2p "$output")" "4:mark 2 a"

entries="$(ls cache | wc -l)"
bash "$step" cache --output "out dir/failed" --run sh -c 'echo partial > "out dir/failed"; exit 3'
check "a failed step's status" "$?" "3"
check "a failed step stores nothing" "$(ls cache | wc -l)" "$entries"

bash "$step" cache --output "out dir/two" --run sh -c 'echo one > "out dir/two"' --then sh -c 'echo two >> "out dir/two"'
check "commands run in turn" "$(cat "out dir/two" | tr '\n' ' ')" "one two "

checks_end
