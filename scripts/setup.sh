#!/usr/bin/env bash
# Installs everything Velmora needs to build, run and test on Debian 12, from Debian's own
# packages. SQLCipher 4 comes from bookworm-backports, which is added by reusing the archive
# address the machine already uses for bookworm. Safe to run again.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

backports_configured() {
    grep -rqsE '^[^#]*bookworm-backports' /etc/apt/sources.list /etc/apt/sources.list.d/
}

debian_archive_uri() {
    # deb822 first (Debian 12 default), then the one-line format.
    local uri
    uri=$(awk '/^URIs:/ {u=$2} /^Suites:/ && / bookworm( |$)/ && u!="" {print u; exit}' \
        /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
    if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
        uri=$(awk '$1=="deb" && $3=="bookworm" {print $2; exit}' /etc/apt/sources.list)
    fi
    printf '%s' "$uri"
}

if ! backports_configured; then
    uri=$(debian_archive_uri)
    if [ -z "$uri" ]; then
        echo "setup: no Debian bookworm archive is configured; cannot add bookworm-backports" >&2
        exit 1
    fi
    printf 'Types: deb\nURIs: %s\nSuites: bookworm-backports\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        "$uri" | $SUDO tee /etc/apt/sources.list.d/velmora-backports.sources >/dev/null
fi

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
    build-essential cmake ninja-build pkg-config git \
    libgtest-dev libgmock-dev libbenchmark-dev \
    qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-translations-l10n libgl-dev \
    xvfb xauth xdg-utils cups-client libxcb1-dev libx11-dev libxtst-dev openbox \
    fonts-dejavu-core poppler-utils \
    desktop-file-utils appstream groff-base dpkg-dev file python3 lintian
$SUDO apt-get install -y -qq --no-install-recommends -t bookworm-backports libsqlcipher-dev
# LibreOffice Calc, the spreadsheet the export fills and leaves open for the user, and for the
# build its SDK: cppumaker, the type libraries and the UNO libraries.
$SUDO apt-get install -y -qq --no-install-recommends \
    libreoffice-calc libreoffice-dev libreoffice-dev-common
