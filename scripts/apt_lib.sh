# Shared by the set-up scripts: installing Debian packages as root, directly or
# through sudo. Source it.

# as_root COMMAND...: runs the command as root (through sudo for other users).
# DEBIAN_FRONTEND is passed explicitly: sudo's env_reset would drop an
# exported one, and debconf would then ask questions on the terminal.
as_root() {
  if [[ $(id -u) -eq 0 ]]; then
    env DEBIAN_FRONTEND=noninteractive "$@"
  else
    sudo env DEBIAN_FRONTEND=noninteractive "$@"
  fi
}

# install_packages NAME...: installs those of the named packages that are not
# installed yet; does nothing (not even apt-get update) when all are.
install_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  ((${#missing[@]} > 0)) || return 0
  as_root apt-get update -q
  as_root apt-get install -y -q --no-install-recommends "${missing[@]}"
}
