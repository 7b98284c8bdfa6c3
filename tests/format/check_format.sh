#!/bin/sh
# Lists every C++ source that clang-format would change and fails when there is one.
# Run `clang-format -i <file>` on the files it names.
set -u
format=$1
cd "$2" || exit 1
bad=$(find . \( -path './build*' -o -path './.git' -o -path './fuzz/corpus' \) -prune -o \
           \( -name '*.cpp' -o -name '*.h' \) -type f -print | sort |
      while read -r file; do
          "$format" --dry-run -Werror "$file" > /dev/null 2>&1 || echo "$file"
      done)
if [ -n "$bad" ]; then
    echo "not formatted as .clang-format says:"; echo "$bad"; exit 1
fi
echo "every source follows .clang-format"
