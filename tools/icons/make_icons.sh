#!/usr/bin/env bash
# Makes the desktop icons of Pixra from its own paint-brush tool picture,
# drawn as the tool bar draws it: the 20 x 20 picture in the sixteen display
# colours inside a raised bevel (white top and left, dark grey bottom and
# right). Each size scales the picture by whole pixels where it can, so the
# icon stays crisp; the 32 pixel icon widens every other pixel, and the
# 16 pixel one, smaller than the picture, is averaged down.
#
#     tools/icons/make_icons.sh    # writes data/icons/hicolor/<n>x<n>/apps/pixra.png
#
# Needs ImageMagick (convert).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source="$root/pxrbmp/paint.bmp"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The picture file keeps its colours in the file palette; the screen shows
# them in the standard VGA colours.
convert "$source" \
  -fill '#0000AA' -opaque '#000080' -fill '#00AA00' -opaque '#008000' \
  -fill '#00AAAA' -opaque '#008080' -fill '#AA0000' -opaque '#800000' \
  -fill '#AA00AA' -opaque '#800080' -fill '#AA5500' -opaque '#808000' \
  -fill '#AAAAAA' -opaque '#C0C0C0' -fill '#555555' -opaque '#808080' \
  -fill '#5555FF' -opaque '#0000FF' -fill '#55FF55' -opaque '#00FF00' \
  -fill '#55FFFF' -opaque '#00FFFF' -fill '#FF5555' -opaque '#FF0000' \
  -fill '#FF55FF' -opaque '#FF00FF' -fill '#FFFF55' -opaque '#FFFF00' \
  "$work/picture.png"

# Icon size, picture size, bevel width and the filter that scales the
# picture; what the bevelled tile leaves of the icon stays transparent.
sizes=(
  "16 14 1 box"
  "32 30 1 point"
  "48 40 2 point"
  "64 60 2 point"
  "128 120 4 point"
  "256 240 8 point"
)

for entry in "${sizes[@]}"; do
  read -r size picture bevel filter <<<"$entry"
  tile=$((picture + 2 * bevel))
  last=$((tile - 1))
  out="$root/data/icons/hicolor/${size}x${size}/apps/pixra.png"
  mkdir -p "$(dirname "$out")"
  convert "$work/picture.png" -filter "$filter" -resize "${picture}x${picture}!" \
    "$work/scaled.png"
  convert -size "${tile}x${tile}" xc:'#FFFFFF' -fill '#555555' \
    -draw "rectangle $bevel,$((tile - bevel)) $last,$last" \
    -draw "rectangle $((tile - bevel)),0 $last,$last" \
    "$work/scaled.png" -geometry "+$bevel+$bevel" -composite \
    -background none -gravity center -extent "${size}x${size}" \
    -strip -define png:exclude-chunks=date,time "PNG32:$out"
done
