#!/usr/bin/env python3
"""Kills a PIM writer at random moments and checks what survives.

    pim_kill.py HOME KILLS SEED RUNTIME...

RUNTIME runs pim.KillLoop (seed, number of changes) in the instance directory HOME, which
keeps its device store from one round to the next. Each round the writer opens the contact
and event lists and lists their items, then adds, changes and removes contacts and repeating
events, announcing each change ("begin") and confirming it once the call returned ("ack");
the round ends with SIGKILL at a random moment. The next round's listing must equal the items
after every confirmed change, plus at most the one change that was under way. A last round
ends normally. Items are keyed by kind and UID, with their text and a detail (a contact's
note, an event's repeat count)."""
import os
import random
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "rms"))
from kill_test import run_round  # noqa: E402


def candidates(model, change):
    """The listings allowed after the confirmed changes and the one under way."""
    allowed = [model]
    if change is None:
        return allowed
    after = dict(model)
    if change[0] == "set":
        after[(change[1], change[2])] = (change[3], change[4])
    elif change[0] == "remove":
        after.pop((change[1], change[2]), None)
    allowed.append(after)
    return allowed


def matches(have, model, change):
    if any(have == allowed for allowed in candidates(model, change)):
        return True
    if change is not None and change[0] == "add":
        extra = {key: v for key, v in have.items() if key not in model}
        rest = {key: v for key, v in have.items() if key in model}
        return rest == model and [(key[0], value) for key, value in extra.items()] == \
            [(change[1], (change[2], change[3]))]
    return False


def main():
    home, kills, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    runtime = sys.argv[4:]
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(os.path.join(home, "root"))
    env = dict(os.environ, BREVANIC_HOME=home, BREVANIC_TEST_EXIT="1", TZ="UTC")
    env.pop("DISPLAY", None)
    rng = random.Random(seed)
    model = {}
    pending = None
    confirmed = 0
    for round_number in range(kills + 1):
        last = round_number == kills
        lines, killed, status = run_round(runtime, env, rng.randrange(1 << 30),
                                          0 if last else 1000000,
                                          None if last else rng.uniform(0.0, 1.0))
        have = {}
        in_round = None
        ready = False
        for line in lines:
            words = line.split()
            if not words:
                continue
            if words[0] == "have":
                have[(words[1], words[2])] = (words[3], words[4])
            elif words[0] == "ready":
                ready = True
                if not matches(have, model, pending):
                    print("round %d: the store holds %s\nafter the confirmed changes: %s\n"
                          "under way: %s" % (round_number, sorted(have.items()),
                                             sorted(model.items()), pending))
                    return 1
                model = have
                pending = None
            elif words[0] == "begin":
                in_round = tuple(words[2:])
            elif words[0] == "ack":
                what, kind = in_round[0], in_round[1]
                if what == "add":
                    model[(kind, words[2])] = (in_round[2], in_round[3])
                elif what == "set":
                    model[(kind, in_round[2])] = (in_round[3], in_round[4])
                else:
                    model.pop((kind, in_round[2]), None)
                in_round = None
                confirmed += 1
        if not ready:
            print("round %d: the writer never got ready (status %s)" % (round_number, status))
            print("\n".join(lines[-30:]))
            return 1
        if not killed and not last:
            print("round %d: the writer ended before the kill (status %s)"
                  % (round_number, status))
            print("\n".join(lines[-30:]))
            return 1
        pending = in_round
        if last and (status != 0 or "done" not in lines):
            print("last round: status %s" % status)
            print("\n".join(lines[-30:]))
            return 1
    print("pim_kill: %d kills, %d confirmed changes, %d items at the end"
          % (kills, confirmed, len(model)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
