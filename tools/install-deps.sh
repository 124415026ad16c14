#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need.
set -euo pipefail
packages=(
  # build
  build-essential cmake ninja-build ccache mold pkg-config clang-format git
  libgtest-dev libgmock-dev
  # libraries the host and the modules use
  zlib1g-dev libjpeg-dev libpng-dev libgif-dev libtiff-dev libcairo2-dev
  libfreetype-dev libfontconfig-dev nlohmann-json3-dev libpolyclipping-dev libcrypt-dev libssl-dev
  libsimdjson-dev libcurl4-openssl-dev libdeflate-dev
  # word breaks of hyphenated paragraphs: the library and its English patterns
  libhyphen-dev hyphen-en-us
  # the user's keyring through the Secret Service
  libsecret-1-dev
  libboost-dev
  # sample fonts
  fonts-dejavu-core fonts-dejavu-extra fonts-urw-base35 fonts-ipafont-gothic
  # the dialog faces: bitmap strikes made to the platform's own metrics, and
  # the outline face of the same metrics for sizes without a strike
  fonts-wine
  # independent tools the tests check outputs with (ImageMagick's decoders
  # of metafiles and the like are only recommended by imagemagick)
  imagemagick libmagickcore-6.q16-6-extra gifsicle libjpeg-turbo-progs jpeginfo libimage-exiftool-perl
  libtiff-tools epstool hp2xx liblcms2-utils python3 python3-pil python3-cairo python3-numpy python3-scipy python3-shapely python3-tinycss2 pngcheck
  # another writer's DXF files (ogr2ogr), which the DXF import reads
  gdal-bin
  tidy libxml2-utils librsvg2-bin qpdf poppler-utils python3-pypdf python3-yaswfp python3-ezdxf python3-psd-tools jq time strace
  chromium whois opensp sgml-data crudini python3-freetype python3-fonttools python3-pefile
  # the browser's driver, through which the tests watch a player show SWF movies
  chromium-driver python3-selenium
  ghostscript
  # the TLS tests' certificates
  openssl
  # the Gaussian Blur's second independent checker
  gegl
  # reading dialog pictures as a user reads them
  tesseract-ocr tesseract-ocr-eng
  # the kit's real filters: PDF through poppler, WMF through libwmf; the
  # tools their tests check against (an independent WMF writer and reader)
  libpoppler-private-dev libwmf-dev libwmf-bin inkscape
  # the SWF kit's readers of sound and bitmaps, and its WAVE fixtures
  ffmpeg sox
  # the speller's word list, and the spelling checker its suggestions are checked by
  wamerican hunspell
  # a private session bus with a keyring for the secret store's tests
  dbus-daemon dbus-bin gnome-keyring
)
SUDO=""
[ "$(id -u)" = 0 ] || SUDO=sudo
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${packages[@]}"
# The SWF player the tests play movies with comes from npm, into tools/browser;
# Node.js and npm from the archive where the machine has none of its own.
command -v npm >/dev/null || DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends nodejs npm
npm install --prefix "$(dirname "$0")/browser" --no-package-lock --no-audit --no-fund --loglevel=error
