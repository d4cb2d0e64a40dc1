#!/usr/bin/python3
# Plays the game with the keyboard alone (xdotool) while Orca runs, and reads what Orca said
# from its debug file: each answer, the question at a game's end and the next problem said
# once, the settings dialog with the keys of its operations, the operation chosen by its letter
# said to be selected, the edits named as they take the focus. Prints what Orca said at each
# step; exits non-zero at the first thing missing or said twice.
#
#     orca_play.py TRANSCRIPT

import re
import subprocess
import sys
import time

transcript = sys.argv[1]
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'\s*[{\[]")


def said():
    """Everything Orca has said so far, without the echo of the keys pressed."""
    words = []
    with open(transcript, encoding="utf-8", errors="replace") as record:
        for line in record:
            match = SPOKEN.search(line)
            # Keys are echoed with a space after their name ("tab ", "0 ").
            if match and not match.group(1).endswith(" "):
                words.append(match.group(1))
    return words


def failure(what, since=0):
    print("FAIL: " + what, file=sys.stderr)
    print("Orca said:\n  " + "\n  ".join(said()[since:]), file=sys.stderr)
    sys.exit(1)


def wait_said(since, pattern, seconds=15):
    regex = re.compile(pattern)
    end = time.time() + seconds
    while time.time() < end:
        if any(regex.fullmatch(words) for words in said()[since:]):
            return
        time.sleep(0.1)
    failure(f"Orca did not say '{pattern}'", since)


def settled(since):
    """Waits until Orca has said nothing new for a while; returns what it said since."""
    count, quiet_since, end = len(said()), time.time(), time.time() + 20
    while time.time() - quiet_since < 1.5 and time.time() < end:
        time.sleep(0.1)
        if len(said()) != count:
            count, quiet_since = len(said()), time.time()
    return said()[since:]


def once(since, pattern):
    """pattern is said exactly once since the mark."""
    wait_said(since, pattern)
    words = settled(since)
    times = sum(1 for w in words if re.fullmatch(pattern, w))
    if times != 1:
        failure(f"'{pattern}' said {times} times", since)
    print("said:", " | ".join(words))


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "80", *names], check=True)


def typed(text):
    subprocess.run(["xdotool", "type", "--delay", "80", text], check=True)


def mark():
    return len(said())


PROBLEM = r"(notification )?0 fois 0 égale\."

wait_said(0, r"\d+ plus \d+ égale\.")
settled(0)

# The parent: the settings from the menu with F10, its description with the keys of the
# operations, multiplication by its letter, the edits named on the way to "OK".
at = mark()
keys("F10", "Return")
wait_said(at, r"Paramètres du jeu dialog Choix de l'opération : "
              r"Alt\+A addition, Alt\+S soustraction, Alt\+M multiplication\.")
wait_said(at, r"OK push button\.")
at = mark()
keys("alt+m")
wait_said(at, r"selected radio button")
if "not selected radio button" in settled(at):
    failure("multiplication said not to be selected", at)
at = mark()
keys("Tab")
wait_said(at, r"nombre max utilisé text\.")
typed("1")
for name in (r"horloge check box not checked\.", r"temps limite text\.", r"nombre d'erreurs max text\."):
    at = mark()
    keys("Tab")
    wait_said(at, name)
keys("Tab", "Tab", "Tab", "Tab")
wait_said(at, r"OK push button\.")
settled(at)
at = mark()
keys("Return")
once(at, PROBLEM)

# The child: a right answer, a wrong one, the winning one, "OUI".
for answer, outcome in (("0", r"notification Bravo ! 0 fois 0 égale\."),
                        ("5", r"notification Essaie encore\. 0 fois 0 égale\.")):
    at = mark()
    typed(answer)
    keys("Return")
    once(at, outcome)
at = mark()
typed("0")
keys("Return")
wait_said(at, r"Veux-tu recommencer \?")
once(at, r"alert Gagné !")
at = mark()
keys("Return")
once(at, PROBLEM)

# Lost with three wrong answers; "NON" ends the game.
for _ in range(2):
    at = mark()
    typed("5")
    keys("Return")
    once(at, r"notification Essaie encore\. 0 fois 0 égale\.")
at = mark()
typed("5")
keys("Return")
once(at, r"alert Perdu !")
at = mark()
keys("Tab")
wait_said(at, r"NON push button\.")
keys("Return")
print("orca: ok")
