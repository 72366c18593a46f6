; Vellomin's installer: per user, no administrator rights, the way small
; utilities install. Built by tools/windows/build.sh with Debian's makensis:
;   makensis -INPUTCHARSET UTF8 -DVERSION=2.5 -DSTAGE=<folder> -DFILES=<nsh>
;            -DUNFILES=<nsh> -DSIZE_KB=<n> -DOUTFILE=<setup.exe> vellomin.nsi
; STAGE is the program folder as `cmake --install` lays it out; FILES and
; UNFILES list its files one by one, so that the uninstaller removes exactly
; what was installed and nothing a user put beside it.

; A 64-bit installer for the 64-bit-only program: it runs under a 64-bit-only
; wine too, and 32-bit Windows refuses it outright instead of installing
; something that cannot start.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh

!define UNINST_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vellomin"
!define SHORTCUT "$SMPROGRAMS\Vellomin — напоминания о лекарствах.lnk"
; The program reads settings.cfg and style.qss from its working folder: the
; shortcut starts it in this one, which holds the user's schedule.
!define WORKDIR "$APPDATA\Vellomin"

Name "Vellomin ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Vellomin"
InstallDirRegKey HKCU "${UNINST_KEY}" "InstallLocation"
Icon "vellomin.ico"
UninstallIcon "vellomin.ico"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=0 "ProductName" "Vellomin"
VIAddVersionKey /LANG=0 "CompanyName" "Orvanteq"
VIAddVersionKey /LANG=0 "FileDescription" "Vellomin ${VERSION} Setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Orvanteq"

!define MUI_ICON "vellomin.ico"
!define MUI_UNICON "vellomin.ico"
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION StartProgram
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

Function StartProgram
    SetOutPath "${WORKDIR}"
    Exec '"$INSTDIR\vellomin.exe"'
FunctionEnd

Section "Vellomin"
    SetOutPath "$INSTDIR"
    !include "${FILES}"

    ; The samples go into the working folder only when they are not there
    ; yet: a reinstall or an update keeps the user's schedule and counts.
    CreateDirectory "${WORKDIR}"
    SetOutPath "${WORKDIR}"
    ${IfNot} ${FileExists} "${WORKDIR}\settings.cfg"
        File "${STAGE}/samples/settings.cfg"
    ${EndIf}
    ${IfNot} ${FileExists} "${WORKDIR}\style.qss"
        File "${STAGE}/samples/style.qss"
    ${EndIf}

    ; The shortcut's working folder is the current output folder.
    SetOutPath "${WORKDIR}"
    CreateShortcut "${SHORTCUT}" "$INSTDIR\vellomin.exe" "" "$INSTDIR\vellomin.exe" 0

    WriteUninstaller "$INSTDIR\uninstall.exe"
    WriteRegStr HKCU "${UNINST_KEY}" "DisplayName" "Vellomin"
    WriteRegStr HKCU "${UNINST_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINST_KEY}" "Publisher" "Orvanteq"
    WriteRegStr HKCU "${UNINST_KEY}" "DisplayIcon" "$INSTDIR\vellomin.exe,0"
    WriteRegStr HKCU "${UNINST_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINST_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINST_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINST_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINST_KEY}" "NoRepair" 1
    WriteRegDWORD HKCU "${UNINST_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

Section "Uninstall"
    ; The user's working folder, with the schedule, stays.
    Delete "${SHORTCUT}"
    !include "${UNFILES}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINST_KEY}"
SectionEnd
