#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Orvanta need.
# Runs apt-get only when something is missing; as root, or through sudo.
set -euo pipefail

PACKAGES=(
  cmake g++ make pkg-config python3 dpkg-dev
  qt6-base-dev qt6-qpa-plugins libgl-dev
  libjpeg-dev libxcb1-dev libxcb-composite0-dev libxcb-damage0-dev libxcb-shape0-dev libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick faketime xcompmgr openbox
  fonts-dejavu-core trayer
  libsdl2-mixer-dev pulseaudio pulseaudio-utils x11-apps
  clang libclang-rt-dev
  lintian appstream weston qt6-wayland xwayland
  # the desktops the end-to-end tests run the clock on, and a screen reader's view
  xfwm4 xfce4-panel icewm picom wmctrl dbus-daemon libglib2.0-bin mutter kwin-x11
  sway grim at-spi2-core python3-pyatspi
  # a peer clock bench/figures.sh measures beside the clock: conky with its cairo binding
  conky-all
)
if [[ -n "${ORVANTA_EXTRA_PACKAGES:-}" ]]; then
  read -r -a extra <<<"$ORVANTA_EXTRA_PACKAGES"
  PACKAGES+=("${extra[@]}")
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
