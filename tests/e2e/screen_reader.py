#!/usr/bin/python3
# What the running game tells a screen reader, read through the accessibility bus while a game is
# set up and played with the keyboard alone (xdotool): the windows' roles, the problem as one
# sentence, what each answer did, the progress, the play-again question with the end it
# follows, the error box, the keys of the operations. Each thing is said once, counted on the
# events a screen reader speaks:
# - a notification coming up (object:state-changed:showing, 1) with the words as its name;
# - the answer entry taking the focus (object:state-changed:focused, 1), read with its
#   description, which holds the problem;
# - a window of the alert role activated (window:activate), read whole.
# The clock says nothing while it counts down without the focus. Prints what it heard; exits
# non-zero at the first thing missing or said twice.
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
heard = []  # (event type, detail1, role, name, description) in the order they came


def describe(accessible):
    try:
        return accessible.get_role_name(), accessible.get_name(), accessible.get_description()
    except GLib.Error:
        return "?", "?", "?"


def on_event(event):
    heard.append((event.type, event.detail1) + describe(event.source))


listener = Atspi.EventListener.new(on_event)
for kind in ("object:state-changed:showing", "object:state-changed:focused", "window:activate",
             "object:text-changed", "object:property-change:accessible-value"):
    listener.register(kind)


def pump(seconds):
    context = GLib.MainContext.default()
    end = time.time() + seconds
    while time.time() < end:
        if not context.iteration(False):
            time.sleep(0.01)


def failure(what):
    subprocess.run(["import", "-window", "root", f"{artifacts}/failure-screen-reader.png"], check=False)
    print("FAIL: " + what, file=sys.stderr)
    print("heard:\n  " + "\n  ".join(map(str, heard[-30:])), file=sys.stderr)
    sys.exit(1)


def wait_for(what, predicate, seconds=10):
    end = time.time() + seconds
    while time.time() < end:
        result = predicate()
        if result:
            return result
        pump(0.05)
    failure(what)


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


def spoken(events):
    """What a screen reader speaks for these events, one entry per time it speaks."""
    said = []
    for kind, detail, role, name, description in events:
        if kind == "object:state-changed:showing" and detail == 1 and role == "notification":
            said.append(name)
        elif kind == "object:state-changed:focused" and detail == 1 and name == "Ta réponse":
            said.append(description)
        elif kind == "window:activate" and role == "alert":
            said.append("alert " + name)
    return said


def settled(mark):
    """Pumps until the game has said nothing new for a while; returns what it said since mark."""
    quiet_since, count = time.time(), len(spoken(heard[mark:]))
    end = time.time() + 10
    while time.time() - quiet_since < 0.8 and time.time() < end:
        pump(0.05)
        now = len(spoken(heard[mark:]))
        if now != count:
            quiet_since, count = time.time(), now
    return spoken(heard[mark:])


def said_once(mark, pattern):
    """Exactly one thing was said since mark, and it matches pattern."""
    regex = re.compile(pattern)
    wait_for(f"something said matching '{pattern}'",
             lambda: any(regex.fullmatch(words) for words in spoken(heard[mark:])))
    said = settled(mark)
    if len(said) != 1 or not regex.fullmatch(said[0]):
        failure(f"'{pattern}' said once, not {said}")
    return said[0]


application = wait_for("the game on the accessibility bus", game, 20)
main = wait_for("the main window as a frame", lambda: find(application, "frame", "VOSTREL"))
entry = wait_for("the answer entry", lambda: find(main, "text", "Ta réponse"))
progress = wait_for("the progress", lambda: find(main, "text", "Bonnes réponses"))
clock = wait_for("the clock", lambda: find(main, "text", "Temps restant"))
wait_for("the first problem", lambda: re.fullmatch(r"\d+ plus \d+ égale", entry.get_description()))
print("first problem:", entry.get_description(), "| progress:", progress.get_description())
if progress.get_description() != "0 sur 2":
    failure("the progress read as '0 sur 2'")


# The clock counts down in silence while the child is at the answer, and can be read.
def clock_text():
    return Atspi.Text.get_text(clock, 0, -1)


def counted_down(seen):
    if clock_text() != seen[-1]:
        seen.append(clock_text())
    return len(seen) > 2


mark = len(heard)
shown = [clock_text()]
wait_for("the clock counting two seconds", lambda: counted_down(shown), 5)
changes = [e for e in heard[mark:] if e[3] == "Temps restant" and e[0] != "object:state-changed:focused"]
if changes:
    failure(f"the clock was heard while it counted without the focus: {changes}")
print("clock: silent, reads", clock_text())

# The error box is an alert.
typed("abc")
keys("Return")
wait_for("the error box as an alert", lambda: window_of_focus() == ("alert", "vostrel"))
keys("Return")
wait_for("the main window back", lambda: window_of_focus() == ("frame", "VOSTREL"))
keys("BackSpace", "BackSpace", "BackSpace")  # the text that was not a number stays in the entry

# The parent: "Paramètres du jeu" from the menu with F10, multiplication with Alt+M, the
# largest number 1, the clock off, "OK". The keys of the operations are the radio buttons'
# and the dialog's description says them.
keys("F10", "Return")
wait_for("the settings as a dialog", lambda: window_of_focus() == ("dialog", "Paramètres du jeu"))
settings = find(application, "dialog", "Paramètres du jeu")
for operation, binding in (("addition", "Alt+A"), ("soustraction", "Alt+S"), ("multiplication", "Alt+M")):
    button = find(settings, "radio button", operation)
    if Atspi.Action.get_key_binding(button, 0) != binding:
        failure(f"'{operation}' has the key binding '{Atspi.Action.get_key_binding(button, 0)}'")
    if f"{binding} {operation}" not in settings.get_description():
        failure(f"the settings' description '{settings.get_description()}' does not say {binding}")
print("keys:", settings.get_description())
keys("alt+m", "Tab")
typed("1")
keys(*["Tab"] * 7)
ok = find(settings, "push button", "OK")
wait_for("the focus on OK", lambda: ok.get_state_set().contains(Atspi.StateType.FOCUSED))
mark = len(heard)
keys("Return")
said_once(mark, r"0 fois 0 égale")
subprocess.run(["import", "-window", "root", f"{artifacts}/screen-reader-new-game.png"], check=False)

# The child: a right answer, a wrong one, the winning one.
for answer, said, progress_after in (("0", r"Bravo ! 0 fois 0 égale", "1 sur 2"),
                                     ("5", r"Essaie encore\. 0 fois 0 égale", "1 sur 2")):
    mark = len(heard)
    typed(answer)
    keys("Return")
    words = said_once(mark, said)
    wait_for(f"the answer entry described as '{words}'", lambda: entry.get_description() == words)
    print("heard:", words, "| progress:", progress.get_description())
    wait_for(f"the progress read as '{progress_after}'", lambda: progress.get_description() == progress_after)

mark = len(heard)
typed("0")
keys("Return")
said_once(mark, r"alert Gagné !")
wait_for("the won game's question focused", lambda: window_of_focus() == ("alert", "Gagné !"))
question = find(application, "alert", "Gagné !")
labels = [describe(a)[1] for a in descendants(question) if describe(a)[0] == "label"]
if labels != ["Veux-tu recommencer ?"]:
    failure(f"the question in the alert: {labels}")
print("heard: alert", question.get_name(), *labels)
subprocess.run(["import", "-window", "root", f"{artifacts}/screen-reader-won.png"], check=False)
mark = len(heard)
keys("Return")  # "OUI"
print("heard after OUI:", said_once(mark, r"0 fois 0 égale"))

# Lost with three wrong answers; "NON" ends the game.
for _ in range(2):
    mark = len(heard)
    typed("5")
    keys("Return")
    said_once(mark, r"Essaie encore\. 0 fois 0 égale")
mark = len(heard)
typed("5")
keys("Return")
said_once(mark, r"alert Perdu !")
wait_for("the lost game's question focused", lambda: window_of_focus() == ("alert", "Perdu !"))
print("heard: alert Perdu ! Veux-tu recommencer ?")
keys("Tab", "Return")  # "NON"
print("screen reader: ok")
