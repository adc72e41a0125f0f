#!/usr/bin/env bash
# Checks what a reviewer should never have to: the formatting of every tracked C++ file
# (clang-format with the repository's .clang-format) and every tracked shell script
# (shellcheck): the *.sh files and the files without an extension that start with a
# shell's #! line. Exits non-zero on any finding. scripts/test.sh runs it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/ensure-packages.sh test

status=0

mapfile -t cxx_files < <(git ls-files -- '*.cpp' '*.h')
echo "== formatting: clang-format on ${#cxx_files[@]} C++ files =="
clang-format --dry-run --Werror "${cxx_files[@]}" || status=1

shell_scripts=()
while IFS= read -r file; do
  case "$(basename "$file")" in
    *.sh) shell_scripts+=("$file") ;;
    *.*) ;;
    *)
      if [ -f "$file" ] && head -n 1 "$file" | grep -qE '^#! *(/usr)?/bin/(env +)?(sh|bash|dash|ksh)( |$)'; then
        shell_scripts+=("$file")
      fi
      ;;
  esac
done < <(git ls-files)
echo "== shell scripts: shellcheck on ${#shell_scripts[@]} files =="
# -x: a script is checked together with the files it sources, whatever else is listed.
shellcheck -x "${shell_scripts[@]}" || status=1

exit "$status"
