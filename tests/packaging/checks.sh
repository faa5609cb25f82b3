# Sourced by the packaging tests: named checks, counted, and the closing line that ctest
# reads.
failures=0 checks=0

# check <what is expected> <shell condition, evaluated>
check() {
    checks=$((checks + 1))
    if ! eval "$2"; then
        echo "FAIL: $1"
        failures=$((failures + 1))
    fi
}

# Ends the test: a failed check of its own, then the count.
give_up() {
    checks=$((checks + 1)) failures=$((failures + 1))
    echo "FAIL: $1"
    finish
}

finish() {
    echo "$((checks - failures)) passed, $failures failed"
    [ $failures = 0 ]
    exit
}
