; Where the installed saver is, and whether a path or a running window is it ($AllUsers and
; $INSTDIR set).
;
;   Call SaverPath           installer: $0 = the saver that SCRNSAVE.EXE names: the System32
;                            copy for everyone, the user's own otherwise, as a short (8.3) path,
;                            the form the Screen Saver settings write (Windows starts it even
;                            with spaces on the way); the long path where the volume has no
;                            short names
;   Push PATH
;   Call un.NamesOurSaver    uninstaller: $0 = 1 if PATH, long or short, is one of our files
;   Call [un.]SaverRunning   both: $0 = 1 while the saver's window exists

Function SaverPath
  ${If} $AllUsers = 1
    StrCpy $1 "$SYSDIR\Quorvane.scr"
  ${Else}
    StrCpy $1 "$INSTDIR\Quorvane.scr"
  ${EndIf}
  GetFullPathName /SHORT $0 $1
  ${If} $0 == ""
    StrCpy $0 $1
  ${EndIf}
FunctionEnd

Function un.NamesOurSaver
  Exch $R0
  Push $R1
  Push $R2
  StrCpy $R2 0
  GetFullPathName /SHORT $R1 $R0  ; empty when the file named is gone
  ${If} $R0 == "$INSTDIR\Quorvane.scr"
    StrCpy $R2 1
  ${ElseIf} $AllUsers = 1
  ${AndIf} $R0 == "$SYSDIR\Quorvane.scr"
    StrCpy $R2 1
  ${ElseIf} $R1 != ""
    GetFullPathName /SHORT $0 "$INSTDIR\Quorvane.scr"
    ${If} $R1 == $0
      StrCpy $R2 1
    ${EndIf}
    GetFullPathName /SHORT $0 "$SYSDIR\Quorvane.scr"
    ${If} $AllUsers = 1
    ${AndIf} $R1 == $0
      StrCpy $R2 1
    ${EndIf}
  ${EndIf}
  StrCpy $0 $R2
  Pop $R2
  Pop $R1
  Pop $R0
FunctionEnd

!macro QUORVANE_SAVER_RUNNING_FUNCTION un
  Function ${un}SaverRunning
    FindWindow $0 "${SAVER_WINDOW_CLASS}"
    ${If} $0 <> 0
      StrCpy $0 1
    ${EndIf}
  FunctionEnd
!macroend
