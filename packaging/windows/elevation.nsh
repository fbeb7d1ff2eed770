; Asking for administrator rights only when they are needed: the installer and the uninstaller
; run as the user, and start themselves again with the "runas" verb (the UAC prompt) for an
; install for every user. The first process waits for the elevated one and ends with its exit
; code, so that a silent caller sees the real outcome.
;
;   Call IsElevated / un.IsElevated         $0 = 1 when the process has administrator rights
;   Push PARAMETERS
;   Call RunElevated / un.RunElevated       runs $EXEPATH elevated with PARAMETERS and waits:
;                                           $0 = its exit code, or ${EXIT_ELEVATION} when the
;                                           prompt was refused or the start failed

!macro QUORVANE_ELEVATION_FUNCTIONS un
  Function ${un}IsElevated
    ; With UAC, a member of Administrators whose token is not elevated counts as "User".
    UserInfo::GetAccountType
    Pop $0
    ${If} $0 == "Admin"
      StrCpy $0 1
    ${Else}
      StrCpy $0 0
    ${EndIf}
  FunctionEnd

  Function ${un}RunElevated
    Exch $R0  ; the parameters
    Push $1
    Push $2
    ; SHELLEXECUTEINFOW with SEE_MASK_NOCLOSEPROCESS (0x40), for the process handle. The System
    ; plugin packs its structures: the padding of the 64-bit layout is spelt out (i 0).
    System::Call '*(&l4, i 0x40, p $HWNDPARENT, w "runas", w "$EXEPATH", w R0, p 0, i 1, i 0, p, p, p, p, i, i 0, p, p) p.r1'
    System::Call 'shell32::ShellExecuteExW(p r1) i.r0'
    ${If} $0 = 0
      StrCpy $0 ${EXIT_ELEVATION}
    ${Else}
      System::Call '*$1(i, i, p, p, p, p, p, i, i, p, p, p, p, i, i, p, p .r2)'
      System::Call 'kernel32::WaitForSingleObject(p r2, i -1)'
      System::Call 'kernel32::GetExitCodeProcess(p r2, *i .r0)'
      System::Call 'kernel32::CloseHandle(p r2)'
    ${EndIf}
    System::Free $1
    Pop $2
    Pop $1
    Pop $R0
  FunctionEnd
!macroend
