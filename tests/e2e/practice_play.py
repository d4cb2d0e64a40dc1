#!/usr/bin/python3
# Plays a "ciblé" game with real keys (xdotool), reading the answer entry through the
# accessibility bus: its description holds the problem on screen ("7 fois 8 égale"), and after
# a miss the right result ("7 fois 8 égale 56") with the result in the entry, read-only. Misses
# the first problem, checks the result shown, answers right until the missed fact is back, and
# checks that 1 to 3 other problems came between. Exits non-zero at the first thing amiss.
#
#     practice_play.py ARTIFACT_DIR

import re
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

artifacts = sys.argv[1]
# Generous: under a full parallel run the game may answer slowly; only a failure waits it out.
LIMIT = 60


def failure(what):
    subprocess.run(["import", "-window", "root", f"{artifacts}/failure-practice-play.png"], check=False)
    print("FAIL: " + what, file=sys.stderr)
    sys.exit(1)


def wait_for(what, predicate, seconds=LIMIT):
    end = time.time() + seconds
    context = GLib.MainContext.default()
    while time.time() < end:
        try:
            result = predicate()
        except GLib.Error:
            result = None
        if result:
            return result
        context.iteration(False)
        time.sleep(0.03)
    failure(what)


def descendants(accessible):
    for i in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def game():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(i)
        if application is not None and application.get_name() == "vostrel":
            return application
    return None


def find(root, role, name):
    for accessible in descendants(root):
        if (accessible.get_role_name(), accessible.get_name()) == (role, name):
            return accessible
    return None


application = wait_for("the game on the accessibility bus", game)
main = wait_for("the main window", lambda: find(application, "frame", "VOSTREL"))
entry = wait_for("the answer entry", lambda: find(main, "text", "Ta réponse"))

PROBLEM = re.compile(r"(\d+) fois (\d+) égale$")


def editable():
    # Qt keeps a read-only entry "editable" and adds "read-only".
    return not entry.get_state_set().contains(Atspi.StateType.READ_ONLY)


def text():
    return Atspi.Text.get_text(entry, 0, -1)


def problem():
    """The problem waiting for an answer: its two numbers, once the entry takes keys."""
    found = PROBLEM.search(entry.get_description() or "")
    if found and editable() and text() == "":
        return int(found.group(1)), int(found.group(2))
    return None


def answer(value):
    subprocess.run(["xdotool", "type", "--delay", "40", str(value)], check=True)
    wait_for(f"'{value}' typed into the entry", lambda: text() == str(value))
    subprocess.run(["xdotool", "key", "Return"], check=True)


# The first problem, missed.
first = wait_for("the first problem", problem)
a, b = first
print("first problem:", a, "x", b)
answer(a * b + 1)
result = f"{a} fois {b} égale {a * b}"
wait_for("the result shown in the entry, read-only",
         lambda: text() == str(a * b) and not editable() and entry.get_description() == result)
print("result shown:", entry.get_description())

# Right answers until the missed fact comes back.
others = 0
while True:
    current = wait_for("the next problem", problem)
    if current == first and others > 0:
        break
    if others > 3:
        failure(f"{a} x {b} missed, not back after {others} other problems")
    before = entry.get_description()
    answer(current[0] * current[1])
    others += 1
    # Taken: the entry is emptied and says the next problem (never the same fact twice in a row).
    wait_for("the answer taken", lambda: text() == "" and entry.get_description() != before)
print("back after", others, "other problems")
if not 1 <= others <= 3:
    failure(f"back after {others} other problems, not 1 to 3")
answer(a * b)
