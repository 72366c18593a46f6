#!/bin/sh
# Generates the locales that the tests and the screenshots run Vellomin
# under: ru_RU.UTF-8 and en_US.UTF-8 (C.UTF-8 comes with Debian). Needs the
# locales package (tools/deps.sh installs it).
set -eu
missing=""
for name in ru_RU.UTF-8 en_US.UTF-8; do
    # locale -a spells them ru_RU.utf8.
    locale -a | grep -qx "${name%.UTF-8}.utf8" || missing="$missing $name"
done
[ -n "$missing" ] || exit 0
if [ "$(id -u)" -ne 0 ]; then
    exec sudo "$0" "$@"
fi
for name in $missing; do
    grep -q "^$name UTF-8" /etc/locale.gen \
        || sed -i "s/^# *$name UTF-8/$name UTF-8/" /etc/locale.gen
    grep -q "^$name UTF-8" /etc/locale.gen || echo "$name UTF-8" >>/etc/locale.gen
done
locale-gen >/dev/null
