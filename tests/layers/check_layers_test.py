#!/usr/bin/python3
"""scripts/check-layers on small source trees: a front end below the device link fails the check,
the device link's own passes.

Usage: check_layers_test.py CHECK_LAYERS
"""

import os
import subprocess
import sys
import tempfile

FRONT_END = "#pragma once\nclass IFrontEnd;\n"

CASES = [
    # (what, {path: text}, passes, words the failure names)
    ("song/ includes the front end", {"song/Decode.cpp": '#include "FrontEnd.h"\n'}, False, "song/Decode.cpp uses a front end"),
    ("smf/ takes a front end", {"smf/Read.h": "void Read(IFrontEnd& owner);\n"}, False, "smf/Read.h uses a front end"),
    ("library/ includes the front end", {"library/Add.cpp": '#include "FrontEnd.h"\n'}, False, "library/Add.cpp uses a front end"),
    ("app/ reaches for a process-wide one", {"app/Road.cpp": "void F() { CurrentFrontEnd().ShowMessage(\"x\"); }\n"},
     False, "app/Road.cpp reaches for a process-wide front end"),
    ("the device link reports to its own", {"devlink/Link.cpp": '#include "FrontEnd.h"\nvoid Send(IFrontEnd& owner);\n'},
     True, ""),
]


def run(check, files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in {"platform/FrontEnd.h": FRONT_END, **files}.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        return subprocess.run([sys.executable, check, root], capture_output=True, text=True)


def main():
    check = sys.argv[1]
    failed = 0
    for what, files, passes, words in CASES:
        result = run(check, files)
        if passes != (result.returncode == 0) or words not in result.stderr:
            print(f"FAIL {what}: exit {result.returncode}\n{result.stderr}")
            failed += 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
