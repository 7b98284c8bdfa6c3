#!/usr/bin/env python3
"""Checks that every code block of docs/ADDING_A_DIALOG.md marked "<!-- as in PATH -->" stands
in that file of the source tree, line for line, so that the recipe's example is the code that
compiles.

Usage: check_recipe.py SOURCE_ROOT. Prints each block that is not found and exits 1.
"""

import os
import re
import sys

BLOCK = re.compile(r"<!-- as in (\S+) -->\n```\w*\n(.*?)\n```", re.DOTALL)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    with open(os.path.join(root, "docs/ADDING_A_DIALOG.md"), encoding="utf-8") as recipe:
        blocks = BLOCK.findall(recipe.read())
    failures = 0
    for path, block in blocks:
        with open(os.path.join(root, path), encoding="utf-8") as source:
            if block not in source.read():
                print(f"the recipe's block from {path} is not in that file:\n{block}\n")
                failures += 1
    if len(blocks) < 4:
        print(f"only {len(blocks)} checked blocks in the recipe")
        failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
