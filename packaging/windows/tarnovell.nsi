; The Windows setup program. scripts/make-windows-installer.sh builds it, defining VERSION,
; PUBLISHER, LICENSE, OUTFILE and FILES (the generated install and remove lists of each format).
;
; Components: VST 3 into the common VST 3 folder, VST 2 into a folder the user picks, AAX into the
; common AAX folder. Silent use (docs/install/windows.txt):
;   Tarnovell-<version>-win64-setup.exe /S [/COMPONENTS=vst3,vst2,aax] [/VST2DIR=<folder>]
; Exit status 0 on success, 2 when the command line is refused or the system is not supported.
;
; The uninstall entry records the folder of each installed format and every folder the
; installation made, so that the uninstaller removes only what was put there. Setup first runs
; the uninstaller of an earlier installation: a reinstall replaces the earlier one whole, and a
; format left out on reinstall is removed.

Unicode true
; 64-bit setup program: the plug-ins are 64-bit only, and there is no file or registry redirection
; to undo.
Target amd64-unicode
SetCompressor /SOLID lzma
; No build-time file dates in the program, so that the same files give the same bytes.
SetDateSave off
RequestExecutionLevel admin
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include x64.nsh
!include FileFunc.nsh
!include Sections.nsh
!include "${FILES}"

!define PRODUCT Tarnovell
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define UNINSTALLER "Uninstall.exe"
; The Windows status for a program that needs administrator rights (ERROR_ELEVATION_REQUIRED).
!define NEEDS_ADMINISTRATOR 740
; Setup's own status when a file could not be written; the installation stays registered, so that a
; second run (or the uninstaller) can finish the job.
!define FILES_NOT_WRITTEN 3
; The Windows status for "done, but a restart is needed" (ERROR_SUCCESS_REBOOT_REQUIRED).
!define RESTART_NEEDED 3010

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PUBLISHER}\${PRODUCT}"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "GNU General Public License version 3"

Var Vst2Dir
Var CreatedFolders
Var UnwrittenFiles

!define MUI_ABORTWARNING
; The licence grants rights and asks for no acceptance: the page informs and goes on with Next.
!define MUI_LICENSEPAGE_TEXT_BOTTOM "${PRODUCT} is free software under the GNU General Public License, version 3. Click Next to continue."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE RefuseEmptyChoice
!insertmacro MUI_PAGE_COMPONENTS
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipVst2FolderUnlessChosen
!define MUI_PAGE_HEADER_TEXT "VST 2 plug-in folder"
!define MUI_PAGE_HEADER_SUBTEXT "Choose the folder your host scans for VST 2 plug-ins."
!define MUI_DIRECTORYPAGE_TEXT_TOP "Setup puts Tarnovell.dll into this folder. Pick the one your host scans for VST 2 plug-ins, or add this one to the host's VST 2 paths."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "VST 2 plug-in folder"
!define MUI_DIRECTORYPAGE_VARIABLE $Vst2Dir
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "${PRODUCT} ${VERSION} has been installed. Start your host and rescan its plug-ins.$\r$\n$\r$\nTo remove ${PRODUCT}, use Settings > Apps (or Programs and Features)."
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE English

; Both programs refuse what they cannot do before showing anything.
!macro CheckSystem
  SetRegView 64
  SetShellVarContext all
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP|MB_OK "${PRODUCT} is a 64-bit plug-in and needs 64-bit Windows." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "Admin"
    MessageBox MB_ICONSTOP|MB_OK "Installing or removing ${PRODUCT} needs administrator rights. Run it again as an administrator." /SD IDOK
    SetErrorLevel ${NEEDS_ADMINISTRATOR}
    Quit
  ${EndIf}
!macroend

!macro RefuseCommandLine MESSAGE
  MessageBox MB_ICONSTOP|MB_OK "${MESSAGE}" /SD IDOK
  SetErrorLevel 2
  Quit
!macroend

; Records, in the uninstall entry, the folders of PATH that do not exist yet, shallowest first.
; The uninstaller removes them in the reverse order, so children before their parents.
Function RecordFoldersToMake
  Exch $R0
  Push $R1
  Push $R2
  StrCpy $R1 $R0
  StrCpy $R2 0
  ${DoUntil} ${FileExists} "$R1\*.*"
    IntOp $R2 $R2 + 1
    ${GetParent} $R1 $R1
    ${IfThen} $R1 == "" ${|} ${ExitDo} ${|}
  ${Loop}
  ; Numbered from the deepest down to the shallowest, after those recorded before.
  StrCpy $R1 $R0
  IntOp $CreatedFolders $CreatedFolders + $R2
  IntOp $R2 $CreatedFolders - $R2
  StrCpy $R0 $CreatedFolders
  ${DoWhile} $R0 > $R2
    IntOp $R0 $R0 - 1
    WriteRegStr HKLM "${UNINSTALL_KEY}" "CreatedFolder$R0" $R1
    ${GetParent} $R1 $R1
  ${Loop}
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "CreatedFolders" $CreatedFolders
  Pop $R2
  Pop $R1
  Pop $R0
FunctionEnd

; Each format: the folder it goes into is recorded before any file is copied, so that an
; installation stopped halfway can still be removed.
!macro InstallFormat ID NAME FOLDER
  Push "${FOLDER}"
  Call RecordFoldersToMake
  WriteRegStr HKLM "${UNINSTALL_KEY}" "${NAME}Folder" "${FOLDER}"
  ; A file that cannot be written (a host still has it open) is skipped without a word in silent
  ; mode; the error flag is all that tells.
  ClearErrors
  !insertmacro TarnovellInstall_${ID} "${FOLDER}"
  ${IfThen} ${Errors} ${|} StrCpy $UnwrittenFiles 1 ${|}
!macroend

Section "-Replace an earlier installation"
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} ${FileExists} "$0\${UNINSTALLER}"
    DetailPrint "Removing the earlier installation in $0"
    ; Run from a copy, as an uninstaller relaunches itself, so that it can remove its own file and
    ; folders; _?= makes it run in that process, so that setup waits for its end.
    InitPluginsDir
    CopyFiles /SILENT "$0\${UNINSTALLER}" "$PLUGINSDIR\earlier-${UNINSTALLER}"
    ExecWait '"$PLUGINSDIR\earlier-${UNINSTALLER}" /S _?=$0' $1
    ${If} $1 != 0
      DetailPrint "The earlier uninstaller ended with status $1"
    ${EndIf}
  ${EndIf}
  DeleteRegKey HKLM "${UNINSTALL_KEY}"

  StrCpy $CreatedFolders 0
  Push $INSTDIR
  Call RecordFoldersToMake
  SetOutPath $INSTDIR
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${UNINSTALLER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

!ifdef TARNOVELL_HAS_vst3
Section "VST 3" SecVst3
  !insertmacro InstallFormat vst3 Vst3 "$COMMONFILES64\VST3"
SectionEnd
!endif

!ifdef TARNOVELL_HAS_vst2
Section "VST 2" SecVst2
  !insertmacro InstallFormat vst2 Vst2 $Vst2Dir
SectionEnd
!endif

!ifdef TARNOVELL_HAS_aax
Section "AAX (unsigned)" SecAax
  !insertmacro InstallFormat aax Aax "$COMMONFILES64\Avid\Audio\Plug-Ins"
SectionEnd
!endif

!macro AddSize SECTION
  ${If} ${SectionIsSelected} ${SECTION}
    SectionGetSize ${SECTION} $0
    IntOp $1 $1 + $0
  ${EndIf}
!macroend

Section "-Size"
  ; Add/Remove Programs shows the size in KiB: the chosen formats plus the uninstaller.
  StrCpy $1 0
  !ifdef TARNOVELL_HAS_vst3
    !insertmacro AddSize ${SecVst3}
  !endif
  !ifdef TARNOVELL_HAS_vst2
    !insertmacro AddSize ${SecVst2}
  !endif
  !ifdef TARNOVELL_HAS_aax
    !insertmacro AddSize ${SecAax}
  !endif
  ; Each file counts in whole KiB, rounded up, as the sections count theirs.
  ${GetSize} "$INSTDIR" "/M=${UNINSTALLER} /S=0B /G=0" $0 $2 $3
  IntOp $0 $0 + 1023
  IntOp $0 $0 / 1024
  IntOp $1 $1 + $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $1

  ${If} $UnwrittenFiles == 1
    MessageBox MB_ICONSTOP|MB_OK "Some files could not be written: a host may still have them open. Close every host and run setup again." /SD IDOK
    SetErrorLevel ${FILES_NOT_WRITTEN}
  ${EndIf}
SectionEnd

!ifdef TARNOVELL_HAS_vst3
LangString DESC_SecVst3 ${LANG_ENGLISH} "The VST 3 plug-in, into $COMMONFILES64\VST3, where VST 3 hosts look."
!endif
!ifdef TARNOVELL_HAS_vst2
LangString DESC_SecVst2 ${LANG_ENGLISH} "The VST 2 plug-in, Tarnovell.dll, into a folder you choose next."
!endif
!ifdef TARNOVELL_HAS_aax
LangString DESC_SecAax ${LANG_ENGLISH} "The AAX plug-in, into $COMMONFILES64\Avid\Audio\Plug-Ins. It is not signed: only hosts that accept unsigned plug-ins load it."
!endif
!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !ifdef TARNOVELL_HAS_vst3
    !insertmacro MUI_DESCRIPTION_TEXT ${SecVst3} $(DESC_SecVst3)
  !endif
  !ifdef TARNOVELL_HAS_vst2
    !insertmacro MUI_DESCRIPTION_TEXT ${SecVst2} $(DESC_SecVst2)
  !endif
  !ifdef TARNOVELL_HAS_aax
    !insertmacro MUI_DESCRIPTION_TEXT ${SecAax} $(DESC_SecAax)
  !endif
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; Selects the component named NAME when the word in $R2 is that name; $R3 counts the matches.
!macro PickComponent NAME SECTION
  ${If} $R2 == "${NAME}"
    !insertmacro SelectSection ${SECTION}
    IntOp $R3 $R3 + 1
  ${EndIf}
!macroend

Function .onInit
  !insertmacro CheckSystem

  ; An earlier installation's VST 2 folder is offered again.
  ReadRegStr $Vst2Dir HKLM "${UNINSTALL_KEY}" "Vst2Folder"
  ${If} $Vst2Dir == ""
    StrCpy $Vst2Dir "$PROGRAMFILES64\VSTPlugins"
  ${EndIf}

  ${GetParameters} $R0

  ClearErrors
  ${GetOptions} $R0 "/VST2DIR=" $R1
  ${IfNot} ${Errors}
    ; Only a full path: a relative one would depend on where setup happened to be started.
    StrCpy $R2 $R1 2 1
    StrCpy $R3 $R1 2
    ${If} $R2 != ":\"
    ${AndIf} $R3 != "\\"
      !insertmacro RefuseCommandLine "/VST2DIR needs a full path, such as C:\VSTPlugins; it was '$R1'."
    ${EndIf}
    ; One trailing backslash is dropped, so that the folder is recorded as Windows names it.
    StrCpy $R2 $R1 1 -1
    ${If} $R2 == "\"
    ${AndIf} $R1 != "$R3\"
      StrCpy $R1 $R1 -1
    ${EndIf}
    StrCpy $Vst2Dir $R1
  ${EndIf}

  ClearErrors
  ${GetOptions} $R0 "/COMPONENTS=" $R1
  ${IfNot} ${Errors}
    !ifdef TARNOVELL_HAS_vst3
      !insertmacro UnselectSection ${SecVst3}
    !endif
    !ifdef TARNOVELL_HAS_vst2
      !insertmacro UnselectSection ${SecVst2}
    !endif
    !ifdef TARNOVELL_HAS_aax
      !insertmacro UnselectSection ${SecAax}
    !endif
    ; Splits the comma-separated list; each word must name a format this setup program holds.
    StrCpy $R1 "$R1,"
    StrCpy $R2 ""
    StrCpy $R4 0
    ${Do}
      StrCpy $R5 $R1 1 $R4
      ${IfThen} $R5 == "" ${|} ${ExitDo} ${|}
      IntOp $R4 $R4 + 1
      ${If} $R5 != ","
        StrCpy $R2 "$R2$R5"
        ${Continue}
      ${EndIf}
      StrCpy $R3 0
      !ifdef TARNOVELL_HAS_vst3
        !insertmacro PickComponent vst3 ${SecVst3}
      !endif
      !ifdef TARNOVELL_HAS_vst2
        !insertmacro PickComponent vst2 ${SecVst2}
      !endif
      !ifdef TARNOVELL_HAS_aax
        !insertmacro PickComponent aax ${SecAax}
      !endif
      ${If} $R3 == 0
        !insertmacro RefuseCommandLine "/COMPONENTS names '$R2', which this setup program does not hold. It holds: ${TARNOVELL_COMPONENTS}."
      ${EndIf}
      StrCpy $R2 ""
    ${Loop}
    ; An empty list leaves the choice to the components page, except in silent mode.
    ${If} ${Silent}
      Call RefuseEmptyChoice
    ${EndIf}
  ${EndIf}
FunctionEnd

Function RefuseEmptyChoice
  StrCpy $0 0
  !ifdef TARNOVELL_HAS_vst3
    ${IfThen} ${SectionIsSelected} ${SecVst3} ${|} StrCpy $0 1 ${|}
  !endif
  !ifdef TARNOVELL_HAS_vst2
    ${IfThen} ${SectionIsSelected} ${SecVst2} ${|} StrCpy $0 1 ${|}
  !endif
  !ifdef TARNOVELL_HAS_aax
    ${IfThen} ${SectionIsSelected} ${SecAax} ${|} StrCpy $0 1 ${|}
  !endif
  ${If} $0 == 0
    ${If} ${Silent}
      !insertmacro RefuseCommandLine "No format was chosen to install."
    ${EndIf}
    MessageBox MB_ICONEXCLAMATION|MB_OK "Choose at least one format to install."
    Abort
  ${EndIf}
FunctionEnd

Function SkipVst2FolderUnlessChosen
  !ifdef TARNOVELL_HAS_vst2
    ${IfNot} ${SectionIsSelected} ${SecVst2}
      Abort
    ${EndIf}
  !else
    Abort
  !endif
FunctionEnd

; Removes the files of one format from the folder the installation recorded for it.
!macro RemoveFormat ID NAME
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "${NAME}Folder"
  ${If} $0 != ""
    !insertmacro TarnovellRemove_${ID} $0
  ${EndIf}
!macroend

Section "Uninstall"
  !ifdef TARNOVELL_HAS_vst3
    !insertmacro RemoveFormat vst3 Vst3
  !endif
  !ifdef TARNOVELL_HAS_vst2
    !insertmacro RemoveFormat vst2 Vst2
  !endif
  !ifdef TARNOVELL_HAS_aax
    !insertmacro RemoveFormat aax Aax
  !endif
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  ; Only folders the installation made, and only when nothing else is left in them.
  ReadRegDWORD $1 HKLM "${UNINSTALL_KEY}" "CreatedFolders"
  ${DoWhile} $1 > 0
    IntOp $1 $1 - 1
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "CreatedFolder$1"
    ${IfThen} $0 != "" ${|} RMDir $0 ${|}
  ${Loop}
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ${If} ${RebootFlag}
    MessageBox MB_ICONINFORMATION|MB_OK "Some files are in use: Windows removes them when it restarts." /SD IDOK
    SetErrorLevel ${RESTART_NEEDED}
  ${EndIf}
SectionEnd

Function un.onInit
  !insertmacro CheckSystem
FunctionEnd
