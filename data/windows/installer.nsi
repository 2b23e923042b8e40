; linkcoder's installer, per user and without administrator rights: the
; window, the command line, a Start menu entry, an uninstaller, and the link
; handlers it is asked for. Built by data/windows/CMakeLists.txt:
;   makensis -DVERSION=1.0.0 -DSTAGE=folder -DICON=linkcoder.ico -DOUTFILE=setup.exe
; A handler of another program is kept unless the user ticks its scheme (or
; /HANDLERS=1 asks for all three); a command that is replaced is saved, and the
; uninstaller puts it back.
Unicode true
Target amd64-unicode
RequestExecutionLevel user
ManifestDPIAware true
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include Sections.nsh

!define Classes "Software\Classes"
!define Own "Software\linkcoder"
; Per scheme, what the installer found: "created" (no key of the scheme) or
; "replaced" (with the command it replaced beside it, "SCHEME command").
!define Handlers "${Own}\Handlers"
!define Uninstall "Software\Microsoft\Windows\CurrentVersion\Uninstall\linkcoder"

Name "linkcoder"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\linkcoder"
InstallDirRegKey HKCU "${Own}" "InstallDir"
BrandingText "linkcoder ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=2052 "ProductName" "linkcoder"
VIAddVersionKey /LANG=2052 "CompanyName" "quorvin"
VIAddVersionKey /LANG=2052 "FileDescription" "linkcoder 安装程序"
VIAddVersionKey /LANG=2052 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "LegalCopyright" "© 2026 quorvin"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_COMPONENTSPAGE_SMALLDESC
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\linkcoder.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

Var Command  ; the command line the handlers run

Section "linkcoder" ProgramSection
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "${STAGE}\linkcoder.exe"
  File "${STAGE}\linkcoder-cli.exe"
  File "${STAGE}\NOTICE.txt"
  File "${STAGE}\gcc-runtime-copyright.txt"
  File "${STAGE}\mingw-w64-copyright.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\linkcoder.lnk" "$INSTDIR\linkcoder.exe"
  WriteRegStr HKCU "${Own}" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${Uninstall}" "DisplayName" "linkcoder"
  WriteRegStr HKCU "${Uninstall}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${Uninstall}" "Publisher" "quorvin"
  WriteRegStr HKCU "${Uninstall}" "DisplayIcon" "$INSTDIR\linkcoder.exe,0"
  WriteRegStr HKCU "${Uninstall}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${Uninstall}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${Uninstall}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${Uninstall}" "NoModify" 1
  WriteRegDWORD HKCU "${Uninstall}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${Uninstall}" "EstimatedSize" $0
SectionEnd

; Makes linkcoder the handler of the scheme on the stack, for this user.
Function RegisterHandler
  Exch $0
  Push $1
  Push $2
  ReadRegStr $1 HKCU "${Classes}\$0\shell\open\command" ""
  ${If} $1 != $Command
    ; Whether this user has a key of the scheme at all: a subkey or a value.
    ClearErrors
    EnumRegKey $2 HKCU "${Classes}\$0" 0
    ${If} $2 == ""
      EnumRegValue $2 HKCU "${Classes}\$0" 0
    ${EndIf}
    ${If} $2 == ""
      WriteRegStr HKCU "${Handlers}" "$0" "created"
      WriteRegStr HKCU "${Classes}\$0" "" "URL:$0"
      WriteRegStr HKCU "${Classes}\$0\DefaultIcon" "" "$INSTDIR\linkcoder.exe,0"
    ${Else}
      WriteRegStr HKCU "${Handlers}" "$0" "replaced"
      WriteRegStr HKCU "${Handlers}" "$0 command" "$1"
    ${EndIf}
    WriteRegStr HKCU "${Classes}\$0" "URL Protocol" ""
    WriteRegStr HKCU "${Classes}\$0\shell\open\command" "" "$Command"
  ${EndIf}
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

SectionGroup /e "打开这些链接" HandlerGroup
  Section "迅雷链接 (thunder:)" ThunderSection
    Push "thunder"
    Call RegisterHandler
  SectionEnd
  Section "快车链接 (flashget:)" FlashGetSection
    Push "flashget"
    Call RegisterHandler
  SectionEnd
  Section "QQ旋风链接 (qqdl:)" QQXuanfengSection
    Push "qqdl"
    Call RegisterHandler
  SectionEnd
SectionGroupEnd

; Unticks the scheme's section when another program handles the scheme
; (for this user or for all), so that it stays the handler. The user's key
; first, as the system's merged view of the two reads them.
!macro KeepOthersHandler scheme section
  ReadRegStr $0 HKCU "${Classes}\${scheme}\shell\open\command" ""
  ${If} $0 == ""
    ReadRegStr $0 HKLM "${Classes}\${scheme}\shell\open\command" ""
  ${EndIf}
  ${If} $0 != ""
  ${AndIf} $0 != $Command
    !insertmacro UnselectSection ${section}
  ${EndIf}
!macroend

Function .onInit
  StrCpy $Command '"$INSTDIR\linkcoder.exe" "%1"'
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/HANDLERS=" $R1
  ${If} ${Errors}
  ${OrIf} $R1 != "1"
    !insertmacro KeepOthersHandler "thunder" ${ThunderSection}
    !insertmacro KeepOthersHandler "flashget" ${FlashGetSection}
    !insertmacro KeepOthersHandler "qqdl" ${QQXuanfengSection}
  ${EndIf}
FunctionEnd

; The folder may change on the folder page: the command follows it.
Function .onVerifyInstDir
  StrCpy $Command '"$INSTDIR\linkcoder.exe" "%1"'
FunctionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${HandlerGroup} "在浏览器中点击这些链接时用 linkcoder 打开。已由其他程序打开的链接默认不勾选。"
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; Takes back the handler of the scheme on the stack, where it is still
; linkcoder's: the command it replaced is put back, a key it made removed.
Function un.UnregisterHandler
  Exch $0
  Push $1
  Push $2
  ReadRegStr $1 HKCU "${Classes}\$0\shell\open\command" ""
  ${If} $1 == $Command
    ReadRegStr $2 HKCU "${Handlers}" "$0"
    ${If} $2 == "created"
      DeleteRegKey HKCU "${Classes}\$0"
    ${ElseIf} $2 == "replaced"
      ReadRegStr $2 HKCU "${Handlers}" "$0 command"
      ${If} $2 == ""
        DeleteRegKey HKCU "${Classes}\$0\shell\open\command"
      ${Else}
        WriteRegStr HKCU "${Classes}\$0\shell\open\command" "" "$2"
      ${EndIf}
    ${EndIf}
  ${EndIf}
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

Function un.onInit
  StrCpy $Command '"$INSTDIR\linkcoder.exe" "%1"'
FunctionEnd

Section "Uninstall"
  Push "thunder"
  Call un.UnregisterHandler
  Push "flashget"
  Call un.UnregisterHandler
  Push "qqdl"
  Call un.UnregisterHandler
  DeleteRegKey HKCU "${Own}"
  DeleteRegKey HKCU "${Uninstall}"
  Delete "$SMPROGRAMS\linkcoder.lnk"
  Delete "$INSTDIR\linkcoder.exe"
  Delete "$INSTDIR\linkcoder-cli.exe"
  Delete "$INSTDIR\NOTICE.txt"
  Delete "$INSTDIR\gcc-runtime-copyright.txt"
  Delete "$INSTDIR\mingw-w64-copyright.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
