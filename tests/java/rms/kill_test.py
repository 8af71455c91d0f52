#!/usr/bin/env python3
"""Kills a record-store writer at random moments and checks what survives.

    kill_test.py HOME KILLS SEED RUNTIME...

RUNTIME runs rms.KillLoop (seed, number of changes) in the instance directory HOME, which
keeps its store from one round to the next. Each round the writer opens the store, checks
its file and lists its records, then changes records at random, announcing each change
("begin") and confirming it once the call returned ("ack"); the round ends with SIGKILL at
a random moment. The next round's listing must equal the records after every confirmed
change, plus at most the one change that was under way. A last round ends normally."""
import os
import random
import shutil
import signal
import subprocess
import sys
import threading
import time


def run_round(runtime, env, seed, changes, kill_after):
    """Runs one writer; answers its console lines (without prefixes) and whether it was killed."""
    process = subprocess.Popen(runtime + [str(seed), str(changes)], env=env,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                               text=True, errors="replace", start_new_session=True)
    lines = []
    ready = threading.Event()

    def read():
        for raw in process.stdout:
            line = raw.rstrip("\n")
            if line.startswith("[JAVA]"):
                line = line[6:]
            lines.append(line)
            if line.startswith("ready"):
                ready.set()
        ready.set()

    reader = threading.Thread(target=read)
    reader.start()
    killed = False
    if kill_after is not None:
        ready.wait(120)
        time.sleep(kill_after)
        if process.poll() is None:
            os.killpg(process.pid, signal.SIGKILL)
            killed = True
    process.wait(300)
    reader.join()
    return lines, killed, process.returncode


def apply(model, change):
    kind = change[0]
    if kind in ("add", "set"):
        model[change[1]] = (change[2], change[3])
    elif kind == "delete":
        model.pop(change[1], None)


def main():
    home, kills, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    runtime = sys.argv[4:]
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(home)
    env = dict(os.environ, BREVANIC_HOME=home, BREVANIC_TEST_EXIT="1")
    env.pop("DISPLAY", None)
    rng = random.Random(seed)
    model = {}
    pending = None
    confirmed = 0
    for round_number in range(kills + 1):
        last = round_number == kills
        lines, killed, status = run_round(runtime, env, rng.randrange(1 << 30),
                                          0 if last else 1000000,
                                          None if last else rng.uniform(0.0, 0.5))
        have = {}
        in_round = None
        ready = False
        for line in lines:
            words = line.split()
            if not words:
                continue
            if words[0] == "have":
                have[int(words[1])] = (int(words[2]), int(words[3]))
            elif words[0] == "ready":
                ready = True
                after = dict(model)
                if pending is not None:
                    apply(after, pending)
                if have != model and have != after:
                    print("round %d: the store holds %s\nafter the confirmed changes: %s\n"
                          "with the one under way (%s): %s"
                          % (round_number, sorted(have.items()), sorted(model.items()),
                             pending, sorted(after.items())))
                    print("\n".join(lines[-20:]))
                    return 1
                model = have
                pending = None
            elif words[0] == "begin":
                kind = words[2]
                in_round = (kind,) + tuple(int(w) for w in words[3:])
            elif words[0] == "ack":
                apply(model, in_round)
                in_round = None
                confirmed += 1
        if not ready:
            print("round %d: the writer never got ready (status %s)" % (round_number, status))
            print("\n".join(lines[-30:]))
            return 1
        if not killed and not last:
            print("round %d: the writer ended before the kill (status %s)" % (round_number, status))
            print("\n".join(lines[-30:]))
            return 1
        pending = in_round
        if last and (status != 0 or "done" not in lines):
            print("last round: status %s" % status)
            print("\n".join(lines[-30:]))
            return 1
    print("kill_test: %d kills, %d confirmed changes, %d records at the end"
          % (kills, confirmed, len(model)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
