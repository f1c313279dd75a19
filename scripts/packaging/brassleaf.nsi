; Brassleaf's Windows installer, made by scripts/package with Debian's makensis:
;   makensis -DVERSION=1.0.0 -DSTAGE=DIR -DICON=CheckIcon.ico -DOUTFILE=BrassleafSetup-1.0.0.exe brassleaf.nsi
; STAGE holds Brassleaf.exe, brassleaf-tool.exe and README.txt.
;
; A 64-bit installer: Brassleaf.exe is a 64-bit program, and under Wine without its 32-bit
; half (Debian's wine64) a 32-bit installer starts, does nothing and ends with 0.
; It installs for every user of the computer into Program Files\Brassleaf, with a
; Start-menu shortcut (a desktop one on request: the components page, or /DESKTOP with /S)
; and the uninstaller registered with Windows. An older version is uninstalled first, by
; its own uninstaller. Accounts and the options file are never touched: they live in the
; user's Documents and AppData folders, outside the program's folder.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!macro REQUIRE name
  !ifndef ${name}
    !error "${name} must be defined: makensis -D${name}=..."
  !endif
!macroend
!insertmacro REQUIRE VERSION
!insertmacro REQUIRE STAGE
!insertmacro REQUIRE ICON
!insertmacro REQUIRE OUTFILE

!define PRODUCT "Brassleaf"
!define PUBLISHER "OrvantaGames"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Brassleaf"
; The class of Brassleaf's main window, by which a running copy is found.
!define MAIN_WINDOW_CLASS "CheckClass"
!define KEEPS_ACCOUNTS "Your account files (Documents\OrvantaGames\Brassleaf) and the options file stay on this computer."

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "Sections.nsh"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "Free software"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!define MUI_WELCOMEPAGE_TEXT "Setup will install ${PRODUCT} ${VERSION}, a checkbook register for one account at a time.$\r$\n$\r$\nAn older version of ${PRODUCT} is replaced; your accounts stay as they are."
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "${PRODUCT} ${VERSION} is installed. Start it from the Start menu."
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "${PRODUCT} will be removed from the folder below. ${KEEPS_ACCOUNTS}"
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; Waits until no copy of Brassleaf runs: its program file cannot be replaced or removed
; while it does. Silently (/S) there is nobody to ask, and the setup ends with exit code 2.
!macro CLOSE_BRASSLEAF_FIRST un
  Function ${un}CloseBrassleafFirst
    retry:
      FindWindow $0 "${MAIN_WINDOW_CLASS}"
      ${If} $0 <> 0
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Brassleaf is running. Close it first (File > Exit Brassleaf), then choose Retry." /SD IDCANCEL IDRETRY retry
        Abort
      ${EndIf}
  FunctionEnd
!macroend
!insertmacro CLOSE_BRASSLEAF_FIRST ""
!insertmacro CLOSE_BRASSLEAF_FIRST "un."

; An older (or the same) version is taken away by its own uninstaller, run in its folder
; so that it ends before this setup goes on; its uninstaller file is left, and removed here.
Section "-Previous version"
  ReadRegStr $R0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $R0 != ""
  ${AndIf} ${FileExists} "$R0\Uninstall.exe"
    DetailPrint "Removing the installed version from $R0"
    ExecWait '"$R0\Uninstall.exe" /S _?=$R0'
    Delete "$R0\Uninstall.exe"
    RMDir "$R0"
  ${EndIf}
SectionEnd

Section "${PRODUCT}" SectionProgram
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "${STAGE}\Brassleaf.exe"
  File "${STAGE}\brassleaf-tool.exe"
  File "${STAGE}\README.txt"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\Brassleaf.exe" "" "$INSTDIR\Brassleaf.exe" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Brassleaf.exe,0"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; In KiB, as the list of installed programs reads it.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section /o "Desktop shortcut" SectionDesktop
  CreateShortcut "$DESKTOP\${PRODUCT}.lnk" "$INSTDIR\Brassleaf.exe" "" "$INSTDIR\Brassleaf.exe" 0
SectionEnd

Function .onInit
  SetShellVarContext all
  SetRegView 64
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/DESKTOP" $R1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SectionDesktop}
  ${EndIf}
  Call CloseBrassleafFirst
FunctionEnd

Function un.onInit
  SetShellVarContext all
  SetRegView 64
  Call un.CloseBrassleafFirst
FunctionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionProgram} "Brassleaf.exe, brassleaf-tool.exe (accounts on the command line), README.txt and the Start-menu shortcut."
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionDesktop} "A shortcut to Brassleaf on the desktop."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Section "Uninstall"
  Delete "$INSTDIR\Brassleaf.exe"
  Delete "$INSTDIR\brassleaf-tool.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$DESKTOP\${PRODUCT}.lnk"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DetailPrint "${KEEPS_ACCOUNTS}"
SectionEnd
