#!/usr/bin/env bash
# With the prefix's Documents folder a link into a Linux home, as ./run makes it, a save
# of the real program still writes the temporary file beside the account in the linked
# folder and replaces the account with it: the account file is a new file (another
# inode) with the new row, no temporary file is left, and Documents is still the link.
# Usage: linked_documents.sh SOURCE_DIR EXE
set -uo pipefail
source "$1/scripts/wine-env.sh"
source "$1/scripts/xvfb.sh"
source "$1/tests/e2e/first_account.sh"
source "$1/tests/e2e/person_steps.sh"

brassleaf_e2e_prepare() {
  linux_home="$BRASSLEAF_E2E_WORK/linux-home"
  mkdir -p "$linux_home"
  brassleaf_link_user_folders "$linux_home"
}
brassleaf_start_headless "$2" || exit 1
documents="$(find "$WINEPREFIX"/drive_c/users -mindepth 2 -maxdepth 2 -name Documents -type l | head -n 1)"
[ "$(readlink "$documents")" = "$linux_home" ] || fail "Documents is not the link to $linux_home"
brassleaf_create_first_account "Household" || exit 1
folder="$linux_home/OrvantaGames/Brassleaf"
account="$folder/CHECK1.BLF"
[ -f "$account" ] || fail "the new account is not in the linked folder"
before="$(stat -c %i "$account")"

# Row 0's Date cell: today's date, the description, a payment, Enter leaves the row.
xdotool mousemove 61 80 click 1
sleep 0.5
keys alt+d Tab Tab
xdotool type --delay 40 "Linked save"
keys Tab
xdotool type --delay 40 "12.34"
keys Return
for i in $(seq 1 50); do grep -qa "Linked save" "$account" && break; sleep 0.2; done
grep -qa "Linked save" "$account" || fail "the row was not saved into the linked folder"
[ "$(stat -c %s "$account")" = 384 ] || fail "the account is $(stat -c %s "$account") bytes, not header and two entries"
[ "$(stat -c %i "$account")" != "$before" ] || fail "the account was written in place, not replaced"
[ -L "$documents" ] && [ "$(readlink "$documents")" = "$linux_home" ] || fail "Documents is no longer the link"
others="$(cd "$folder" && ls -A | grep -vx CHECK1.BLF)"
[ -z "$others" ] || fail "left in the account folder: $others"
echo "saved through the link: inode $before -> $(stat -c %i "$account"), $(stat -c %s "$account") bytes"
