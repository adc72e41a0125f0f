#!/usr/bin/env bash
# Checks what a reviewer should never have to: the formatting of every tracked C++ file
# (clang-format with the repository's .clang-format) and every tracked shell script
# (shellcheck): the *.sh files and the files without an extension that start with a
# shell's #! line; and that no folder of the window includes from a folder above it.
# Exits non-zero on any finding. scripts/test.sh runs it.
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

# The window's folders lie in layers: the shell (window/, the adapter QtWizardWindow
# among it) over the form (window/form/) over the controls and the placement
# (window/widgets/, window/placement/). An include runs down, never back up.
echo "== includes: no folder of the window reaches above itself =="
mapfile -t shell_headers < <(git ls-files -- 'window/*.h' | grep -v '^window/.*/.*' | xargs -n 1 basename)
upward_includes() { # FOLDER NAME...: includes in FOLDER of any NAME ("form/" stands for a folder)
  local folder=$1 name
  shift
  for name in "$@"; do
    git grep -n -F "#include \"$name" -- "$folder" || true
  done
}
upward=$( {
  upward_includes window/widgets form/ "${shell_headers[@]}"
  upward_includes window/placement form/ "${shell_headers[@]}"
  upward_includes window/form QtWizardWindow.h
} )
if [ -n "$upward" ]; then
  printf 'An include runs back up:\n%s\n' "$upward"
  status=1
fi

# The logic knows no threads: where a request runs is the window's business
# (window/WorkerThreadTransport.h).
echo "== the logic names no thread =="
if git grep -n -i -w -E 'threads?' -- 'logic/*.h' 'logic/*.cpp'; then
  status=1
fi

exit "$status"
