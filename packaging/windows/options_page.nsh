; The installer's options page: for whom to install (just this user, or everyone, which asks for
; administrator rights), and whether Quorvane becomes the user's screen saver.

Var RadioJustMe
Var RadioEveryone
Var CheckScreenSaver

Function OptionsPageShow
  ; An elevated run was started from this page: the choices were made already.
  ${If} $Elevated = 1
    Abort
  ${EndIf}
  !insertmacro MUI_HEADER_TEXT "Installation options" \
    "Choose who gets Quorvane Screensaver, and whether it becomes your screen saver."
  nsDialogs::Create 1018
  Pop $0

  ${NSD_CreateRadioButton} 0 0 100% 12u "Just for &me (no administrator rights needed)"
  Pop $RadioJustMe
  ${NSD_AddStyle} $RadioJustMe ${WS_GROUP}
  ${NSD_CreateLabel} 12u 13u -12u 18u "Into $LOCALAPPDATA\Programs\Quorvane"
  Pop $0
  ${NSD_CreateRadioButton} 0 36u 100% 12u \
    "For &everyone on this computer (asks for administrator rights)"
  Pop $RadioEveryone
  ${NSD_CreateLabel} 12u 49u -12u 18u \
    "Into $PROGRAMFILES64\Quorvane, and into the Windows folder where the Screen Saver settings list it"
  Pop $0
  ${If} $AllUsers = 1
    ${NSD_Check} $RadioEveryone
  ${Else}
    ${NSD_Check} $RadioJustMe
  ${EndIf}

  ${NSD_CreateCheckBox} 0 80u 100% 12u "Make Quorvane my &screen saver"
  Pop $CheckScreenSaver
  ${NSD_AddStyle} $CheckScreenSaver ${WS_GROUP}
  ${If} $SetScreenSaver = 1
    ${NSD_Check} $CheckScreenSaver
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function OptionsPageLeave
  ${NSD_GetState} $RadioEveryone $AllUsers
  ${If} $AllUsers = ${BST_CHECKED}
    StrCpy $AllUsers 1
  ${Else}
    StrCpy $AllUsers 0
  ${EndIf}
  ${NSD_GetState} $CheckScreenSaver $SetScreenSaver
  ${If} $SetScreenSaver = ${BST_CHECKED}
    StrCpy $SetScreenSaver 1
  ${Else}
    StrCpy $SetScreenSaver 0
  ${EndIf}
  Call ChooseInstallMode

  ${If} $AllUsers = 1
    Call IsElevated
    ${If} $0 = 0
      ; The rest of the installation runs in the elevated process; this one waits for it.
      HideWindow
      Call ElevatedParameters
      Call RunElevated
      ${If} $0 = ${EXIT_ELEVATION}
        MessageBox MB_ICONEXCLAMATION \
          "Installing for everyone needs administrator rights, which were not given.$\r$\nChoose $\"Just for me$\" to install without them."
        BringToFront
        Abort
      ${EndIf}
      SetErrorLevel $0
      Quit
    ${EndIf}
  ${EndIf}

  Call Preflight
  ${If} $0 <> 0
    Abort  ; the message was shown; the user may fix the cause and go on, or cancel
  ${EndIf}
FunctionEnd
