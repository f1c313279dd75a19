# Sourced by the tests of the calculator bridge: a PATH on which the machine's own
# calculators cannot be found (the setup script installs galculator where there was none,
# and /bin is /usr/bin on Debian), and stand-ins for them that only note that they ran.

# brassleaf_path_without_calculators DIR: fills DIR with links to every program of PATH
# except the calculators that the bridge looks for, first one of a name winning as on
# PATH, and prints DIR as the PATH to use.
brassleaf_path_without_calculators() {
  local dir="$1" folder file name names
  local -A seen=()
  for name in "${BRASSLEAF_CALCULATORS[@]}"; do seen[$name]=1; done
  mkdir -p "$dir"
  IFS=: read -r -a folders <<<"$PATH"
  for folder in "${folders[@]}"; do
    [ -d "$folder" ] || continue
    names=()
    for file in "$folder"/*; do
      name="${file##*/}"
      [ -x "$file" ] && [ ! -d "$file" ] && [ -z "${seen[$name]:-}" ] || continue
      seen[$name]=1
      names+=("$file")
    done
    [ ${#names[@]} -gt 0 ] && ln -s -t "$dir" "${names[@]}"
  done
  echo "$dir"
}

# brassleaf_stub_calculator DIR NAME MARK: a program NAME in DIR that writes its working
# folder into MARK and ends.
brassleaf_stub_calculator() {
  mkdir -p "$1"
  printf '#!/bin/sh\npwd >"%s"\n' "$3" >"$1/$2"
  chmod +x "$1/$2"
}
