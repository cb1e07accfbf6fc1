# The tally of a check script, which sources this: each problem is told on standard error under
# the script's name and counted, and problems_report fails the script when there were any. The
# script also gets a scratch folder of its own, removed when it exits.
check_name=$(basename "$0" .sh)
problems=0
problem() {
  echo "$check_name: $*" >&2
  problems=$((problems + 1))
}

# Ends the script with status 1 after a count of the problems with WHAT, if there were any.
problems_report() {
  if [[ $problems -ne 0 ]]; then
    echo "$check_name: $problems problem(s) with $*" >&2
    exit 1
  fi
}

scratch=$(mktemp -d "/tmp/zarvex-${check_name#check-}-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
