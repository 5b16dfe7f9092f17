#!/bin/sh
# Fails when a C++ source file differs from the project's clang-format style.
set -eu
cd "$(dirname "$0")/.."
git ls-files -co --exclude-standard -- '*.cpp' '*.h' | grep -v '^build' |
    xargs clang-format --dry-run -Werror
