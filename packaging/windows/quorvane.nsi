; The Windows installer of Quorvane Screensaver. Built by scripts/package.sh:
;   makensis -DVERSION=x.y.z -DSCR=Quorvane.scr -DLICENSE=LICENSE.txt -DICON=quorvane.ico
;            -DOUTFILE=Quorvane-x.y.z-setup.exe quorvane.nsi
;
; Per user by default, with no administrator rights: %LOCALAPPDATA%\Programs\Quorvane. With
; /ALLUSERS (or the choice on the options page) for everyone: %ProgramFiles%\Quorvane and
; System32, where the Screen Saver settings list savers; only then does it ask for elevation.
; /NOSCREENSAVER leaves the user's screen saver as it is; /S is silent; /D=FOLDER (last) picks
; the folder.
;
; Exit codes of the installer, silent or not (the uninstaller's copy in the temporary folder
; uses 3 and 6 too; the Uninstall.exe that starts it returns at once):
!define EXIT_SAVER_RUNNING 3  ; the saver runs, or its file is in use
!define EXIT_NEWER_INSTALLED 4
!define EXIT_NOT_WRITABLE 5   ; the install folder (or System32) cannot be written
!define EXIT_ELEVATION 6      ; administrator rights were refused, or the elevated start failed

!ifndef VERSION | SCR | LICENSE | ICON | OUTFILE
  !error "VERSION, SCR, LICENSE, ICON and OUTFILE must be given with -D"
!endif

; A 64-bit installer for the 64-bit saver: it sees the real System32 and the 64-bit registry
; without redirection, and Windows itself refuses it on a 32-bit system, where the saver cannot
; run either.
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!define PRODUCT "Quorvane Screensaver"
!define PUBLISHER "Quorvane"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvane"
!define DESKTOP_KEY "Control Panel\Desktop"
; The saver's window class (platform/win32/win32_display.cpp): present while it runs.
!define SAVER_WINDOW_CLASS "QuorvaneScreensaverWindow"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 ProductName "${PRODUCT}"
VIAddVersionKey /LANG=1033 ProductVersion "${VERSION}"
VIAddVersionKey /LANG=1033 FileVersion "${VERSION}"
VIAddVersionKey /LANG=1033 CompanyName "${PUBLISHER}"
VIAddVersionKey /LANG=1033 FileDescription "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey /LANG=1033 LegalCopyright "MIT licence"

!include LogicLib.nsh
!include MUI2.nsh
!include nsDialogs.nsh
!include FileFunc.nsh
!include WordFunc.nsh
!include WinMessages.nsh

Var AllUsers        ; 1: for everyone (HKLM, Program Files, System32)
Var SetScreenSaver  ; 1: make it the user's screen saver
Var Elevated        ; 1: this is the elevated run that a user-level run started
Var CustomDir       ; 1: the folder was given with /D

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!define MUI_WELCOMEPAGE_TEXT "This installs ${PRODUCT} ${VERSION}: Conway's Life, glowing green, full screen.$\r$\n$\r$\nIt installs just for you unless you choose otherwise on the next page.$\r$\n$\r$\nClick Next to continue."
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipWhenElevated
!insertmacro MUI_PAGE_WELCOME
Page custom OptionsPageShow OptionsPageLeave
!insertmacro MUI_PAGE_INSTFILES
; Not the Screen Saver settings themselves: Windows starts the chosen saver's preview there at
; once, and this saver always runs full screen.
!define MUI_FINISHPAGE_NOAUTOCLOSE  ; the details say which saver was set
!define MUI_FINISHPAGE_TEXT_LARGE
!define MUI_FINISHPAGE_TITLE "${PRODUCT} is installed"
!define MUI_FINISHPAGE_TEXT "The wait time, or another saver, are chosen in the Screen Saver settings: Settings > Personalization > Lock screen > Screen saver settings (or search Windows for $\"screen saver$\").$\r$\n$\r$\nThere, the small preview and the Preview button start Quorvane full screen; a key or a pointer move ends it."
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "&Try it now"
!define MUI_FINISHPAGE_RUN_NOTCHECKED
!define MUI_FINISHPAGE_RUN_FUNCTION TryItNow
!define MUI_FINISHPAGE_NOREBOOTSUPPORT
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

!include "elevation.nsh"
!include "saver_file.nsh"
!insertmacro QUORVANE_ELEVATION_FUNCTIONS ""
!insertmacro QUORVANE_ELEVATION_FUNCTIONS "un."
!insertmacro QUORVANE_SAVER_RUNNING_FUNCTION ""
!insertmacro QUORVANE_SAVER_RUNNING_FUNCTION "un."
!include "options_page.nsh"

Function .onInit
  StrCpy $SetScreenSaver 1
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/ALLUSERS" $R1
  ${IfNot} ${Errors}
    StrCpy $AllUsers 1
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/NOSCREENSAVER" $R1
  ${IfNot} ${Errors}
    StrCpy $SetScreenSaver 0
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/ELEVATED" $R1
  ${IfNot} ${Errors}
    StrCpy $Elevated 1
  ${EndIf}
  ${If} $INSTDIR != ""
    StrCpy $CustomDir 1
  ${EndIf}

  Call ChooseInstallMode

  ${If} $AllUsers = 1
    Call IsElevated
    ${If} $0 = 0
      ${If} $Elevated = 1
        ; Started to be elevated, and still without the rights: never ask again in a loop.
        MessageBox MB_ICONSTOP "Installing for everyone needs administrator rights." /SD IDOK
        SetErrorLevel ${EXIT_ELEVATION}
        Quit
      ${EndIf}
      ${If} ${Silent}
        Call ElevatedParameters
        Call RunElevated
        SetErrorLevel $0
        Quit
      ${EndIf}
    ${EndIf}
  ${EndIf}
  ; A silent run, or the elevated one, never shows the options page: check here.
  ${If} ${Silent}
  ${OrIf} $Elevated = 1
    Call Preflight
    ${If} $0 <> 0
      SetErrorLevel $0
      Quit
    ${EndIf}
  ${EndIf}
FunctionEnd

Function SkipWhenElevated
  ${If} $Elevated = 1
    Abort
  ${EndIf}
FunctionEnd

; The context of the chosen mode: SHCTX and, unless /D gave one, the folder: the former install's
; of this mode, or the mode's own.
Function ChooseInstallMode
  ${If} $AllUsers = 1
    SetShellVarContext all
    StrCpy $0 "$PROGRAMFILES64\Quorvane"
  ${Else}
    SetShellVarContext current
    StrCpy $0 "$LOCALAPPDATA\Programs\Quorvane"
  ${EndIf}
  ${If} $CustomDir <> 1
    ReadRegStr $INSTDIR SHCTX "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $INSTDIR == ""
      StrCpy $INSTDIR $0
    ${EndIf}
  ${EndIf}
FunctionEnd

; The parameters of the elevated run: the choices made so far, and silence if this run is.
Function ElevatedParameters
  StrCpy $0 "/ALLUSERS /ELEVATED"
  ${If} $SetScreenSaver = 0
    StrCpy $0 "$0 /NOSCREENSAVER"
  ${EndIf}
  ${If} ${Silent}
    StrCpy $0 "/S $0"
  ${EndIf}
  ${If} $CustomDir = 1
    StrCpy $0 "$0 /D=$INSTDIR"  ; NSIS takes /D= last, as the rest of the line
  ${EndIf}
  Push $0
FunctionEnd

; Everything that would stop the installation, checked before anything is changed. $0 = 0, or
; the exit code after a message (none when silent).
Function Preflight
  Call SaverRunning
  ${If} $0 = 1
    MessageBox MB_ICONEXCLAMATION "${PRODUCT} is running. End it with a key or a pointer move, then try again." /SD IDOK
    StrCpy $0 ${EXIT_SAVER_RUNNING}
    Return
  ${EndIf}

  ; A newer version, installed for this user or for everyone, is kept.
  ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "DisplayVersion"
  ReadRegStr $2 HKLM "${UNINSTALL_KEY}" "DisplayVersion"
  ${VersionCompare} "$1" "$2" $3
  ${If} $3 = 2
    StrCpy $1 $2
  ${EndIf}
  ${If} $1 != ""
    ${VersionCompare} "$1" "${VERSION}" $3
    ${If} $3 = 1
      MessageBox MB_ICONEXCLAMATION "${PRODUCT} $1 is installed, which is newer than this ${VERSION}. It stays as it is." /SD IDOK
      StrCpy $0 ${EXIT_NEWER_INSTALLED}
      Return
    ${EndIf}
  ${EndIf}

  Push $INSTDIR
  Call CheckWritable
  ${If} $0 = 1
  ${AndIf} $AllUsers = 1
    Push $SYSDIR
    Call CheckWritable
  ${EndIf}
  ${If} $0 = 0
    Pop $1
    MessageBox MB_ICONSTOP "The folder $1 cannot be written. Nothing was changed." /SD IDOK
    StrCpy $0 ${EXIT_NOT_WRITABLE}
    Return
  ${EndIf}
  StrCpy $0 0
FunctionEnd

; Push FOLDER, Call CheckWritable: $0 = 1 if a file can be made there (the folder is made if
; need be, and removed again if it stays empty); otherwise $0 = 0 and FOLDER is left on the stack.
Function CheckWritable
  Exch $R0
  Push $R1
  ClearErrors
  CreateDirectory $R0
  FileOpen $R1 "$R0\quorvane-setup.tmp" w
  ${If} ${Errors}
    StrCpy $0 0
    RMDir $R0
    Pop $R1
    Exch $R0
    Return
  ${EndIf}
  FileClose $R1
  Delete "$R0\quorvane-setup.tmp"
  StrCpy $0 1
  Pop $R1
  Pop $R0
FunctionEnd

; Push FILE, Call ReplaceWithNew: FILE.new takes FILE's place. Fails (with the exit code) when
; FILE cannot be deleted, which is when it runs; FILE is then left as it was, and no new copy
; stays behind.
Function ReplaceWithNew
  Exch $R0
  ClearErrors
  Delete $R0
  ${IfNot} ${FileExists} $R0
    Rename "$R0.new" $R0
  ${EndIf}
  ${If} ${Errors}
  ${OrIf} ${FileExists} "$R0.new"
    Delete "$INSTDIR\Quorvane.scr.new"
    Delete "$SYSDIR\Quorvane.scr.new"
    MessageBox MB_ICONSTOP "$R0 is in use: ${PRODUCT} may be running. End it, then install again." /SD IDOK
    Pop $R0
    SetErrorLevel ${EXIT_SAVER_RUNNING}
    Abort
  ${EndIf}
  Pop $R0
FunctionEnd

Section "Install"
  ; The new files go in beside the old ones first, so that a failure leaves the old ones working.
  SetOutPath $INSTDIR
  File "/oname=Quorvane.scr.new" "${SCR}"
  File "/oname=LICENSE.txt" "${LICENSE}"
  ${If} $AllUsers = 1
    File "/oname=$SYSDIR\Quorvane.scr.new" "${SCR}"
    Push "$SYSDIR\Quorvane.scr"
    Call ReplaceWithNew
  ${EndIf}
  Push "$INSTDIR\Quorvane.scr"
  Call ReplaceWithNew
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  ; A former install of this mode in another folder (an earlier /D): one copy stays.
  ReadRegStr $1 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $1 != ""
  ${AndIf} $1 != $INSTDIR
    Delete "$1\Quorvane.scr"
    Delete "$1\LICENSE.txt"
    Delete "$1\Uninstall.exe"
    RMDir $1
  ${EndIf}

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Quorvane.scr,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} $INSTDIR "/S=0K" $1 $2 $3
  ${If} $AllUsers = 1
    ${GetSize} $SYSDIR "/M=Quorvane.scr /S=0K /G=0" $2 $3 $4
    IntOp $1 $1 + $2
  ${EndIf}
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $1

  ${If} $SetScreenSaver = 1
    ; What ScreenSaveActive was before the first install, for the uninstaller to put back
    ; ("" when there was none).
    ClearErrors
    ReadRegStr $1 SHCTX "${UNINSTALL_KEY}" "ScreenSaveActiveBefore"
    ${If} ${Errors}
      ReadRegStr $1 HKCU "${DESKTOP_KEY}" "ScreenSaveActive"
      WriteRegStr SHCTX "${UNINSTALL_KEY}" "ScreenSaveActiveBefore" $1
    ${EndIf}
    Call SaverPath
    WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" $0
    DetailPrint "Screen saver: $0"
    ; SPI_SETSCREENSAVEACTIVE, stored (SPIF_UPDATEINIFILE) and announced (SPIF_SENDCHANGE), so
    ; that the running session takes it at once.
    System::Call 'user32::SystemParametersInfoW(i 0x11, i 1, p 0, i 3) i'
    WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "1"
  ${EndIf}
SectionEnd

Function TryItNow
  Call SaverPath
  Exec '"$0" /s'
FunctionEnd

Function un.onInit
  ; For everyone if the all-users entry names this folder.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} $0 == $INSTDIR
    StrCpy $AllUsers 1
    SetShellVarContext all
    ${GetParameters} $R0
    ClearErrors
    ${GetOptions} $R0 "/ELEVATED" $R1
    ${IfNot} ${Errors}
      StrCpy $Elevated 1
    ${EndIf}
    Call un.IsElevated
    ${If} $0 = 0
    ${AndIf} $Elevated = 1
      ; Started to be elevated, and still without the rights: never ask again in a loop.
      MessageBox MB_ICONSTOP "Removing ${PRODUCT} for everyone needs administrator rights." /SD IDOK
      SetErrorLevel ${EXIT_ELEVATION}
      Quit
    ${ElseIf} $0 = 0
      StrCpy $0 "/ELEVATED _?=$INSTDIR"  ; NSIS takes _?= last, as the rest of the line
      ${If} ${Silent}
        StrCpy $0 "/S $0"
      ${EndIf}
      Push $0
      Call un.RunElevated
      ${If} $0 = ${EXIT_ELEVATION}
        MessageBox MB_ICONSTOP "Removing ${PRODUCT} for everyone needs administrator rights." /SD IDOK
      ${EndIf}
      SetErrorLevel $0
      Quit
    ${EndIf}
  ${Else}
    SetShellVarContext current
  ${EndIf}
  Call un.SaverRunning
  ${If} $0 = 1
    MessageBox MB_ICONEXCLAMATION "${PRODUCT} is running. End it with a key or a pointer move, then try again." /SD IDOK
    SetErrorLevel ${EXIT_SAVER_RUNNING}
    Quit
  ${EndIf}
FunctionEnd

Section "Uninstall"
  ; The user's screen saver is cleared only while it is still this one.
  ReadRegStr $1 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${If} $1 != ""
    Push $1
    Call un.NamesOurSaver
    ${If} $0 = 1
      DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
      DetailPrint "Screen saver cleared: $1"
      ClearErrors
      ReadRegStr $2 SHCTX "${UNINSTALL_KEY}" "ScreenSaveActiveBefore"
      ${If} ${Errors}
        ; Made with /NOSCREENSAVER and chosen by hand since: ScreenSaveActive is the user's.
      ${ElseIf} $2 == ""
        DeleteRegValue HKCU "${DESKTOP_KEY}" "ScreenSaveActive"
      ${Else}
        WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" $2
      ${EndIf}
    ${EndIf}
  ${EndIf}

  ${If} $AllUsers = 1
    Delete "$SYSDIR\Quorvane.scr"
  ${EndIf}
  Delete "$INSTDIR\Quorvane.scr"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir $INSTDIR
  ${If} $AllUsers <> 1
    RMDir "$LOCALAPPDATA\Programs"  ; made by the install if it was not there; kept if not empty
  ${EndIf}
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
