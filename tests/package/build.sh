#!/usr/bin/env bash
# Makes the package from the build and unpacks it into a fresh staging folder:
# build.sh BUILD_DIR DEB STAGE
set -euo pipefail
build_dir=$1
deb=$2
stage=$3

rm -f -- "$deb"
(cd -- "$build_dir" && cpack -G DEB)
[[ -f "$deb" ]] || { echo "FAIL: cpack made no $deb" >&2; exit 1; }
rm -rf -- "$stage"
dpkg-deb -x "$deb" "$stage"
