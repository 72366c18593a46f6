# Sourced by run.sh and test.sh. `step LOG CMD...` runs CMD; with
# VELLOMIN_QUIET=1 its output goes to LOG and is shown only if it fails.
quiet=${VELLOMIN_QUIET:-0}

step() {
    log=$1
    shift
    if [ "$quiet" != 1 ]; then
        "$@"
        return
    fi
    mkdir -p "$(dirname "$log")"
    "$@" >"$log" 2>&1 || {
        status=$?
        cat "$log" >&2
        return "$status"
    }
}
