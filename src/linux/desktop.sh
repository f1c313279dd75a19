# Sourced: how Brassleaf fits into a Linux desktop. Its Wine folder (a prefix of its own,
# made once and kept, so that accounts and options stay between starts), the calculator
# bridge for F2, the "Brassleaf PDF" printer, the menu entry and where the files are.
# ./run uses it from the source folder, the Debian package's launcher from
# /usr/lib/brassleaf, and the test scripts through scripts/wine-env.sh: the steps that
# make a person's Wine folder are written once, here.

# brassleaf_wine_env PREFIX HOME: points Wine (and the prefix's Documents link) at these folders.
brassleaf_wine_env() {
  export WINEPREFIX="$1"
  export HOME="$2"
  export WINEARCH=win64
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  mkdir -p "$HOME"
}

# brassleaf_boot_prefix: makes the current WINEPREFIX with wineboot and gives it Wine's own
# fonts (Wine 8 on Debian does not load them from /usr/share/wine/fonts by itself, and
# captions and message boxes would lose their fonts).
brassleaf_boot_prefix() {
  wineboot -i </dev/null >/dev/null 2>&1
  wineserver -w
  mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
  cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
}

# brassleaf_display_settings MODE: the current prefix's display. MODE "null": Wine's null
# graphics driver (in-process GUI tests, no X server); MODE "desktop": a 1024x768 virtual
# desktop shared by every process of the prefix.
brassleaf_display_settings() {
  local mode="$1" reg
  reg="$(mktemp "${TMPDIR:-/tmp}/brassleaf-display.XXXXXX.reg")"
  {
    echo "REGEDIT4"
    echo
    if [ "$mode" = "null" ]; then
      echo '[HKEY_CURRENT_USER\Software\Wine\Drivers]'
      echo '"Graphics"="null"'
    else
      echo '[HKEY_CURRENT_USER\Software\Wine\Explorer]'
      echo '"Desktop"="Default"'
      echo
      echo '[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]'
      echo '"Default"="1024x768"'
    fi
  } >"$reg"
  wine regedit /S "$reg" </dev/null >/dev/null 2>&1
  wineserver -w
  rm -f "$reg"
}

# brassleaf_link_user_folders DIR: Wine links the user's Documents, Desktop and the like
# to the home folder it was made with; point them all at DIR (a dangling Desktop link
# makes every special-folder lookup of the shell fail).
brassleaf_link_user_folders() {
  local target="$1" link
  for link in "$WINEPREFIX"/drive_c/users/*/*; do
    [ -L "$link" ] || continue
    rm -f "$link"; ln -s "$target" "$link"
  done
}

# The calculators that F2 can start, in the order the Wine folder's calc.exe tries them
# (src/linux/calc_bridge.cpp holds the same list).
BRASSLEAF_CALCULATORS=(gnome-calculator kcalc mate-calc galculator qalculate-gtk xcalc)

# brassleaf_calculator_found: prints the first calculator on PATH; fails when there is none.
brassleaf_calculator_found() {
  local c
  for c in "${BRASSLEAF_CALCULATORS[@]}"; do
    command -v "$c" >/dev/null 2>&1 && { echo "$c"; return 0; }
  done
  return 1
}

# brassleaf_set_up_calculator BRIDGE_EXE: the Calculator command asks Windows for "calc",
# which the registry's App Paths point at the current prefix's C:\windows\brassleaf\calc.exe.
# Wine 8 looks the name up as given ("calc"), Windows with ".exe" added: both keys are
# written. The bridge is put there only while a calculator is installed: without one the
# name is not found and Brassleaf says so itself ("Unable to load calc.exe.").
brassleaf_set_up_calculator() {
  local bridge="$1" folder="$WINEPREFIX/drive_c/windows/brassleaf" reg
  if ! grep -qF 'App Paths\\calc]' "$WINEPREFIX/system.reg" 2>/dev/null; then
    reg="$(mktemp "${TMPDIR:-/tmp}/brassleaf-calc.XXXXXX.reg")"
    {
      echo "REGEDIT4"
      local key
      for key in calc calc.exe; do
        echo
        echo "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\$key]"
        echo '@="C:\\windows\\brassleaf\\calc.exe"'
      done
    } >"$reg"
    wine regedit /S "$reg" </dev/null >/dev/null 2>&1
    rm -f "$reg"
  fi
  if brassleaf_calculator_found >/dev/null; then
    mkdir -p "$folder"
    cmp -s "$bridge" "$folder/calc.exe" || cp "$bridge" "$folder/calc.exe"
  else
    rm -f "$folder/calc.exe"
  fi
}

# The name of the PDF printer, as the Print dialog lists it.
BRASSLEAF_PDF_PRINTER="Brassleaf PDF"

# brassleaf_account_folder HOME / brassleaf_printouts_folder HOME: the account files are in
# the Documents folder, which these scripts link to the person's home folder; the PDFs
# printed go into a folder beside them.
brassleaf_account_folder() { echo "$1/OrvantaGames/Brassleaf"; }
brassleaf_printouts_folder() { echo "$1/OrvantaGames/Brassleaf/Brassleaf Printouts"; }

# brassleaf_shell_quoted TEXT: TEXT as one word of a shell command line.
brassleaf_shell_quoted() { printf "'%s'" "$(printf '%s' "$1" | sed "s/'/'\\\\''/g")"; }

# brassleaf_set_up_pdf_printer INSTALLER_EXE PRINTOUT_SCRIPT FOLDER: the current prefix gets
# the printer "Brassleaf PDF" on Wine's PostScript driver, whose port pipes every job into
# PRINTOUT_SCRIPT, which makes a PDF of it in FOLDER. The installer keeps the default
# printer where there is one (a CUPS printer, say) and makes this one the default only
# when there is none. It runs again only when the port changes (another folder, another
# script) or the printer has gone from the registry.
brassleaf_set_up_pdf_printer() {
  local installer="$1" script folder="$3" port stamp
  # Wine runs the port's command in the program's own working folder.
  script="$(realpath -m "$2")"
  port="|$(brassleaf_shell_quoted "$script") $(brassleaf_shell_quoted "$folder")"
  stamp="$WINEPREFIX/drive_c/windows/brassleaf/pdf-printer-port"
  if [ "$(cat "$stamp" 2>/dev/null)" = "$port" ] &&
     grep -qF "\\\\Print\\\\Printers\\\\$BRASSLEAF_PDF_PRINTER]" "$WINEPREFIX/system.reg" 2>/dev/null; then
    return 0
  fi
  mkdir -p "$folder" "${stamp%/*}"
  if ! wine "$installer" "$port" </dev/null >/dev/null 2>&1; then
    echo "The printer \"$BRASSLEAF_PDF_PRINTER\" could not be added to Brassleaf's Wine folder." >&2
    return 0
  fi
  # The registry reaches system.reg once the wineserver has written it.
  wineserver -w
  printf '%s\n' "$port" >"$stamp"
}

# brassleaf_where DATA HOME: where the account files, the printouts, the options file and
# the Wine folder of DATA are. The options file stays inside the prefix, in the Windows
# user's AppData.
brassleaf_where() {
  local data="$1" home="$2" user
  user="$(cd "$data/prefix/drive_c/users" 2>/dev/null && ls | grep -vx Public | head -n 1)" || true
  echo "Account files: $(brassleaf_account_folder "$home") (CHECK1.BLF to CHECK10.BLF, SAMPLE.BLF)"
  echo "Printouts:     $(brassleaf_printouts_folder "$home")"
  if [ -n "$user" ]; then
    echo "Options file:  $data/prefix/drive_c/users/$user/AppData/Roaming/OrvantaGames/Brassleaf/Options.dta"
  else
    echo "Options file:  in $data/prefix once Brassleaf has started the first time"
  fi
  echo "Wine prefix:   $data/prefix"
}

# brassleaf_user_prefix DATA HOME CALC_BRIDGE PDF_PRINTER_EXE PRINTOUT_SCRIPT: a person's
# Wine folder DATA/prefix, made at the first start (quietly, and without a display: Wine
# then shows no window of its own while it works) and brought up to date at every start;
# Wine's environment then points at it and at HOME, the person's home folder, which is
# the prefix's Documents folder. A source folder with scripts/wine-env.sh sourced makes
# the prefix from its template (a copy instead of a wineboot); the package boots it.
brassleaf_user_prefix() {
  local data="$1" home="$2" bridge="$3" printer="$4" printout="$5"
  if [ ! -d "$data/prefix" ]; then
    echo "Preparing Brassleaf's Wine folder (first start, about 20 s)..."
    if declare -F brassleaf_make_prefix >/dev/null; then
      ( unset DISPLAY; brassleaf_make_prefix "$data" desktop )
    else
      ( unset DISPLAY
        rm -rf "$data/prefix.new"
        mkdir -p "$data/home"
        brassleaf_wine_env "$data/prefix.new" "$data/home"
        brassleaf_boot_prefix
        brassleaf_display_settings desktop
        mv "$data/prefix.new" "$data/prefix" )
    fi
    echo "Brassleaf's Wine folder is ready: $data/prefix"
  fi
  brassleaf_wine_env "$data/prefix" "$home"
  # Accounts go to the person's own documents folder, as Wine usually links it.
  brassleaf_link_user_folders "$home"
  brassleaf_set_up_calculator "$bridge"
  brassleaf_set_up_pdf_printer "$printer" "$printout" "$(brassleaf_printouts_folder "$home")"
}

# brassleaf_desktop_entry EXEC: the menu entry that starts Brassleaf with the Exec value given.
brassleaf_desktop_entry() {
  cat <<EOF
[Desktop Entry]
Type=Application
Version=1.0
Name=Brassleaf
GenericName=Checkbook Register
Comment=Keep a checking account's register and balance it against the bank statement
Exec=$1
Icon=brassleaf
Terminal=false
Categories=Office;Finance;
Keywords=checkbook;register;bank;account;balance;
EOF
}
