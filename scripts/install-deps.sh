#!/usr/bin/env bash
# Installs the Debian packages Corvane needs, when missing: to build, test and
# start it (no argument), and also to run the benchmarks (--bench).
set -euo pipefail

packages=(
    # build and start
    build-essential cmake ninja-build pkg-config git
    libcurl4-openssl-dev ca-certificates libpcre2-dev libsqlite3-dev libpq-dev libxlsxwriter-dev libsecret-1-dev
    qt6-base-dev qt6-webengine-dev qtkeychain-qt6-dev libqt6svg6 adwaita-icon-theme fonts-wqy-microhei
    # tests and CI: test support (zlib), source checks, the Clang builds with
    # sanitizers and libFuzzer, the mail server and keyring, the desktop
    # end-to-end test
    zlib1g-dev libgtest-dev libgmock-dev sqlite3 clang-format
    # the shared database's tests start their own PostgreSQL server
    postgresql
    clang libfuzzer-14-dev libclang-rt-14-dev
    python3-aiosmtpd openssl libsecret-tools gnome-keyring dbus-daemon
    # the real readers of exported spreadsheets
    python3-xlrd python3-openpyxl
    xvfb xauth dbus dbus-x11 at-spi2-core python3-dogtail
    # benchmarks
    libbenchmark-dev
)
if [ "${1:-}" = --bench ]; then
    # The collection benchmarks compare with Scrapy and curl on the same site,
    # the CPU-bound one served by nginx; GNU time measures peak memory.
    packages+=(python3 python3-scrapy nginx-light curl time)
fi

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
