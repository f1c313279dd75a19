# Sourced by the end-to-end tests that look at the register: a first start asks for an
# account at once.

# brassleaf_create_first_account NAME: answers the three creation dialogs like a person
# (types the name, keeps the offered ending balance 0.00 and today's date) and the notice
# after them, then waits for the title that names the account.
brassleaf_create_first_account() {
  local key
  xdotool type --delay 50 "$1"
  for key in 1 2 3 4; do
    sleep 1
    xdotool key Return
  done
  brassleaf_wait_for_window "Brassleaf - \\[$1\\]" 20 || { echo "the account $1 was not created"; return 1; }
  sleep 1
}
