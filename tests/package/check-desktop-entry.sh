#!/usr/bin/env bash
# Checks that a desktop entry passes the file it opens to the program: its Exec line names
# the file by one field code (%f or %F), which no validator requires, and opening files
# through it as a file manager does (GLib's launcher), with a stand-in for the program on
# PATH, starts the program with the file as its one argument, whatever the file's name.
#   tests/package/check-desktop-entry.sh zarvex.desktop
set -uo pipefail

entry=${1:?usage: check-desktop-entry.sh ENTRY.desktop}
program=zarvex
source "$(dirname "$0")/problems.sh"
mkdir "$scratch/bin"
# The stand-in writes its arguments, one a line, and only then names the file: the check
# reads a whole list or none.
cat >"$scratch/bin/$program" <<'EOF'
#!/bin/sh
printf '%s\n' "$@" >"$ZARVEX_ARGS.part" && mv "$ZARVEX_ARGS.part" "$ZARVEX_ARGS"
EOF
chmod +x "$scratch/bin/$program"

# GLib adds the file to an Exec line that takes none, other launchers do not: the line itself
# must say where the file goes, once, as a word of its own; and as a name, not a URL (%u, %U),
# for the program opens names.
exec_line=$(sed -n 's/^Exec=//p' "$entry" | head -n 1)
read -ra words <<<"$exec_line"
codes=0
for word in "${words[@]}"; do
  [[ "$word" == %[fF] ]] && codes=$((codes + 1))
done
[[ $codes -eq 1 ]] || problem "the Exec line '$exec_line' has $codes of the field codes %f, %F, not one"

# Names a file manager hands over: plain, with a space, with characters a shell would read.
opened=0
for name in "swarm.zvx" "my swarm.zvx" "it's \$HOME & (1).zvx"; do
  file="$scratch/$name"
  : >"$file"
  args="$scratch/args-$opened"
  opened=$((opened + 1))
  if ! env -u DISPLAY PATH="$scratch/bin:$PATH" ZARVEX_ARGS="$args" \
      gio launch "$entry" "$file" >/dev/null 2>"$scratch/gio-error"; then
    problem "gio could not launch $entry with '$name': $(cat "$scratch/gio-error")"
    continue
  fi
  # The launcher does not wait for the program.
  for _ in $(seq 100); do
    [[ -e "$args" ]] && break
    sleep 0.1
  done
  if [[ ! -e "$args" ]]; then
    problem "opening '$name' through $entry did not start $program from PATH"
  elif [[ "$(cat "$args")" != "$file" ]]; then
    problem "opening '$name' through $entry passed [$(tr '\n' '|' <"$args")], not the file"
  fi
done

problems_report "$entry"
