; The Kivo Pex installer. makensis is given VERSION, PROGRAM (kivopex.exe),
; ALARM (alarm.wav), ICON and OUTFILE (packaging/windows/CMakeLists.txt).
; /S installs silently into the default folder; /D=<folder> picks another.
Unicode true
Target amd64-unicode  ; a 64-bit installer for the 64-bit program
SetCompressor /SOLID lzma
!include "MUI2.nsh"

!define PRODUCT "Kivo Pex"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\KivoPex"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\KivoPex"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
ShowInstDetails show

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1042 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1042 "CompanyName" "KivoSystem"
VIAddVersionKey /LANG=1042 "LegalCopyright" "KivoSystem"
VIAddVersionKey /LANG=1042 "FileDescription" "${PRODUCT} 설치"
VIAddVersionKey /LANG=1042 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1042 "ProductVersion" "${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\kivopex.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Korean"

; An update starts this installer and then ends the running client: wait up
; to ten seconds for the old program to let go of its file.
Function WaitForProgramToClose
  StrCpy $1 0
  retry:
    IfFileExists "$INSTDIR\kivopex.exe" 0 done
    ClearErrors
    FileOpen $0 "$INSTDIR\kivopex.exe" a
    IfErrors 0 opened
    IntOp $1 $1 + 1
    IntCmp $1 20 done
    Sleep 500
    Goto retry
  opened:
    FileClose $0
  done:
FunctionEnd

Section "${PRODUCT}"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  Call WaitForProgramToClose
  File "/oname=kivopex.exe" "${PROGRAM}"
  File "/oname=alarm.wav" "${ALARM}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk" "$INSTDIR\kivopex.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT} 제거.lnk" "$INSTDIR\uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "KivoSystem"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kivopex.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; The member's settings (HKEY_CURRENT_USER\Software\KivoSystem) stay: a
; reinstallation finds them.
Section "Uninstall"
  SetShellVarContext all
  Delete "$INSTDIR\kivopex.exe"
  Delete "$INSTDIR\alarm.wav"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT} 제거.lnk"
  RMDir "$SMPROGRAMS\${PRODUCT}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
