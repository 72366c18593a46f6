#!/bin/sh
# Cross-builds the device layer and windows-check.exe with mingw-w64, with
# warnings as errors, and checks that the program imports the Windows calls
# the layer is made of. x86_64 builds with the product's toolchain file
# (tools/windows/); i686 (the 32-bit Windows the program first ran on) is
# built too when its compiler is installed. Builds in a temporary folder,
# removed after.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
"$top/tools/deps.sh" windows
out=$(mktemp -d "${TMPDIR:-/tmp}/vellomin-windows-check.XXXXXX")
trap 'rm -rf "$out"' EXIT

# The monitor's window data has a 64-bit call of its own; 32-bit Windows
# names it without "Ptr".
imports="SetupDiGetClassDevsW SetupDiEnumDeviceInterfaces SetupDiGetDeviceInterfaceDetailW
SetupDiDestroyDeviceInfoList HidD_GetHidGuid HidD_GetPreparsedData HidP_GetCaps
HidD_FreePreparsedData HidD_SetFeature HidD_GetFeature CreateFileW CloseHandle
RegisterClassExW CreateWindowExW DefWindowProcW DestroyWindow
RegisterDeviceNotificationW UnregisterDeviceNotification"

for arch in x86_64 i686; do
    triple=$arch-w64-mingw32
    toolchain=$here/toolchain-$triple.cmake
    if [ "$arch" = x86_64 ]; then
        toolchain=$top/tools/windows/toolchain-$triple.cmake
    elif ! command -v "$triple-g++-posix" >/dev/null 2>&1; then
        echo "build.sh: $triple-g++-posix not found, $arch skipped"
        continue
    fi

    cmake -S "$here" -B "$out/$arch" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror"
    cmake --build "$out/$arch"

    exe=$out/$arch/windows-check.exe
    table=$out/$arch/imports.txt
    "$triple-objdump" -p "$exe" > "$table"
    if [ "$arch" = x86_64 ]; then
        window_data="SetWindowLongPtrW GetWindowLongPtrW"
    else
        window_data="SetWindowLongW GetWindowLongW"
    fi
    for name in $imports $window_data; do
        if ! grep -qw "$name" "$table"; then
            echo "build.sh: $arch: $exe does not import $name" >&2
            exit 1
        fi
    done
    echo "build.sh: $arch: windows-check.exe built and imports all $(echo $imports $window_data | wc -w) calls"
done
