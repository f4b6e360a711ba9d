#!/usr/bin/env bash
# The command line as a person types it: a value after '=' or as the next
# word means the same, and every bad value stops the program with exit code 2
# and one line on standard error that names the option.
#   check_command_line.sh VANTOR_BINARY
set -uo pipefail

binary=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# Both spellings of a value play the same game.
"$binary" --simulate 1 --seed=5 --speed=instant --record="$work/equals" >/dev/null 2>"$work/err" ||
  { echo "check_command_line: --seed=5 failed: $(cat "$work/err")" >&2; status=1; }
"$binary" --simulate 1 --seed 5 --speed instant --record "$work/spaced" >/dev/null 2>"$work/err" ||
  { echo "check_command_line: --seed 5 failed: $(cat "$work/err")" >&2; status=1; }
if ! diff -r "$work/equals" "$work/spaced" >/dev/null; then
  echo "check_command_line: --seed=5 and --seed 5 recorded different games" >&2
  status=1
fi

# Each case: the word the message must name, then the arguments.
cases=(
  "--person|--person bogus --simulate 1"
  "--person|--person=bogus --simulate 1"
  "--person|--person allseeing --simulate 1"
  "--level|--level allseeing --simulate 1"
  "--level|--level bogus --simulate 1"
  "--seed|--seed -4 --simulate 1"
  "--seed|--seed 4294967296 --simulate 1"
  "--seed|--simulate 1 --seed"
  "--simulate|--simulate 0"
  "--speed|--speed slow --simulate 1"
  "--arena|--arena hard,expert --deals 2"
  "--deals|--arena hard,normal --deals 0"
  "--samples|--samples 1001 --simulate 1"
  "--think-ms|--think-ms 0 --simulate 1"
  "--think-ms|--arena hard,normal --think-ms 5001"
  "--jobs|--jobs=65 --simulate 1"
  "--lan|--lan maybe"
  "--port|--lan host --port 70000"
  "--broadcast|--lan host --broadcast 300.1.1.1"
  "--address|--lan host --address 127.0.0.1"
  "--timeout|--lan join --timeout 0"
  "--bogus|--bogus"
  "stray|stray"
)
for entry in "${cases[@]}"; do
  word=${entry%%|*}
  read -r -a args <<<"${entry#*|}"
  "$binary" "${args[@]}" >"$work/out" 2>"$work/err"
  code=$?
  lines=$(grep -c '' "$work/err")
  if ((code != 2)); then
    echo "check_command_line: '${args[*]}' exited $code, not 2" >&2
    status=1
  elif ((lines != 1)) || ! grep -qF -- "$word" "$work/err"; then
    echo "check_command_line: '${args[*]}' should say in one line what is wrong with $word; it said:" >&2
    cat "$work/err" >&2
    status=1
  fi
done

if ((status == 0)); then
  echo "check_command_line: both spellings agree; ${#cases[@]} bad command lines refused"
fi
exit $status
