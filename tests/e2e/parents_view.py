#!/usr/bin/python3
# "Espace parents" as a screen reader finds it, after one game of a player's: the window, the
# player in the list, the facts' table with each cell's figures in its name, "À revoir" with
# the fact missed, the chart described in words, every button named; then the keyboard alone
# goes to the settings and back, and closes the window.
#
#     parents_view.py ARTIFACT_DIR PLAYER

import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

artifacts, player = sys.argv[1], sys.argv[2]


def describe(accessible):
    try:
        return accessible.get_role_name(), accessible.get_name()
    except GLib.Error:
        return "?", "?"


def descendants(accessible):
    for i in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def failure(what):
    subprocess.run(["import", "-window", "root", f"{artifacts}/failure-parents-view.png"], check=False)
    print("FAIL: " + what, file=sys.stderr)
    sys.exit(1)


def wait_for(what, predicate, seconds=10):
    end = time.time() + seconds
    while time.time() < end:
        try:
            result = predicate()
        except GLib.Error:
            result = None
        if result:
            return result
        GLib.MainContext.default().iteration(False)
        time.sleep(0.05)
    failure(what)


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "80", *names], check=True)


def program():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(i)
        if application is not None and application.get_name() == "vostrel-parents":
            return application
    return None


def find(root, role, name=None, start=None):
    for accessible in descendants(root):
        r, n = describe(accessible)
        if r == role and (name is None or n == name) and (start is None or n.startswith(start)):
            return accessible
    return None


def active_window():
    application = program()
    for i in range(application.get_child_count()):
        window = application.get_child_at_index(i)
        if window is not None and window.get_state_set().contains(Atspi.StateType.ACTIVE):
            return describe(window)
    return None


application = wait_for("the parents' program on the accessibility bus", program, 20)
window = wait_for("the window as a frame", lambda: find(application, "frame", "Espace parents"))
players = wait_for("the list of players", lambda: find(window, "list", "Joueurs"))
wait_for("the player in the list", lambda: find(players, "list item", player))
table = wait_for("the facts' table", lambda: find(window, "table", "Table des faits"))
# Under these settings every problem is 0 × 0: one wrong answer of three, each a first try.
cell = wait_for("the fact's cell", lambda: find(table, "table cell", start="0 fois 0 : "))
if not describe(cell)[1].startswith("0 fois 0 : en cours ; 2 justes du premier coup sur 3 (67\u00a0%)"):
    failure(f"the cell read as its figures, not {describe(cell)[1]!r}")
print("cell:", describe(cell)[1])
fact = "0 × 0"
review = wait_for("the list to go over again", lambda: find(window, "list", "À revoir"))
wait_for(f"'{fact}' to go over again", lambda: find(review, "list item", start=f"{fact} : 1\u00a0erreur sur 3"))
chart = next((c for c in descendants(window) if describe(c) not in (("label", "Les 30 derniers jours"),) and describe(c)[1] == "Les 30 derniers jours"), None)
if chart is None or not chart.get_description().startswith("1\u00a0jour de jeu sur 30, 3\u00a0problèmes"):
    failure(f"the chart described in words, not {chart and chart.get_description()!r}")
print("chart:", chart.get_description())
for button in ("Ajouter…", "Renommer…", "Supprimer…", "Jouer", "Dans le menu", "Exporter…",
               "Effacer le bilan…"):
    if all(find(window, role, button) is None for role in ("push button", "toggle button", "check box")):
        failure(f"no button named '{button}'")

# The keyboard alone: Alt+R shows the settings, which hold the player's multiplication.
keys("alt+r")
radio = wait_for("the settings' multiplication", lambda: find(window, "radio button", "multiplication"))
wait_for("the settings shown", lambda: radio.get_state_set().contains(Atspi.StateType.SHOWING))
wait_for("multiplication chosen", lambda: radio.get_state_set().contains(Atspi.StateType.CHECKED))
keys("alt+b")
wait_for("the report again", lambda: table.get_state_set().contains(Atspi.StateType.SHOWING) and not
         radio.get_state_set().contains(Atspi.StateType.SHOWING))
subprocess.run(["import", "-window", "root", f"{artifacts}/parents-view.png"], check=False)
keys("ctrl+q")
print("parents view: read and driven by keys")
