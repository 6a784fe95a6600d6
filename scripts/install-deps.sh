#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and only those missing.
# This is the one list of packages; extend it here.
set -euo pipefail

PACKAGES=(
  cmake ninja-build ccache g++ lld pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev qt6-image-formats-plugins
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth clang libclang-rt-14-dev
  libjpeg62-turbo-dev libjpeg-turbo-progs libpng-dev libgif-dev libtiff-dev libfontconfig-dev
  poppler-utils fonts-dejavu-core fonts-liberation
  cups-daemon cups-client
  libmagickcore-6.q16-dev libraw-dev
  imagemagick libzip-dev zip unzip libmpv-dev libavformat-dev libavcodec-dev libavutil-dev
  libswscale-dev libswresample-dev ffmpeg
  libqt6sql6-sqlite openssl
  libvips-tools openbox xdotool
  libsane-dev libsane1
  tango-icon-theme shared-mime-info
  libetpan-dev libicu-dev libsecret-1-dev libgnutls28-dev libseccomp-dev
  dovecot-imapd dovecot-pop3d python3-aiosmtpd
  gnome-keyring libsecret-tools dbus-daemon dbus-bin
  gdb
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
