#!/usr/bin/env bash
# Draws Brassleaf's three pictures into OUTDIR: the program icon, the start-up
# screen's cover and the notice bitmap of the About box, and the icon as PNGs for a
# Linux desktop's menu (brassleaf-16.png to brassleaf-256.png; --icons draws only these). Everything is drawn
# here from primitives, noise and installed Debian fonts, so a build needs no
# binary picture in the source tree. Fixed seeds keep every build byte-for-byte
# the same.
set -euo pipefail

icons_only=0
if [ "${1:-}" = "--icons" ]; then
  icons_only=1
  shift
fi
if [ $# -ne 1 ]; then
  echo "usage: $0 [--icons] OUTDIR" >&2
  exit 2
fi
out=$1
mkdir -p "$out"

# /usr/local/bin/convert may be something other than ImageMagick; name the real one.
CONVERT=${CONVERT:-/usr/bin/convert}
SCRIPT_FONT=${SCRIPT_FONT:-/usr/share/fonts/opentype/urw-base35/Z003-MediumItalic.otf}
SANS_FONT=${SANS_FONT:-/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf}
SANS_BOLD_FONT=${SANS_BOLD_FONT:-/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf}

for f in "$CONVERT" "$SCRIPT_FONT" "$SANS_FONT" "$SANS_BOLD_FONT"; do
  if [ ! -e "$f" ]; then
    echo "draw-resources.sh: missing $f" >&2
    exit 1
  fi
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The register page of the icon at 32x32: a grey heading band with column ticks over a
# cyan ruled sheet, all in a handful of flat colours so the 16-colour palette keeps them
# exact. No anti-aliasing: every pixel is placed. Fills the array icon_drawing.
icon_drawing_steps() {
  local outline='#202020' band='#a8a8a8' tick='#404040' sheet='#80e8f0'
  local rule='#208890' faint='#50b8c0'
  icon_drawing=(
    -fill "$sheet" -stroke "$outline" -draw 'rectangle 2,2 29,29'
    -stroke none -fill "$band" -draw 'rectangle 3,3 28,9'
    -fill '#e0e0e0' -draw 'line 3,3 28,3'
    -fill "$outline" -draw 'line 3,10 28,10'
  )
  # Column marks in the heading, where the register's columns begin.
  local x
  for x in 8 13 22; do
    icon_drawing+=(-fill "$tick" -draw "line $x,5 $x,8")
  done
  # Ruled lines for the entries.
  local y
  for y in 13 16 19 22 25; do
    icon_drawing+=(-fill "$rule" -draw "line 3,$y 28,$y")
  done
  # A faint rule under the amount column.
  icon_drawing+=(-fill "$faint" -draw 'line 22,11 22,28')
}

draw_icon() {
  icon_drawing_steps
  # PaletteAlpha, not plain Palette: the transparent surround becomes the
  # icon's mask instead of being flattened to a palette colour.
  "$CONVERT" -size 32x32 xc:none +antialias -strokewidth 1 "${icon_drawing[@]}" \
    -colors 16 -type PaletteAlpha "ICO:$out/CheckIcon.ico"
}

# The same page as PNGs for a Linux desktop's menu (the hicolor sizes 16, 32, 48 and
# 256): the 32-pixel drawing itself, each pixel made a square of 8 at 256 and of 3 at
# 48 before halving, and halved for 16, so that the larger ones stay as sharp.
draw_icon_pngs() {
  icon_drawing_steps
  "$CONVERT" -size 32x32 xc:none +antialias -strokewidth 1 "${icon_drawing[@]}" "$tmp/icon32.png"
  "$CONVERT" "$tmp/icon32.png" -strip "PNG32:$out/brassleaf-32.png"
  "$CONVERT" "$tmp/icon32.png" -filter Box -resize 16x16 -strip "PNG32:$out/brassleaf-16.png"
  "$CONVERT" "$tmp/icon32.png" -filter Point -resize 96x96 -filter Box -resize 48x48 -strip "PNG32:$out/brassleaf-48.png"
  "$CONVERT" "$tmp/icon32.png" -filter Point -resize 256x256 -strip "PNG32:$out/brassleaf-256.png"
}

draw_intro() {
  local w=291 h=162
  # Leather grain: fine noise, softened and lit from the upper left, with a
  # coarser mottle on top so the surface is not a uniform texture.
  "$CONVERT" -size ${w}x${h} xc:gray50 -seed 1971 +noise Random \
    -colorspace Gray -blur 0x1.1 -shade 120x35 -normalize +level 33%,67% \
    "$tmp/grain.png"
  "$CONVERT" -size ${w}x${h} xc:gray50 -seed 4242 +noise Random \
    -colorspace Gray -blur 0x8 -normalize +level 44%,56% "$tmp/mottle.png"
  # Darker towards the edges, as a cover worn by handling.
  "$CONVERT" -size $((w * 3 / 2))x$((h * 3 / 2)) radial-gradient:white-gray55 \
    -gravity center -crop ${w}x${h}+0+0 +repage "$tmp/vignette.png"
  "$CONVERT" "$tmp/grain.png" "$tmp/mottle.png" -compose Overlay -composite \
    "$tmp/vignette.png" -compose Multiply -composite \
    +level 8%,88% "$tmp/leather.png"

  # Stitched frame: a groove pressed into the leather, with a dashed thread
  # running along it.
  local x0=9 y0=9 x1=$((w - 10)) y1=$((h - 10))
  "$CONVERT" "$tmp/leather.png" \
    -fill none -strokewidth 1 \
    -stroke 'rgba(0,0,0,0.45)' -draw "roundrectangle $x0,$y0 $x1,$y1 6,6" \
    -stroke 'rgba(255,255,255,0.25)' -draw "roundrectangle $((x0 + 1)),$((y0 + 1)) $((x1 + 1)),$((y1 + 1)) 6,6" \
    -stroke 'rgba(0,0,0,0.55)' -strokewidth 1.6 \
    -draw "stroke-dasharray 4 3 roundrectangle $((x0 + 6)),$((y0 + 6)) $((x1 - 5)),$((y1 - 5)) 4,4" \
    -stroke '#cfc8ba' -strokewidth 1.3 \
    -draw "stroke-dasharray 4 3 roundrectangle $((x0 + 5)),$((y0 + 5)) $((x1 - 6)),$((y1 - 6)) 4,4" \
    "$tmp/framed.png"

  # The name, stamped: a soft dark shadow below right, a light rim above left,
  # then the red ink.
  local name=Brassleaf pt=66
  local text=(-font "$SCRIPT_FONT" -pointsize "$pt" -gravity center)
  "$CONVERT" "$tmp/framed.png" \
    \( -size ${w}x${h} xc:none "${text[@]}" -fill 'rgba(0,0,0,0.75)' \
       -annotate +2+3 "$name" -blur 0x1.6 \) -gravity center -compose Over -composite \
    \( -size ${w}x${h} xc:none "${text[@]}" -fill 'rgba(255,255,255,0.35)' \
       -annotate -1-1 "$name" \) -compose Over -composite \
    \( -size ${w}x${h} xc:none "${text[@]}" -fill '#b41c1c' -stroke '#a01818' -strokewidth 0.7 \
       -annotate +0+0 "$name" \) -compose Over -composite \
    -alpha off -depth 8 -type TrueColor "BMP3:$out/IntroScr.bmp"
}

draw_copyright() {
  local line1='Brassleaf checkbook register, version 1.0'
  local line2='Free software: see README.md in its source folder'
  "$CONVERT" -size 320x50 xc:white -fill '#101830' -gravity north \
    -font "$SANS_BOLD_FONT" -pointsize 13 -annotate +0+9 "$line1" \
    -font "$SANS_FONT" -pointsize 12 -annotate +0+28 "$line2" \
    -alpha off -depth 8 -type TrueColor "BMP3:$out/CopyRight.bmp"
}

if [ "$icons_only" = 1 ]; then
  draw_icon_pngs
  exit 0
fi
draw_icon
draw_icon_pngs
draw_intro
draw_copyright
