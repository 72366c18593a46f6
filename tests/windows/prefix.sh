# Sourced by the scripts that run Vellomin under wine (tests/windows/run.sh,
# bench/windows/run.sh, tools/windows/screenshots.sh): one environment and
# one kind of prefix for all, a Windows user's as far as the program sees.

# A Russian user's Windows: Russian system texts (a message box's buttons)
# and code page 1251. Set here whatever the caller's locale: in the C locale
# of a bare container wine cannot make a file name outside ASCII (the
# installer's Cyrillic shortcut). tools/locales.sh generates it.
export LC_ALL=ru_RU.UTF-8
unset LANGUAGE
export WINEDEBUG=-all
# No Mono or Gecko prompts, no menu entries on the host's desktop.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# new_prefix DIR LOG: a fresh prefix in DIR with Windows' dialog face.
# Qt takes the system's "MS Shell Dlg 2", which wine maps to Tahoma without
# having a Tahoma: Qt then falls back to a serif face no Windows user sees.
new_prefix() {
    export WINEPREFIX="$1"
    timeout 180 wineboot -i >"$2" 2>&1 || return 1
    timeout 120 wineserver -w || return 1
    for face in tahoma tahomabd; do
        cp "/usr/share/wine/fonts/$face.ttf" "$WINEPREFIX/drive_c/windows/Fonts/" || return 1
    done
    cat >"$WINEPREFIX/drive_c/fonts.reg" <<'REG'
REGEDIT4

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\Fonts]
"Tahoma (TrueType)"="tahoma.ttf"
"Tahoma Bold (TrueType)"="tahomabd.ttf"

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]
"MS Shell Dlg 2"="Tahoma"
REG
    timeout 60 wine regedit /S 'C:\fonts.reg' >>"$2" 2>&1 || return 1
    rm -f "$WINEPREFIX/drive_c/fonts.reg"
    timeout 120 wineserver -w
}

# prefix_dpi DPI: the display's dpi as Windows' scaling setting gives it
# (96 at 100 %, 120 at 125 %), for the programs started from now on.
prefix_dpi() {
    timeout 60 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
        >/dev/null 2>&1 || return 1
    timeout 120 wineserver -w
}
