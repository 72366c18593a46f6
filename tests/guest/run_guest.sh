#!/usr/bin/env bash
# Runs one test binary as the only program of a throwaway QEMU guest that has
# the real kernel HID stack (hid, uhid, hid-generic, hidraw), and exits with
# the test's exit status. See README.md beside this file.
set -uo pipefail

usage() {
    cat >&2 <<'EOF'
usage: run_guest.sh [options] [--] TEST_BINARY [ARGS...]
  --uhid-device PATH   virtual device binary (default: $VELLOMIN_UHID_DEVICE,
                       else uhid_device beside TEST_BINARY)
  --device 'ARGS'      start a uhid_device with ARGS (shell words) before the
                       test; its node is exported as VELLOMIN_GUEST_HIDRAW_<n>
                       and its log is printed. Repeatable.
  --timeout SEC        hard limit for the whole guest run (default 240)
  --save-logs DIR      also write the guest's logs (device*.log ...) to DIR;
                       NAME.b64 ones are decoded to NAME
                       (default: $VELLOMIN_GUEST_SAVE_LOGS)
  --keep               keep the temp dir (path is printed)
  --host-root          give the guest this machine's / read-only (virtio-9p,
                       tmpfs overlay) and run TEST_BINARY chrooted there, by
                       its host path, nothing copied
  --wine               --host-root plus a prepared wine prefix (WINEPREFIX)
Environment: VELLOMIN_GUEST_ACCEL=auto|kvm|tcg, VELLOMIN_GUEST_KERNEL=/boot/vmlinuz-X,
  VELLOMIN_GUEST_CACHE=DIR, VELLOMIN_GUEST_SKIP_MISSING=1 (exit 77 if qemu or
  the kernel is missing, instead of failing).
EOF
}

die() { echo "run_guest: $*" >&2; exit 125; }

missing() {
    if [[ ${VELLOMIN_GUEST_SKIP_MISSING:-0} == 1 ]]; then
        echo "run_guest: SKIP: $* (VELLOMIN_GUEST_SKIP_MISSING=1)" >&2
        exit 77
    fi
    echo "run_guest: missing dependency: $*" >&2
    echo "run_guest: install with tests/guest/install-deps.sh" >&2
    exit 1
}

# Quotes one word for the guest's shell.
q() { local s=${1//\'/\'\\\'\'}; printf "'%s'" "$s"; }

script_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
uhid_device=${VELLOMIN_UHID_DEVICE:-}
timeout_s=240
save_logs=${VELLOMIN_GUEST_SAVE_LOGS:-}
keep=0 host_root=0 wine=0
devices=()

while (($#)); do
    case $1 in
        --uhid-device) uhid_device=$2; shift 2 ;;
        --device) devices+=("$2"); shift 2 ;;
        --timeout) timeout_s=$2; shift 2 ;;
        --save-logs) save_logs=$2; shift 2 ;;
        --keep) keep=1; shift ;;
        --host-root) host_root=1; shift ;;
        --wine) host_root=1 wine=1; shift ;;
        -h|--help) usage; exit 0 ;;
        --) shift; break ;;
        -*) usage; die "unknown option $1" ;;
        *) break ;;
    esac
done
(($#)) || { usage; exit 2; }
test_bin=$1; shift
[[ -f $test_bin && -x $test_bin ]] || die "not an executable: $test_bin"
test_bin=$(readlink -f "$test_bin")
[[ -n $uhid_device ]] || uhid_device=$(dirname "$test_bin")/uhid_device
[[ -x $uhid_device ]] || die "virtual device binary not found: $uhid_device"

# ---- host dependencies ------------------------------------------------------
qemu=$(command -v qemu-system-x86_64) || missing "qemu-system-x86_64 (package qemu-system-x86)"
for tool in cpio timeout ldd sha256sum flock; do
    command -v "$tool" >/dev/null || missing "$tool"
done
busybox=$(command -v busybox) || missing "busybox (package busybox-static)"

if [[ -n ${VELLOMIN_GUEST_KERNEL:-} ]]; then
    kernel=$VELLOMIN_GUEST_KERNEL
    kver=${kernel##*/vmlinuz-}
    [[ -r $kernel ]] || missing "kernel $kernel"
else
    kernel='' kver=''
    for k in $(ls -1 /boot/vmlinuz-* 2>/dev/null | sort -V -r); do
        v=${k#/boot/vmlinuz-}
        if [[ -r $k ]] && compgen -G "/lib/modules/$v/kernel/drivers/hid/uhid.ko*" >/dev/null; then
            kernel=$k kver=$v
            break
        fi
    done
    [[ -n $kernel ]] || missing "a kernel with uhid in /boot and /lib/modules (package linux-image-amd64)"
fi
moddir=/lib/modules/$kver
[[ -r $moddir/modules.dep ]] || missing "$moddir/modules.dep"

cache=${VELLOMIN_GUEST_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vellomin-guest}
mkdir -p "$cache" || die "cannot create cache dir $cache"

tmp=$(mktemp -d "${TMPDIR:-/tmp}/vellomin-guest.XXXXXX") || die "mktemp failed"
qpid=''
cleanup() {
    [[ -n $qpid ]] && kill "$qpid" 2>/dev/null
    if ((keep)); then echo "run_guest: kept $tmp" >&2; else rm -rf "$tmp"; fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# ---- kernel: the uncompressed vmlinux boots about twice as fast under TCG ---
decompress_to() { # FILE OUT: by file name suffix
    case $1 in
        *.xz) xz -dc "$1" > "$2" ;;
        *.zst) zstd -qdc "$1" > "$2" ;;
        *.gz) gzip -dc "$1" > "$2" ;;
        *) cp "$1" "$2" ;;
    esac
}

is_elf() { [[ $(head -c 4 "$1" 2>/dev/null | od -An -tx1 | tr -d ' \n') == 7f454c46 ]]; }

extract_vmlinux() { # BZIMAGE OUT: finds the compressed payload by its magic
    local in=$1 out=$2 magic tool off
    for pair in 'fd377a585a00:xz -dc --single-stream' '1f8b08:gzip -dc' \
                '28b52ffd:zstd -qdc' '02214c18:lz4 -dc'; do
        magic=${pair%%:*} tool=${pair#*:}
        command -v "${tool%% *}" >/dev/null || continue
        local pat
        pat=$(sed 's/../\\x&/g' <<<"$magic")
        for off in $(LC_ALL=C grep -obUaP "$pat" "$in" 2>/dev/null | head -5 | cut -d: -f1); do
            tail -c +$((off + 1)) "$in" | $tool > "$out" 2>/dev/null
            is_elf "$out" && return 0
        done
    done
    return 1
}

ksum=$(sha256sum "$kernel" | cut -c1-16)
vmlinux=$cache/vmlinux-$kver-$ksum
if [[ ! -s $vmlinux ]]; then
    if extract_vmlinux "$kernel" "$tmp/vmlinux"; then
        mv -f "$tmp/vmlinux" "$vmlinux.$$" && mv -f "$vmlinux.$$" "$vmlinux"
    else
        echo "run_guest: could not extract vmlinux, booting the compressed image" >&2
        vmlinux=$kernel
    fi
fi

# ---- guest root -------------------------------------------------------------
root=$tmp/root
mkdir -p "$root"/{usr/bin,usr/sbin,usr/lib,usr/lib64,etc/guest,proc,sys,dev,tmp,run,guest/bin,lib/guest-modules}
# Same layout on merged-/usr hosts and others: /lib/x and /usr/lib/x are one dir.
for d in bin sbin lib64; do ln -s "usr/$d" "$root/$d"; done
mv "$root/lib/guest-modules" "$root/usr/lib/" && rmdir "$root/lib" && ln -s usr/lib "$root/lib"

declare -A copied=()
closure_names=' '

# Copies each library ldd names to its real directory under the same name,
# so the guest's loader finds it by its default paths.
add_libs() {
    local out line path dest
    out=$(ldd "$1" 2>&1) || return 0   # static or not ELF: nothing to add
    while IFS= read -r line; do
        case $line in
            *'not found'*) die "library missing for $1: $line" ;;
            *'=> /'*) path=${line#*=> }; path=${path%% (*} ;;
            $'\t/'*) path=${line#$'\t'}; path=${path%% (*} ;;
            *) continue ;;
        esac
        dest=$(readlink -f "$(dirname "$path")")/$(basename "$path")
        closure_names+="$(basename "$path") "
        [[ -n ${copied[$dest]:-} ]] && continue
        copied[$dest]=1
        mkdir -p "$root$(dirname "$dest")"
        cp -L "$path" "$root$dest" || die "cannot copy $path"
    done <<<"$out"
}

add_exe() { # SRC GUEST_PATH
    mkdir -p "$root$(dirname "$2")"
    cp -L "$1" "$root$2" || die "cannot copy $1"
    chmod 755 "$root$2"
    add_libs "$1"
}

add_exe "$busybox" /usr/bin/busybox
for applet in $("$busybox" --list); do
    [[ -e $root/usr/bin/$applet ]] || ln -s busybox "$root/usr/bin/$applet"
done
add_exe "$uhid_device" /usr/bin/uhid_device
cp "$script_dir/guest_init.sh" "$root/init" && chmod 755 "$root/init"
test_name=$(basename "$test_bin")
closure_names=' '   # what the test and its plugins load, to decide on Qt and fonts
if ((host_root)); then
    # The guest sees this machine's files at their own paths: nothing to copy.
    guest_cmd=$test_bin guest_uhid=$(readlink -f "$uhid_device")
else
    add_exe "$test_bin" "/guest/bin/$test_name"
    guest_cmd=/guest/bin/$test_name guest_uhid=/bin/uhid_device
fi
test_libs=$closure_names

# Modules in dependency order (modules.dep lists each module's dependencies
# transitively; the last one must be loaded first).
declare -A mod_seen=()
mod_order=()
add_module() {
    local name=$1 entry rel dep i
    local -a deps
    entry=$(grep -E "(^|/)${name//[-_]/[-_]}\.ko(\.[a-z]+)?:" "$moddir/modules.dep" | head -1)
    [[ -n $entry ]] || missing "kernel module $name in $moddir"
    rel=${entry%%:*}
    [[ -n ${mod_seen[$rel]:-} ]] && return
    mod_seen[$rel]=1
    read -ra deps <<<"${entry#*:}"
    for ((i = ${#deps[@]} - 1; i >= 0; i--)); do
        dep=$(basename "${deps[i]}"); add_module "${dep%%.ko*}"
    done
    local base
    base=$(basename "$rel"); base=${base%%.ko*}.ko
    decompress_to "$moddir/$rel" "$root/usr/lib/guest-modules/$base" || die "cannot unpack $rel"
    mod_order+=("$base")
}
modules='hid uhid hid-generic'
# The shared root: virtio-9p over PCI, with a tmpfs overlay to make it writable.
((host_root)) && modules+=' virtio_pci 9pnet_virtio 9p overlay'
for m in $modules; do add_module "$m"; done
printf '%s\n' "${mod_order[@]}" > "$root/etc/guest/modules.order"

# Qt: the offscreen platform plugin (the guest has no display), plus fonts.
qt_platform_dir=''
if [[ $test_libs == *' libQt5Gui.so.5 '* ]]; then
    qtgui=$(ldd "$test_bin" | awk '$1 == "libQt5Gui.so.5" {print $3}')
    qt_platform_dir=$(dirname "$(readlink -f "$qtgui")")/qt5/plugins/platforms
    offscreen=$qt_platform_dir/libqoffscreen.so
    [[ -f $offscreen ]] || missing "Qt plugin $offscreen"
    add_exe "$offscreen" "$offscreen"
fi
if [[ $closure_names == *' libfontconfig.so.1 '* ]]; then
    fonts='/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf'
    nfonts=0
    for f in $fonts; do
        [[ -f $f ]] || continue
        mkdir -p "$root$(dirname "$f")" && cp -L "$f" "$root$f" && nfonts=$((nfonts + 1))
    done
    ((nfonts)) || missing "fonts ($fonts; package fonts-dejavu-core)"
    [[ -d /etc/fonts ]] && cp -rL /etc/fonts "$root/etc/"
fi
[[ -d /usr/lib/locale/C.utf8 ]] && mkdir -p "$root/usr/lib/locale" && cp -r /usr/lib/locale/C.utf8 "$root/usr/lib/locale/"
printf 'root:x:0:0:root:/root:/bin/sh\n' > "$root/etc/passwd"
printf 'root:x:0:\n' > "$root/etc/group"

# ---- wine prefix -------------------------------------------------------------
# Made once per wine version on this machine (about 10 s) and kept in the
# cache; the guest only ever writes to it through its overlay.
wine_prefix=''
if ((wine)); then
    for tool in wine wineboot wineserver; do
        command -v "$tool" >/dev/null || missing "$tool (packages wine, wine64)"
    done
    wine_key=$( { wine --version 2>/dev/null; readlink -f "$(command -v wine)"; echo 'sdl-off 1'; } | sha256sum | cut -c1-16)
    wine_prefix=$cache/wineprefix-$wine_key
    (
        flock 9
        [[ -f $wine_prefix/.vellomin-ready ]] && exit 0
        rm -rf "$wine_prefix"
        echo "run_guest: preparing the wine prefix $wine_prefix" >&2
        export WINEPREFIX=$wine_prefix WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
        # No display on the host side: the prefix needs none.
        unset DISPLAY WAYLAND_DISPLAY
        timeout -k 5 180 wineboot -i >"$tmp/wineboot.log" 2>&1 || { cat "$tmp/wineboot.log" >&2; exit 1; }
        # wine 8.0's winebus starts its hidraw bus only when SDL is switched
        # off: its SDL start reports success even without SDL, and then udev
        # is never tried.
        timeout -k 5 60 wine reg add 'HKLM\System\CurrentControlSet\Services\winebus' \
            /v 'Enable SDL' /t REG_DWORD /d 0 /f >>"$tmp/wineboot.log" 2>&1 \
            || { cat "$tmp/wineboot.log" >&2; exit 1; }
        timeout -k 5 60 wineserver -w || exit 1
        grep -q '"Enable SDL"=dword:00000000' "$wine_prefix/system.reg" || exit 1
        touch "$wine_prefix/.vellomin-ready"
    ) 9>"$cache/wineprefix.lock" || die "could not prepare the wine prefix $wine_prefix"
fi

# ---- run configuration ------------------------------------------------------
token=$(head -c 8 /dev/urandom | od -An -tx1 | tr -d ' \n')
{
    echo "TOKEN=$(q "$token")"
    echo "QT_PLATFORM_DIR=$(q "$qt_platform_dir")"
    echo "HOST_ROOT=$host_root"
    echo "GUEST_UHID=$(q "$guest_uhid")"
} > "$root/etc/guest/config"
{
    printf '%s' "$(q "$guest_cmd")"
    for a in "$@"; do printf ' %s' "$(q "$a")"; done
    echo
} > "$root/etc/guest/cmd"
printf '%s\n' "${devices[@]}" > "$root/etc/guest/devices"
: > "$root/etc/guest/env"
if ((wine)); then
    {
        echo "export WINEPREFIX=$(q "$wine_prefix") WINEDEBUG=-all"
        echo "export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'"
    } >> "$root/etc/guest/env"
fi

initrd=$tmp/initrd.cpio
(cd "$root" && find . -mindepth 1 | LC_ALL=C sort | cpio -o -H newc -R 0:0 --quiet) > "$initrd" \
    || die "cpio failed"

# ---- accelerator ------------------------------------------------------------
# shellcheck disable=SC2054 # commas inside qemu's option values
qemu_base=("$qemu" -M pc -m 1G -smp 1
           -nographic -nodefaults -no-user-config -no-reboot -serial stdio -monitor none
           -fw_cfg name=etc/sercon-port,string=0
           -kernel "$vmlinux" -append 'console=ttyS0 quiet panic=-1')

# /dev/kvm can exist and still hang a guest (nested setups), so KVM is used
# only after a tiny guest has booted with it; the verdict is cached per host.
kvm_works() {
    local key verdict
    local vdir=${XDG_CACHE_HOME:-$HOME/.cache}/vellomin-guest
    # The verdict belongs to the host, not the build: keep it out of the build dir.
    mkdir -p "$vdir" 2>/dev/null && [[ -w $vdir ]] || vdir=$cache
    key=$( { uname -r; "$qemu" --version | head -1; echo "$ksum"; } | sha256sum | cut -c1-16)
    verdict=$vdir/kvm-probe-$key
    (
        flock 9
        [[ -s $verdict ]] && exit 0
        # The main initrd with /init replaced: a later cpio entry wins.
        mkdir -p "$tmp/probe"
        printf '#!/bin/sh\necho KVM-PROBE-OK\npoweroff -f\n' > "$tmp/probe/init"
        chmod 755 "$tmp/probe/init"
        { cat "$initrd"; (cd "$tmp/probe" && echo init | cpio -o -H newc -R 0:0 --quiet); } > "$tmp/probe.cpio"
        if timeout -k 2 10 "${qemu_base[@]}" -accel kvm \
               -cpu host -initrd "$tmp/probe.cpio" </dev/null >"$tmp/probe.log" 2>&1
           grep -aq KVM-PROBE-OK "$tmp/probe.log"; then
            echo ok > "$verdict.$$"
        else
            echo broken > "$verdict.$$"
        fi
        mv -f "$verdict.$$" "$verdict"
        rm -rf "$tmp/probe" "$tmp/probe.cpio"
    ) 9>"$vdir/kvm-probe.lock"
    [[ $(cat "$verdict" 2>/dev/null) == ok ]]
}

accel=${VELLOMIN_GUEST_ACCEL:-auto}
case $accel in
    tcg) ;;
    kvm) ;;
    auto)
        accel=tcg
        if [[ -r /dev/kvm && -w /dev/kvm ]] && kvm_works; then accel=kvm; fi ;;
    *) die "VELLOMIN_GUEST_ACCEL must be auto, kvm or tcg" ;;
esac
# QEMU 7.2's TCG faults user-mode IRET under SMAP: with plain "max" the guest
# kernel oopses in iretq as soon as wine runs.
if [[ $accel == kvm ]]; then cpu=host; else cpu=max,smap=off; fi
share=()
if ((host_root)); then
    # shellcheck disable=SC2054 # commas inside qemu's option values
    share=(-virtfs local,path=/,mount_tag=hostroot,security_model=none,readonly=on,multidevs=remap)
fi

# ---- boot -------------------------------------------------------------------
console=$tmp/console.log
mkfifo "$tmp/console.fifo" || die "mkfifo failed"
t0=$EPOCHREALTIME
timeout -k 5 "$timeout_s" "${qemu_base[@]}" -accel "$accel" -cpu "$cpu" "${share[@]}" -initrd "$initrd" \
    </dev/null >"$tmp/console.fifo" 2>"$tmp/qemu.err" &
qpid=$!

prefix="@@VG:$token:"
t_boot='' t_start='' t_status='' status='' in_log=''
declare -A logs=()
while IFS= read -r line; do
    line=${line%$'\r'}
    printf '%s\n' "$line"
    printf '%s\n' "$line" >> "$console"
    [[ $line == *"$prefix"*@@ ]] || { [[ -n $in_log ]] && logs[$in_log]+="$line"$'\n'; continue; }
    m=${line#*"$prefix"}; m=${m%@@}
    case $m in
        BOOT) t_boot=$EPOCHREALTIME ;;
        START) t_start=$EPOCHREALTIME ;;
        STATUS:*) t_status=$EPOCHREALTIME; status=${m#STATUS:} ;;
        LOG-BEGIN:*) in_log=${m#LOG-BEGIN:}; logs[$in_log]='' ;;
        LOG-END:*) in_log='' ;;
    esac
done < "$tmp/console.fifo"
wait "$qpid"; qrc=$?
qpid=''
# The fw_cfg name warning is expected (SeaBIOS only reads etc/ names).
grep -v 'fw_cfg item names should be prefixed' "$tmp/qemu.err" >&2

since() { [[ -n $2 ]] && awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1fs", b - a }' || echo '-'; }
echo "run_guest: accel=$accel kernel=$kver boot=$(since "$t0" "$t_boot") to-test=$(since "$t0" "$t_start") test=$(since "${t_start:-$t0}" "$t_status") total=$(since "$t0" "$EPOCHREALTIME") status=${status:-none}"

if [[ -n $save_logs ]]; then
    mkdir -p "$save_logs"
    for name in "${!logs[@]}"; do
        printf '%s' "${logs[$name]}" > "$save_logs/$name"
        # Binary files (screenshots) travel over the console in base64.
        if [[ $name == *.b64 ]] && base64 -d "$save_logs/$name" > "$save_logs/${name%.b64}" 2>/dev/null; then
            rm -f "$save_logs/$name"
        fi
    done
fi

if [[ -z $status ]]; then
    if ((qrc == 124 || qrc == 137)); then
        echo "run_guest: guest timed out after ${timeout_s}s" >&2
        exit 124
    fi
    echo "run_guest: guest ended without a result (qemu exit $qrc)" >&2
    exit 125
fi
[[ $status =~ ^[0-9]+$ ]] || die "bad status '$status'"
exit "$status"
