"""What the benchmark runners share: where the build trees are, bringing them up to date,
compiling a Java program against the platform classes and a C program for ARM, running a
program and reading the figure lines it prints, and the median, best, ratio and geometric
mean of figures. A runner imports it from bench/ (sys.path) as `benchmark`."""

import math
import os
import re
import resource
import shutil
import subprocess
import sys

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.environ.get("BREVANIC_BUILD", os.path.join(TOP, "build"))
PLATFORM = os.path.join(BUILD, "host", "classes", "platform")
RUNTIME = os.path.join(BUILD, "arm", "native", "runtime", "brevanic")
RUN_JAVA = os.path.join(TOP, "scripts", "run-java")
QEMU = ["qemu-arm", "-cpu", "arm926"]
# The one core the figures' rounds run on (taskset), so that both sides meet the same core and
# the same neighbours; BENCH_CORE chooses it.
CORE = os.environ.get("BENCH_CORE", str((os.cpu_count() or 1) - 1))
PINNED = ["taskset", "-c", CORE]
INSTRUCTIONS = re.compile(r"^instructions (\d+)$", re.M)
# "<name> <ms> ms <checksum or count>", as the programs print a figure (on brevanic behind
# the console's prefix).
FIGURE = re.compile(r"^(?:\[JAVA\])?(\w+) (\d+) ms (-?\d+)$")


def say(text):
    print(f"bench: {text}", file=sys.stderr, flush=True)


def work(*names):
    """The runner's working folder under the build tree (bench/<names>), made when missing."""
    folder = os.path.join(BUILD, "bench", *names)
    os.makedirs(folder, exist_ok=True)
    return folder


def build(*targets):
    """Brings the trees up to date (scripts/build with the targets given)."""
    subprocess.run([os.path.join(TOP, "scripts", "build")] + list(targets),
                   stdout=subprocess.DEVNULL, check=True,
                   env=dict(os.environ, BREVANIC_BUILD=BUILD))


def load():
    """The load averages as a table's heading prints them beside its figures."""
    return "load average %.2f %.2f %.2f" % os.getloadavg()


def counting_plugin():
    """The qemu plugin that counts guest instructions (bench/insn/insn_count.c), built for the
    host once per build tree; answers its path."""
    plugin = os.path.join(work("insn"), "libinsn_count.so")
    source = os.path.join(TOP, "bench", "insn", "insn_count.c")
    if not os.path.exists(plugin) or os.path.getmtime(plugin) < os.path.getmtime(source):
        subprocess.run(["cc", "-O2", "-shared", "-fPIC", "-pthread", "-o", plugin, source],
                       check=True)
    return plugin


def alternate(sides, rounds):
    """Runs the sides (name -> a function making one run of that side, its commands behind
    PINNED) once a round each, in turn, for rounds rounds, so that a change of the machine's
    load falls on all alike, and prints each round's load average; answers name -> what its
    runs answered, in round order."""
    results = {name: [] for name in sides}
    for n in range(rounds):
        for name, once in sides.items():
            results[name].append(once())
        print(f"round {n + 1} of {rounds}, pinned to core {CORE}: {load()}", flush=True)
    return results


def instructions(command, env=None):
    """The guest instructions of one run of command (every qemu-arm it starts loads the
    counting plugin), and the completed process; None when no count was printed."""
    env = dict(env if env is not None else os.environ, QEMU_PLUGIN=counting_plugin())
    done = run(command, env)
    counts = INSTRUCTIONS.findall(done.stdout)
    return (sum(int(c) for c in counts) if counts else None), done


def java_classes(out, sources):
    """Compiles the Java sources as test programs are compiled, against the platform classes
    of the host tree, into the folder out (made anew); answers out."""
    shutil.rmtree(out, ignore_errors=True)
    subprocess.run(["ecj", "-source", "1.3", "-target", "cldc1.1", "-bootclasspath", PLATFORM,
                    "-nowarn", "-d", out] + list(sources), check=True)
    return out


def c_program(exe, sources, options=(), libraries=(), **run):
    """Compiles C sources into a static ARM program as the runtime is built; answers exe."""
    subprocess.run(["arm-linux-gnueabi-gcc", "-O2", "-static", "-marm", "-march=armv5te"]
                   + list(options) + ["-o", exe] + list(sources) + list(libraries),
                   check=True, **run)
    return exe


def instance(env, home, display=False):
    """The environment env with an instance directory of its own (so that no other running
    instance takes the run over) and, unless display, no X display (headless)."""
    env = dict(env, BREVANIC_HOME=home)
    if not display:
        env.pop("DISPLAY", None)
    return env


def figures(text, pattern=FIGURE):
    """The figures of the lines of text that match pattern: name -> (first number, second)."""
    found = {}
    for line in text.splitlines():
        m = pattern.match(line.strip())
        if m:
            found[m.group(1)] = (int(m.group(2)), int(m.group(3)))
    return found


def run(command, env=None):
    """Runs command, stdout and stderr together as the console merges them; answers the
    completed process with its text."""
    return subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                          errors="replace", env=env)


def run_figures(command, env=None, pattern=FIGURE):
    """The figures one run of command prints; a run that prints none ends the runner."""
    done = run(command, env)
    found = figures(done.stdout, pattern)
    if not found:
        sys.exit(f"bench: {command[-1]} printed no figures:\n{done.stdout}")
    return found


def cpu_seconds(command, env=None):
    """The CPU time (user and system) of one run of command, and the completed process."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    done = run(command, env)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime), done


def median(values):
    """The middle value, of an even count the lower middle one: always a time measured."""
    values = sorted(values)
    return values[(len(values) - 1) // 2] if values else None


def median_figure(rounds, name):
    """The figure of median time among the rounds' figures named name, or None."""
    found = sorted(r[name] for r in rounds if name in r)
    return found[(len(found) - 1) // 2] if found else None


def best(rounds):
    """Of figures name -> (time, ...) from several rounds, the figure of least time each."""
    result = {}
    for found in rounds:
        for name, figure in found.items():
            if name not in result or figure[0] < result[name][0]:
                result[name] = figure
    return result


def ratio(a, b):
    """a / b; a time below the clock's resolution counts as 1 ms."""
    return a / max(b, 1) if a is not None and b is not None else None


def number(value, digits=2):
    """A figure as printed in a table: "n/a" when there is none."""
    return "n/a" if value is None else f"{value:.{digits}f}"


def geomean(values):
    values = [v for v in values if v]
    return math.exp(sum(math.log(v) for v in values) / len(values)) if values else None
