#!/usr/bin/env bash
# Installs the Debian packages Corvane needs to build, test and run, when missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config clang-format
    libcurl4-openssl-dev libpcre2-dev libsqlite3-dev sqlite3
    libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev libqt6svg6 adwaita-icon-theme fonts-wqy-microhei
    xvfb xauth dbus dbus-x11 at-spi2-core python3-dogtail
    python3-aiosmtpd openssl
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
