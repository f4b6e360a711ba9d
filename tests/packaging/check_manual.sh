#!/usr/bin/env bash
# The manual page and `vantor --help` list the same options: every option that
# --help names has an entry under OPTIONS in the page, and every entry there is
# an option --help knows. The page is rendered with man, so the test sees what
# a reader sees. And every option the program's code compares an argument with
# (a string literal that is exactly "--name", outside tests/ and bench/) is
# listed by --help, so a new option cannot skip both.
#   check_manual.sh VANTOR_BINARY MANUAL_PAGE SOURCE_DIR
set -euo pipefail

binary=$1
page=$2
source_dir=$3

if ! command -v man >/dev/null 2>&1; then
  echo "check_manual: man is not installed (scripts/setup.sh installs man-db)" >&2
  exit 1
fi

help_text=$("$binary" --help)
rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E ascii -l "$page")

# Every --word anywhere in the help text.
mapfile -t help_options < <(grep -oE -- '--[a-z0-9][a-z0-9-]*' <<<"$help_text" | sort -u)
# The entry names under OPTIONS: the part of each term line (indented by
# seven) before the description starts (two spaces).
mapfile -t page_options < <(
  awk '/^OPTIONS$/ { inside = 1; next } /^[A-Z]/ { inside = 0 } inside && /^       -/ { print }' <<<"$rendered" |
    sed -E 's/^       //; s/  .*//' | grep -oE -- '--[a-z0-9][a-z0-9-]*' | sort -u)

if ((${#help_options[@]} < 5)); then
  echo "check_manual: found only ${#help_options[@]} options in '$binary --help':" >&2
  printf '%s\n' "$help_text" >&2
  exit 1
fi

# Sets, not `printf | grep -q`: with pipefail an early grep exit makes printf
# fail on a closed pipe, which would read as "not found".
declare -A in_help=() in_page=()
for option in "${help_options[@]}"; do in_help[$option]=1; done
for option in "${page_options[@]}"; do in_page[$option]=1; done

status=0
for option in "${help_options[@]}"; do
  if [[ -z ${in_page[$option]:-} ]]; then
    echo "check_manual: '$option' is in --help but has no entry under OPTIONS in $page" \
      "(add a .TP entry for it to packaging/vantor.6.in)" >&2
    status=1
  fi
done
for option in "${page_options[@]}"; do
  if [[ -z ${in_help[$option]:-} ]]; then
    echo "check_manual: $page has an entry for '$option', which --help does not list" >&2
    status=1
  fi
done
# "file:"--name"" pairs from the code that reads the command line.
while IFS= read -r hit; do
  file=${hit%%:*}
  option=${hit#*:}
  option=${option//\"/}
  if [[ -z ${in_help[$option]:-} ]]; then
    echo "check_manual: the code compares arguments with '$option' (${file#"$source_dir"/}) but --help does not list it" >&2
    status=1
  fi
done < <(grep -roE --include='*.cpp' --include='*.h' --exclude-dir=tests --exclude-dir=bench \
           --exclude-dir='build*' --exclude-dir='.git' -- '"--[a-z0-9][a-z0-9-]*"' "$source_dir" | sort -u)

if ((status == 0)); then
  echo "check_manual: the page and --help agree on ${#help_options[@]} options"
fi
exit $status
