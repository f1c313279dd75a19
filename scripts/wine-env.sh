# Sourced by ./run, ./test and the test wrappers: the Wine environment Brassleaf runs in.
# Every prefix is made from one template (made once, then copied) so that a test run
# costs a copy instead of a full wineboot. The steps shared with the Debian package's
# launcher are in src/linux/desktop.sh.
source "$(dirname "${BASH_SOURCE[0]}")/../src/linux/desktop.sh"

# Exported: the programs a test run starts have HOME pointed into a test prefix and would
# otherwise each boot a template of their own there.
export BRASSLEAF_CACHE="${BRASSLEAF_CACHE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/brassleaf}"
BRASSLEAF_TEMPLATE="$BRASSLEAF_CACHE/wine-template"

_brassleaf_make_template() {
  local saved_home="$HOME" saved_prefix="${WINEPREFIX:-}"
  local tmp="$BRASSLEAF_TEMPLATE.tmp.$$"
  rm -rf "$tmp"; mkdir -p "$tmp/home"
  brassleaf_wine_env "$tmp/prefix" "$tmp/home"
  brassleaf_boot_prefix
  rm -rf "$BRASSLEAF_TEMPLATE"
  mv "$tmp" "$BRASSLEAF_TEMPLATE"
  export HOME="$saved_home"
  [ -n "$saved_prefix" ] && export WINEPREFIX="$saved_prefix"
  return 0
}

# brassleaf_make_prefix DIR MODE: a fresh prefix in DIR/prefix with its home in DIR/home;
# MODE "null" or "desktop" as brassleaf_display_settings takes it.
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
  brassleaf_display_settings "$mode"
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
