# Sourced by ./run, ./test and the test wrappers: the Wine environment Brassleaf runs in.
# Every prefix is made from one template (made once, then copied) so that a test run
# costs a copy instead of a full wineboot.

# Exported: the programs a test run starts have HOME pointed into a test prefix and would
# otherwise each boot a template of their own there.
export BRASSLEAF_CACHE="${BRASSLEAF_CACHE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/brassleaf}"
BRASSLEAF_TEMPLATE="$BRASSLEAF_CACHE/wine-template"

# brassleaf_wine_env PREFIX HOME: points Wine (and the prefix's Documents link) at these folders.
brassleaf_wine_env() {
  export WINEPREFIX="$1"
  export HOME="$2"
  export WINEARCH=win64
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  mkdir -p "$HOME"
}

_brassleaf_make_template() {
  local saved_home="$HOME" saved_prefix="${WINEPREFIX:-}"
  local tmp="$BRASSLEAF_TEMPLATE.tmp.$$"
  rm -rf "$tmp"; mkdir -p "$tmp/home"
  brassleaf_wine_env "$tmp/prefix" "$tmp/home"
  wineboot -i </dev/null >/dev/null 2>&1
  wineserver -w
  mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
  cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
  rm -rf "$BRASSLEAF_TEMPLATE"
  mv "$tmp" "$BRASSLEAF_TEMPLATE"
  export HOME="$saved_home"
  [ -n "$saved_prefix" ] && export WINEPREFIX="$saved_prefix"
  return 0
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

# brassleaf_make_prefix DIR MODE: a fresh prefix in DIR/prefix with its home in DIR/home.
# MODE "null": Wine's null graphics driver (in-process GUI tests, no X server);
# MODE "desktop": a 1024x768 virtual desktop shared by every process of the prefix.
brassleaf_make_prefix() {
  local dir="$1" mode="$2"
  mkdir -p "$BRASSLEAF_CACHE"
  (
    flock 9
    [ -d "$BRASSLEAF_TEMPLATE/prefix" ] || _brassleaf_make_template
  ) 9>"$BRASSLEAF_CACHE/template.lock"
  mkdir -p "$dir"
  cp -a "$BRASSLEAF_TEMPLATE/prefix" "$dir/prefix"
  # Wine's programs meet the prefix's wineserver in a folder named after the inode of the
  # prefix folder, under the temporary folder that the prefix's file "wineserver" names.
  # Every copy of the template would name the same one, and a new prefix folder often gets
  # the inode of one just removed: its programs would then join a wineserver still running
  # for that other prefix (another test's, or a program's that outlived its test). Without
  # the file, Wine makes a temporary folder for this prefix alone.
  rm -f "$dir/prefix/wineserver"
  mkdir -p "$dir/home"
  brassleaf_wine_env "$dir/prefix" "$dir/home"
  brassleaf_link_user_folders "$HOME"
  local reg="$dir/settings.reg"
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
}

# brassleaf_remove_server_folder PREFIX: once the prefix's wineserver has gone, removes the
# temporary folder Wine made to meet it.
brassleaf_remove_server_folder() {
  local name
  name="$(cat "$1/wineserver" 2>/dev/null)" || return 0
  [[ "$name" =~ ^wine-[A-Za-z0-9]+$ ]] && rm -rf "${TMPDIR:-/tmp}/$name"
  return 0
}

# Documents folder of the current prefix, as a Linux path.
brassleaf_documents_dir() { echo "$HOME"; }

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
