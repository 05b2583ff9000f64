# The shell tests' checks. Source it, then:
#   check WHAT ACTUAL REGEX   ACTUAL matches the extended REGEX whole, or the
#                             failure is counted and the test goes on
#   expect TEXT REGEX WHAT    a line of TEXT matches REGEX, or the test fails
#   fail WHAT                 ends the test with exit code 1, after the test's
#                             own on_failure (a screenshot, say) where it has one
#   checks_done               ends the test: 1 where a check failed, else 0
failures=0

check() {
    if [[ $2 =~ ^($3)$ ]]; then
        echo "ok   $1"
    else
        echo "FAIL $1: got '$2', want '$3'"
        failures=$((failures + 1))
    fi
}

fail() {
    echo "FAIL: $*" >&2
    if declare -F on_failure >/dev/null; then on_failure || true; fi
    exit 1
}

expect() {
    grep -Eq -- "$2" <<<"$1" || { printf '%s\n' "$1" >&2; fail "$3"; }
}

checks_done() {
    exit $((failures > 0))
}
