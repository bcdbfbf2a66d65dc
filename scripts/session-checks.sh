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

# The clipboard holders that the programs whose messages are in the LOG files started, by
# their ids: those of other programs on the machine are none of a check's business.
holder_ids() {
    sed -n 's/.*clipboard: holder \([0-9][0-9]*\) keeps the message.*/\1/p' "$@" 2>/dev/null
}

# running PID: the process runs; one that ended and waits to be reaped does not.
running() {
    [ -r "/proc/$1/stat" ] && [ "$(sed 's/^.*) \(.\).*/\1/' "/proc/$1/stat" 2>/dev/null)" != Z ]
}

# holders_run LOG...: a holder started by those programs runs.
holders_run() {
    local id
    for id in $(holder_ids "$@"); do
        running "$id" && return 0
    done
    return 1
}

end_holders() {
    local id
    for id in $(holder_ids "$@"); do
        running "$id" && kill "$id" 2>/dev/null
    done
}
