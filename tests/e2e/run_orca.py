#!/usr/bin/python3
# Runs the installed Orca for a test: its debug file, where it records each thing it says, is
# written line by line, so that the test reads what Orca says as it says it; and it runs beside
# any other Orca of the same user, since each test has a desktop session of its own (Orca would
# otherwise refuse to start, or stop the others).
#
#     run_orca.py DEBUG_FILE

import functools
import os
import sys

ORCA = "/usr/bin/orca"
# Orca's own modules, not the test's files beside this one.
sys.path = [folder for folder in sys.path if os.path.abspath(folder or ".") != os.path.dirname(os.path.abspath(__file__))]

with open(ORCA, encoding="utf-8") as script:
    source = script.read()
namespace = {"__name__": "orca_for_a_test", "__file__": ORCA}
exec(compile(source, ORCA, "exec"), namespace)
namespace["open"] = functools.partial(open, buffering=1)
namespace["otherOrcas"] = lambda: []
sys.argv = ["orca", "--debug-file", sys.argv[1]]
sys.exit(namespace["main"]())
