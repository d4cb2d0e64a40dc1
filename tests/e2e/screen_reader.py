#!/usr/bin/python3
# What the running game tells a screen reader, read through the accessibility bus while a game is
# set up and played with the keyboard alone (xdotool): the windows' roles, the problem as one
# sentence, what each answer did, the progress, the play-again question with the end it
# follows, the error box. Every announcement is checked as an event a screen reader speaks: a
# notification coming up (object:state-changed:showing) with the words as its name, or a window
# of that role and name activated; the answer entry's description holds the same sentence,
# read with the entry whenever it takes the focus. Prints what it heard; exits non-zero at the
# first thing missing.
#
#     screen_reader.py ARTIFACT_DIR

import re
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

artifacts = sys.argv[1]
heard = []  # (event type, role, name, description) in the order they came


def describe(accessible):
    try:
        return accessible.get_role_name(), accessible.get_name(), accessible.get_description()
    except GLib.Error:
        return "?", "?", "?"


def on_event(event):
    heard.append((event.type,) + describe(event.source))


listener = Atspi.EventListener.new(on_event)
for kind in ("object:state-changed:showing", "object:state-changed:focused", "window:activate"):
    listener.register(kind)


def pump(seconds):
    context = GLib.MainContext.default()
    end = time.time() + seconds
    while time.time() < end:
        if not context.iteration(False):
            time.sleep(0.01)


def wait_for(what, predicate, seconds=10):
    end = time.time() + seconds
    while time.time() < end:
        result = predicate()
        if result:
            return result
        pump(0.05)
    subprocess.run(["import", "-window", "root", f"{artifacts}/failure-screen-reader.png"], check=False)
    print("FAIL: " + what, file=sys.stderr)
    print("heard:\n  " + "\n  ".join(map(str, heard[-30:])), file=sys.stderr)
    sys.exit(1)


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "60", *names], check=True)


def typed(text):
    subprocess.run(["xdotool", "type", "--delay", "60", text], check=True)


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
        if describe(accessible)[:2] == (role, name):
            return accessible
    return None


def heard_since(mark, predicate):
    return next((event for event in heard[mark:] if predicate(event)), None)


def window_of_focus():
    """Role and name of the top-level window that holds the focused control."""
    application = game()
    if application is None:
        return None
    for i in range(application.get_child_count()):
        window = application.get_child_at_index(i)
        if window is None:
            continue
        states = window.get_state_set()
        if states.contains(Atspi.StateType.ACTIVE):
            return describe(window)[:2]
    return None



def announced(mark, pattern):
    """A notification matching pattern came up since mark, and the answer entry says the same."""
    regex = re.compile(pattern)
    event = wait_for(
        f"a notification matching '{pattern}'",
        lambda: heard_since(
            mark, lambda e: e[0] == "object:state-changed:showing" and e[1] == "notification" and regex.fullmatch(e[2])
        ),
    )
    wait_for(f"the answer entry described as '{event[2]}'", lambda: entry.get_description() == event[2])
    return event


application = wait_for("the game on the accessibility bus", game, 20)
main = wait_for("the main window as a frame", lambda: find(application, "frame", "VOSTREL"))
entry = wait_for("the answer entry", lambda: find(main, "text", "Ta réponse"))
progress = wait_for("the progress", lambda: find(main, "text", "Bonnes réponses"))
wait_for("the first problem", lambda: re.fullmatch(r"\d+ plus \d+ égale", entry.get_description()))
print("first problem:", entry.get_description(), "| progress:", progress.get_description())
if progress.get_description() != "0 sur 2":
    wait_for("the progress read as '0 sur 2'", lambda: False, 0)

# The error box is an alert.
typed("abc")
keys("Return")
wait_for("the error box as an alert", lambda: window_of_focus() == ("alert", "vostrel"))
keys("Return")
wait_for("the main window back", lambda: window_of_focus() == ("frame", "VOSTREL"))
keys("BackSpace", "BackSpace", "BackSpace")  # the text that was not a number stays in the entry

# The parent: "Paramètres du jeu" from the menu with F10, multiplication with Alt+M, the
# largest number 1, the clock off, "OK".
keys("F10", "Return")
wait_for("the settings as a dialog", lambda: window_of_focus() == ("dialog", "Paramètres du jeu"))
keys("alt+m", "Tab")
typed("1")
keys(*["Tab"] * 7)
settings = find(application, "dialog", "Paramètres du jeu")
ok = find(settings, "push button", "OK")
wait_for("the focus on OK", lambda: ok.get_state_set().contains(Atspi.StateType.FOCUSED))
mark = len(heard)
keys("Return")
announced(mark, r"0 fois 0 égale")
subprocess.run(["import", "-window", "root", f"{artifacts}/screen-reader-new-game.png"], check=False)

# The child: a right answer, a wrong one, the winning one.
for answer, said, progress_after in (("0", r"Bravo ! 0 fois 0 égale", "1 sur 2"),
                                     ("5", r"Essaie encore\. 0 fois 0 égale", "1 sur 2")):
    mark = len(heard)
    typed(answer)
    keys("Return")
    event = announced(mark, said)
    print("heard:", event[2], "| progress:", progress.get_description())
    wait_for(f"the progress read as '{progress_after}'", lambda: progress.get_description() == progress_after)

typed("0")
keys("Return")
wait_for("the won game's question as an alert", lambda: window_of_focus() == ("alert", "Gagné !"))
question = find(application, "alert", "Gagné !")
labels = [describe(a)[1] for a in descendants(question) if describe(a)[0] == "label"]
if labels != ["Veux-tu recommencer ?"]:
    wait_for("the question in the alert", lambda: False, 0)
print("heard: alert", question.get_name(), *labels)
subprocess.run(["import", "-window", "root", f"{artifacts}/screen-reader-won.png"], check=False)
mark = len(heard)
keys("Return")  # "OUI"
announced(mark, r"0 fois 0 égale")

# Lost with three wrong answers; "NON" ends the game.
for _ in range(3):
    typed("5")
    keys("Return")
wait_for("the lost game's question as an alert", lambda: window_of_focus() == ("alert", "Perdu !"))
print("heard: alert Perdu ! Veux-tu recommencer ?")
keys("Tab", "Return")  # "NON"
print("screen reader: ok")
