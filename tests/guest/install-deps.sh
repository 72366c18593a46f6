#!/bin/sh
# Debian packages the guest tests need (run_guest.sh). Safe to run again.
# The list lives with the others in tools/deps.sh.
set -eu
exec sh "$(cd "$(dirname "$0")/../.." && pwd)/tools/deps.sh" guest
