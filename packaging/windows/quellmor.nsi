; The Windows installer, made by makensis from the program folder as built
; (the target quellmor_installer of a Windows build; scripts/build-windows.sh).
;   makensis -INPUTCHARSET UTF8 -DVERSION=<x.y.z> -DAPPDIR=<build>/app
;            -DICON=<quellmor.ico> -DOUTFILE=<setup.exe> -DWEBHOST=<host> quellmor.nsi
;
; Run by an administrator it installs for every user into Program Files; run
; by anyone else, for that user alone under %LOCALAPPDATA%\Programs (the
; switch /CurrentUser asks for that too). /S installs silently, /D=<folder>
; (last on the command line) chooses the folder. Installed again over itself
; (an upgrade) it keeps the folder, config.ini and the history. Uninstalling
; removes the program, its Start menu entry, its uninstall entry and the
; start-with-Windows value (the machine's, and the current user's), and leaves the user's settings and
; history (config.ini, history.db and what the program keeps in the user's own
; folders).

; A 64-bit installer for the 64-bit program (it also runs under a 64-bit-only Wine).
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel highest
SetCompressor /SOLID lzma

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include x64.nsh

!define NAME "Quellmor"
!define MENUNAME "Quellmor电脑版"
!define RUNVALUE "Quellmor电脑版"
!define UNINSTKEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quellmor"
!define RUNKEY "Software\Microsoft\Windows\CurrentVersion\Run"

Name "${MENUNAME}"
OutFile "${OUTFILE}"
InstallDir ""
BrandingText "${NAME} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${NAME}"
VIAddVersionKey /LANG=0 "FileDescription" "${NAME} Setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "CompanyName" "${NAME}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${NAME}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\quellmor.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "English"

LangString RunningText ${LANG_SIMPCHINESE} "${MENUNAME} 正在运行。请先从任务栏通知区域的图标菜单退出它，再点“重试”。"
LangString RunningText ${LANG_ENGLISH} "${NAME} is running. Quit it from its icon's menu in the notification area, then choose Retry."

Var AllUsers

; Windows does not let a running program's executable be opened for writing:
; while it can't, the program is running, and the user is asked to quit it
; (a silent run gives up instead).
!macro WaitForProgramToEnd UN
Function ${UN}WaitForProgramToEnd
  retry:
  IfFileExists "$INSTDIR\quellmor.exe" 0 done
  ClearErrors
  FileOpen $0 "$INSTDIR\quellmor.exe" a
  IfErrors 0 closed
  MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(RunningText)" /SD IDCANCEL IDRETRY retry
  Abort
  closed:
  FileClose $0
  done:
FunctionEnd
!macroend
!insertmacro WaitForProgramToEnd ""
!insertmacro WaitForProgramToEnd "un."

Function .onInit
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/CurrentUser" $R1
  StrCpy $AllUsers 0
  ${If} ${Errors}
    UserInfo::GetAccountType
    Pop $R2
    ${If} $R2 == "Admin"
      StrCpy $AllUsers 1
    ${EndIf}
  ${EndIf}
  SetRegView 64
  ${If} $AllUsers == 1
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
  ; An upgrade goes where the program already is, unless /D says otherwise.
  ${If} $INSTDIR == ""
    ${If} $AllUsers == 1
      ReadRegStr $INSTDIR HKLM "${UNINSTKEY}" "InstallLocation"
    ${Else}
      ReadRegStr $INSTDIR HKCU "${UNINSTKEY}" "InstallLocation"
    ${EndIf}
  ${EndIf}
  ${If} $INSTDIR == ""
    ${If} $AllUsers == 1
      StrCpy $INSTDIR "$PROGRAMFILES64\${NAME}"
    ${Else}
      StrCpy $INSTDIR "$LOCALAPPDATA\Programs\${NAME}"
    ${EndIf}
  ${EndIf}
FunctionEnd

!macro WriteUninstallEntry ROOT
  WriteRegStr ${ROOT} "${UNINSTKEY}" "DisplayName" "${MENUNAME}"
  WriteRegStr ${ROOT} "${UNINSTKEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr ${ROOT} "${UNINSTKEY}" "DisplayIcon" "$INSTDIR\quellmor.exe,0"
  WriteRegStr ${ROOT} "${UNINSTKEY}" "Publisher" "${NAME}"
  WriteRegStr ${ROOT} "${UNINSTKEY}" "URLInfoAbout" "http://${WEBHOST}/"
  WriteRegStr ${ROOT} "${UNINSTKEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr ${ROOT} "${UNINSTKEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr ${ROOT} "${UNINSTKEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD ${ROOT} "${UNINSTKEY}" "EstimatedSize" $R1
  WriteRegDWORD ${ROOT} "${UNINSTKEY}" "NoModify" 1
  WriteRegDWORD ${ROOT} "${UNINSTKEY}" "NoRepair" 1
!macroend

Section "Install"
  Call WaitForProgramToEnd
  SetOutPath "$INSTDIR"
  File "${APPDIR}\quellmor.exe"
  ; The settings file holds the user's settings once the program has run:
  ; an upgrade leaves it as it is.
  SetOverwrite off
  File "${APPDIR}\config.ini"
  SetOverwrite on
  File /r "${APPDIR}\img"
  File /r "${APPDIR}\web"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\${MENUNAME}.lnk" "$INSTDIR\quellmor.exe" "" "$INSTDIR\quellmor.exe" 0

  ${GetSize} "$INSTDIR" "/S=0K" $R1 $R2 $R3
  IntFmt $R1 "0x%08X" $R1
  ${If} $AllUsers == 1
    !insertmacro WriteUninstallEntry HKLM
  ${Else}
    !insertmacro WriteUninstallEntry HKCU
  ${EndIf}
SectionEnd


Function un.onInit
  SetRegView 64
  ; Installed for every user when the machine-wide entry names this folder.
  ReadRegStr $R0 HKLM "${UNINSTKEY}" "InstallLocation"
  ${If} $R0 == $INSTDIR
    StrCpy $AllUsers 1
    SetShellVarContext all
  ${Else}
    StrCpy $AllUsers 0
    SetShellVarContext current
  ${EndIf}
FunctionEnd

Section "Uninstall"
  Call un.WaitForProgramToEnd
  Delete "$INSTDIR\quellmor.exe"
  RMDir /r "$INSTDIR\img"
  RMDir /r "$INSTDIR\web"
  Delete "$INSTDIR\uninstall.exe"
  ; config.ini, the history and the user's own folders stay; the folder goes
  ; when nothing else is left in it.
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${MENUNAME}.lnk"
  ; The program writes its start-with-Windows value for the machine where it
  ; may, for the user otherwise.
  DeleteRegValue HKLM "${RUNKEY}" "${RUNVALUE}"
  DeleteRegValue HKCU "${RUNKEY}" "${RUNVALUE}"
  ${If} $AllUsers == 1
    DeleteRegKey HKLM "${UNINSTKEY}"
  ${Else}
    DeleteRegKey HKCU "${UNINSTKEY}"
  ${EndIf}
SectionEnd
