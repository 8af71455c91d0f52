# What the shell benchmark runners share, sourced from bench/<name>/run: where the trees are
# ($top, $build), qemu-arm as the runtime runs under it ($qemu), a working folder removed at
# the end ($work), the one core the figures' rounds run on, the rounds themselves, a MIDlet
# suite packed from one source, and the median of figures.
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BREVANIC_BUILD:-$top/build}
qemu="qemu-arm -cpu arm926"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The core of bench/benchmark.py's PINNED (BENCH_CORE chooses it): "${pinned[@]}" before a
# command runs it there, so that both sides meet the same core and the same neighbours.
core=${BENCH_CORE:-$(($(nproc --all) - 1))}
pinned=(taskset -c "$core")

# The load averages as printed beside figures.
load() { echo "load average $(cut -d' ' -f1-3 /proc/loadavg)"; }

# alternate N side...: runs each side (a function and its words, pinning what it times) once
# a round, in turn, the round's index after its words, for N rounds, so that a change of the
# machine's load falls on all alike; prints each round's load average.
alternate() {
  local rounds=$1 r side
  shift
  for ((r = 0; r < rounds; r++)); do
    for side in "$@"; do $side "$r"; done
    echo "round $((r + 1)) of $rounds, pinned to core $core: $(load)"
  done
}

# $work/bench.jar: the MIDlet source $1 compiled against the platform classes and packed with
# the manifest beside it, and the files of the folders given after it.
midlet_jar() {
  local source=$1 folder
  shift
  mkdir -p "$work/classes"
  ecj -source 1.3 -target cldc1.1 -bootclasspath "$build/host/classes/platform" -nowarn \
    -d "$work/classes" "$source"
  local contents=(-C "$work/classes" .)
  for folder in "$@"; do contents+=(-C "$folder" .); done
  jar cfm "$work/bench.jar" "$(dirname "$source")/MANIFEST.MF" "${contents[@]}"
}

# The middle one of the numbers given (of an even count the lower middle one).
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
