#!/usr/bin/python3
# A desktop entry as a desktop reads and starts it, with GLib: prints its Name as GLib reads it,
# then a NUL, then starts its command as GLib does for GNOME's menus and waits for it to end.
# The command's standard output is this one's.
# Usage: launch_entry.py FILE
import os
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

path = sys.argv[1]
keys = GLib.KeyFile()
keys.load_from_file(path, GLib.KeyFileFlags.NONE)
sys.stdout.buffer.write(keys.get_string("Desktop Entry", "Name").encode() + b"\0")
sys.stdout.flush()

entry = Gio.DesktopAppInfo.new_from_filename(path)
if entry is None:
    sys.exit("GLib refuses the entry " + path)
started = []
entry.launch_uris_as_manager([], None, GLib.SpawnFlags.DO_NOT_REAP_CHILD, None, None,
                             lambda info, pid, data: started.append(pid), None)
for pid in started:
    os.waitpid(pid, 0)
if len(started) != 1:
    sys.exit("GLib started %d commands" % len(started))
