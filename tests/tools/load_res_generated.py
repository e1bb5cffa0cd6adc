#!/usr/bin/env python3
"""The shipped res_zarvok/scripts/load_res.lua is what scripts/make_assets writes.

The generator is the script's source: a change made to the committed script alone would be
lost the next time the assets are made, and one made to the generator alone would never
reach the game. Writes the script with the generator's own function (which needs only
iconv) and compares it with the committed one byte for byte.

Usage: load_res_generated.py REPOSITORY_ROOT
"""

import difflib
import os
import sys
import tempfile
import types


def main():
    root = sys.argv[1]
    path = os.path.join(root, "scripts", "make_assets")
    # The generator has no .py suffix: its text is run as a module of its own.
    make_assets = types.ModuleType("make_assets")
    make_assets.__file__ = path
    with open(path, encoding="utf-8") as f:
        exec(compile(f.read(), path, "exec"), make_assets.__dict__)
    committed_path = os.path.join(root, "res_zarvok", "scripts", "load_res.lua")
    with tempfile.TemporaryDirectory() as work:
        make_assets.WORK = work
        written_path = os.path.join(work, "load_res.lua")
        make_assets.make_load_res(written_path)
        with open(written_path, "rb") as f:
            written = f.read()
    with open(committed_path, "rb") as f:
        committed = f.read()
    if written == committed:
        print("res_zarvok/scripts/load_res.lua is what scripts/make_assets writes")
        return 0
    diff = difflib.unified_diff(committed.decode("gbk").splitlines(),
                                written.decode("gbk").splitlines(),
                                "res_zarvok/scripts/load_res.lua", "written by scripts/make_assets",
                                lineterm="")
    print("res_zarvok/scripts/load_res.lua differs from what scripts/make_assets writes:")
    for line in diff:
        print(line)
    return 1


if __name__ == "__main__":
    sys.exit(main())
