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
; The shortcut is named in the language of the installation; either name
; goes when the other comes, and both with the uninstaller.
!define SHORTCUT_RU "$SMPROGRAMS\Vellomin — напоминания о лекарствах.lnk"
!define SHORTCUT_EN "$SMPROGRAMS\Vellomin — medication reminders.lnk"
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
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; English first: a system in neither language gets it, as the program does.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Russian"
!insertmacro MUI_RESERVEFILE_LANGDLL

; Asked in both languages, with the system's chosen (in a silent install
; it is taken without asking). The uninstaller speaks the language the
; installation was made in.
!define MUI_LANGDLL_WINDOWTITLE "Язык установки / Setup language"
!define MUI_LANGDLL_INFO "Выберите язык установки.$\r$\nChoose the language of the setup."
Function .onInit
    !insertmacro MUI_LANGDLL_DISPLAY
FunctionEnd

Function un.onInit
    ReadRegStr $0 HKCU "${UNINST_KEY}" "Language"
    ${If} $0 != ""
        StrCpy $LANGUAGE $0
    ${EndIf}
FunctionEnd

LangString SHORTCUT ${LANG_RUSSIAN} "${SHORTCUT_RU}"
LangString SHORTCUT ${LANG_ENGLISH} "${SHORTCUT_EN}"

; A running program's files cannot be replaced or removed: the copy would
; stop halfway with "cannot open for writing". Windows refuses to open the
; program of a running process for writing, which tells that it runs.
; Leaves $R0 at 1 when it still runs and the user gave up (silently: at once).
!macro WAIT_FOR_PROGRAM PREFIX TEXT
Function ${PREFIX}WaitForProgram
    StrCpy $R0 0
    ${DoWhile} ${FileExists} "$INSTDIR\vellomin.exe"
        ClearErrors
        FileOpen $0 "$INSTDIR\vellomin.exe" a
        ${IfNot} ${Errors}
            FileClose $0
            ${Break}
        ${EndIf}
        ${If} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${TEXT}" /SD IDCANCEL IDCANCEL`
            StrCpy $R0 1
            ${Break}
        ${EndIf}
    ${Loop}
FunctionEnd
!macroend
; The box's buttons are the system's, in the language of Windows itself
; (Retry and Cancel in an English one): the text names none of them. Its
; lines are broken by hand, each padded with no-break spaces: wine at
; 120 dpi measures a line a few pixels narrower than it draws it and cut
; the last letter of each full line.
!define PAD "${U+00A0}${U+00A0}${U+00A0}"
!define NL "${PAD}$\r$\n"
LangString WAIT_INSTALL ${LANG_RUSSIAN} "Vellomin сейчас открыта. Закройте окно${NL}Vellomin, чтобы установка могла заменить${NL}файлы программы, и повторите попытку.${NL}$\r$\nЕсли отменить, установка прервётся,${NL}ничего не меняя.${PAD}"
LangString WAIT_INSTALL ${LANG_ENGLISH} "Vellomin is open now. Close the Vellomin${NL}window, so that the setup can replace${NL}the program's files, and try again.${NL}$\r$\nIf you cancel, the setup stops and${NL}changes nothing.${PAD}"
LangString WAIT_UNINSTALL ${LANG_RUSSIAN} "Vellomin сейчас открыта. Закройте окно${NL}Vellomin, чтобы удалить программу,${NL}и повторите попытку.${NL}$\r$\nЕсли отменить, удаление прервётся,${NL}ничего не меняя.${PAD}"
LangString WAIT_UNINSTALL ${LANG_ENGLISH} "Vellomin is open now. Close the Vellomin${NL}window, so that the program can be${NL}removed, and try again.${NL}$\r$\nIf you cancel, the removal stops and${NL}changes nothing.${PAD}"
!insertmacro WAIT_FOR_PROGRAM "" "$(WAIT_INSTALL)"
!insertmacro WAIT_FOR_PROGRAM "un." "$(WAIT_UNINSTALL)"

; Nothing copied yet: the user may close the program and go on, or stop
; the installation, as the box says, with the status of a silent refusal.
Function DirectoryLeave
    Call WaitForProgram
    ${If} $R0 = 1
        SetErrorLevel 2
        Quit
    ${EndIf}
FunctionEnd

Function StartProgram
    SetOutPath "${WORKDIR}"
    Exec '"$INSTDIR\vellomin.exe"'
FunctionEnd

Section "Vellomin"
    ; Again, since the program may have been started in the meantime; in a
    ; silent install this is the only check. Exit status 2, nothing changed.
    Call WaitForProgram
    ${If} $R0 = 1
        SetErrorLevel 2
        Quit
    ${EndIf}
    SetOutPath "$INSTDIR"
    !include "${FILES}"

    ; The working folder gets the window's place and the sample style sheet,
    ; only when they are not there yet: a reinstall or an update keeps the
    ; user's schedule and counts. No counts: they are the device's own, and
    ; the program asks for them at its first start.
    CreateDirectory "${WORKDIR}"
    SetOutPath "${WORKDIR}"
    ${IfNot} ${FileExists} "${WORKDIR}\settings.cfg"
        FileOpen $0 "${WORKDIR}\settings.cfg" w
        FileWrite $0 "[view]$\r$\nh_offset=100$\r$\nw_offset=50$\r$\n"
        FileClose $0
    ${EndIf}
    ${IfNot} ${FileExists} "${WORKDIR}\style.qss"
        File "${STAGE}/samples/style.qss"
    ${EndIf}

    ; The shortcut's working folder is the current output folder.
    SetOutPath "${WORKDIR}"
    Delete "${SHORTCUT_RU}"
    Delete "${SHORTCUT_EN}"
    CreateShortcut "$(SHORTCUT)" "$INSTDIR\vellomin.exe" "" "$INSTDIR\vellomin.exe" 0

    WriteUninstaller "$INSTDIR\uninstall.exe"
    WriteRegStr HKCU "${UNINST_KEY}" "DisplayName" "Vellomin"
    WriteRegStr HKCU "${UNINST_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINST_KEY}" "Publisher" "Orvanteq"
    WriteRegStr HKCU "${UNINST_KEY}" "DisplayIcon" "$INSTDIR\vellomin.exe,0"
    WriteRegStr HKCU "${UNINST_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINST_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINST_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegStr HKCU "${UNINST_KEY}" "Language" "$LANGUAGE"
    WriteRegDWORD HKCU "${UNINST_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINST_KEY}" "NoRepair" 1
    WriteRegDWORD HKCU "${UNINST_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

Section "Uninstall"
    Call un.WaitForProgram
    ${If} $R0 = 1
        SetErrorLevel 2
        Quit
    ${EndIf}
    ; The user's working folder, with the schedule, stays.
    Delete "${SHORTCUT_RU}"
    Delete "${SHORTCUT_EN}"
    !include "${UNFILES}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINST_KEY}"
SectionEnd
