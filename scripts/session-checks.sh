# Sourced by the scripts that check the real program on a virtual X server: counted checks,
# waiting for what a program does in its own time, and the clipboard as another program
# reads it. The sourcing script sets label, the name its lines start with, and may define
# failure_details NAME to log what it knows when a check fails.
passed=0
failed=0

# check NAME COMMAND...: one line for the check, counted.
check() {
    local name=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
        echo "ok    $label: $name"
    else
        failed=$((failed + 1))
        echo "FAIL  $label: $name"
        if declare -F failure_details >/dev/null; then
            failure_details "$name"
        fi
    fi
}

# wait_until SECONDS COMMAND...: true as soon as COMMAND succeeds, false after SECONDS.
wait_until() {
    local deadline=$(($(date +%s) + $1))
    shift
    until "$@"; do
        [ "$(date +%s)" -ge "$deadline" ] && return 1
        sleep 0.1
    done
}

clipboard_is() {
    [ "$(xclip -o -selection clipboard 2>/dev/null)" = "$1" ]
}
