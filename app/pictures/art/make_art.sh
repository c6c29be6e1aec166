#!/usr/bin/env bash
# Makes the seven pictures that the program embeds, with ImageMagick and Debian's DejaVu fonts
# (fonts-dejavu-core, fonts-dejavu-extra). Run from anywhere; writes next to this script. The
# outputs are committed.
#   welcome.png 820x520 RGBA, disclaimer.png 800x480 RGB, second_disclaimer.png 805x485 RGB,
#   invalid_path.jpg 805x423 baseline JPEG, first_page.png 800x516 RGBA,
#   display_backdrop.png 800x600 RGBA, about.png 800x154 RGB.
# All 8-bit, not interlaced, fully opaque.
set -euo pipefail
cd "$(dirname "$0")"

fonts=/usr/share/fonts/truetype/dejavu
sans="$fonts/DejaVuSans.ttf"
bold="$fonts/DejaVuSans-Bold.ttf"
light="$fonts/DejaVuSans-ExtraLight.ttf"
serifb="$fonts/DejaVuSerif-Bold.ttf"
mono="$fonts/DejaVuSansMono.ttf"

# House colours.
navy='#13203a'
navy_deep='#0b1424'
panel='#1c2d4f'
amber='#f2a93b'
ink='#eef2f7'
soft='#b8c4d6'
muted='#7f8ea6'

# No time stamps or other metadata, so that a rerun gives the same bytes.
png_opts=(-strip -define png:exclude-chunk=date,time,tEXt,zTXt,iTXt -interlace none -depth 8)

# RGBA with alpha 255 in every pixel.
write_rgba() { # in out
  convert "$1" -alpha set -channel A -evaluate set 100% +channel "${png_opts[@]}" "PNG32:$2"
}
# RGB without alpha.
write_rgb() { # in out
  convert "$1" -alpha off "${png_opts[@]}" "PNG24:$2"
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# A small pole display drawn as the brand mark: a screen on a stand.
mark() { # x y scale -> draw arguments for a pole display at (x, y)
  local x=$1 y=$2 s=$3
  local w=$((60 * s)) h=$((26 * s))
  echo "-fill '$panel' -stroke '$amber' -strokewidth $s" \
    "-draw \"roundrectangle $x,$y $((x + w)),$((y + h)) $((4 * s)),$((4 * s))\"" \
    "-fill '#0a0f18' -stroke none" \
    "-draw \"rectangle $((x + 5 * s)),$((y + 5 * s)) $((x + w - 5 * s)),$((y + h - 5 * s))\"" \
    "-fill '#39d353' -draw \"rectangle $((x + 9 * s)),$((y + 10 * s)) $((x + 33 * s)),$((y + 12 * s))\"" \
    "-draw \"rectangle $((x + 38 * s)),$((y + 10 * s)) $((x + 51 * s)),$((y + 12 * s))\"" \
    "-draw \"rectangle $((x + 9 * s)),$((y + 15 * s)) $((x + 25 * s)),$((y + 17 * s))\"" \
    "-fill '$soft' -draw \"rectangle $((x + w / 2 - 2 * s)),$((y + h)) $((x + w / 2 + 2 * s)),$((y + h + 22 * s))\"" \
    "-draw \"roundrectangle $((x + w / 2 - 14 * s)),$((y + h + 22 * s)) $((x + w / 2 + 14 * s)),$((y + h + 26 * s)) $s,$s\""
}

# --- Welcome: 820x520, RGBA -----------------------------------------------------------------
eval convert -size 820x520 "gradient:#1d3057-$navy_deep" \
  -fill none -stroke "'#2c426d'" -strokewidth 2 -draw "'roundrectangle 20,20 799,499 18,18'" \
  -stroke none \
  "$(mark 380 70 2)" \
  -fill "'$ink'" -font "$serifb" -pointsize 64 -gravity north -annotate +0+175 "'Tallowin'" \
  -fill "'$amber'" -font "$bold" -pointsize 24 -annotate +0+262 "'A Customer Pole Display For ZELPA'" \
  -fill "'$soft'" -font "$sans" -pointsize 17 -annotate +0+300 "'Version 2.10'" \
  -fill "'$amber'" -draw "'rectangle 330,340 490,342'" \
  -fill "'$soft'" -font "$sans" -pointsize 16 \
  -annotate +0+362 "'Shows your customers the sale, the totals and the time'" \
  -annotate +0+384 "'as the ZELPA point-of-sale program rings them up.'" \
  -fill "'#24395f'" -draw "'roundrectangle 262,428 558,472 22,22'" \
  -fill "'$ink'" -font "$bold" -pointsize 18 -annotate +0+439 "'Press any key to continue'" \
  "$tmp/welcome.png"
write_rgba "$tmp/welcome.png" welcome.png

# --- Disclaimer: 800x480, RGB ----------------------------------------------------------------
convert -size 800x480 "xc:$navy" \
  -fill "$navy_deep" -draw "rectangle 0,0 799,78" \
  -fill "$amber" -draw "rectangle 0,78 799,81" \
  -fill "$ink" -font "$bold" -pointsize 30 -annotate +40+50 "Disclaimer" \
  -fill "$soft" -font "$sans" -pointsize 15 -gravity northeast -annotate +40+34 "Tallowin  Version 2.10" -gravity northwest \
  -fill "$ink" -font "$sans" -pointsize 17 \
  -annotate +40+125 "Tallowin is provided as is, without warranty of any kind." \
  -annotate +40+160 "The display repeats what the ZELPA point-of-sale program writes. It does not" \
  -annotate +40+184 "calculate prices, taxes or totals itself, and it is not a receipt." \
  -annotate +40+219 "Always check the totals shown on the display against the printed receipt." \
  -annotate +40+243 "The receipt is the record of the sale." \
  -annotate +40+278 "The publisher is not liable for any loss that comes from a wrong, late or" \
  -annotate +40+302 "missing figure on the display." \
  -fill "$panel" -draw "rectangle 40,340 759,342" \
  -fill "$soft" -font "$sans" -pointsize 15 \
  -annotate +40+375 "By going on you accept these terms." \
  -fill "#24395f" -draw "roundrectangle 240,404 560,448 22,22" \
  -fill "$ink" -font "$bold" -pointsize 18 -gravity north -annotate +0+415 "Press any key to continue" \
  "$tmp/disclaimer.png"
write_rgb "$tmp/disclaimer.png" disclaimer.png

# --- Second notice, first run: 805x485, RGB -------------------------------------------------
convert -size 805x485 "xc:$navy" \
  -fill "$navy_deep" -draw "rectangle 0,0 804,78" \
  -fill "$amber" -draw "rectangle 0,78 804,81" \
  -fill "$ink" -font "$bold" -pointsize 30 -annotate +40+50 "First run" \
  -fill "$soft" -font "$sans" -pointsize 15 -gravity northeast -annotate +40+34 "Tallowin  Version 2.10" -gravity northwest \
  -fill "$ink" -font "$sans" -pointsize 17 \
  -annotate +40+130 "Tallowin has not been set up on this computer yet." \
  -annotate +40+170 "It needs the network path: the folder where the ZELPA point-of-sale" \
  -annotate +40+194 "program (tillhost.exe) is installed. The sale is read from that folder." \
  -fill "$amber" -font "$bold" -pointsize 19 \
  -annotate +40+245 "The network path will now be set with the ZELPA path tool." \
  -fill "$ink" -font "$sans" -pointsize 17 \
  -annotate +40+285 "Choose the point-of-sale folder in the tool and save it. You can change the" \
  -annotate +40+309 "path later from the main screen: Tools, Set Network Path." \
  -fill "$panel" -draw "rectangle 40,350 764,352" \
  -fill "$soft" -font "$sans" -pointsize 15 \
  -annotate +40+390 "The path tool opens by itself in a few seconds." \
  "$tmp/second_disclaimer.png"
write_rgb "$tmp/second_disclaimer.png" second_disclaimer.png

# --- Invalid path notice: 805x423, baseline JPEG, 3 components ------------------------------
# The program prints the path in orange on grey (88,88,88) from (392,128) to (695,143): the field
# around it is that grey and stays plain.
convert -size 805x423 "xc:$navy" \
  -fill "$navy_deep" -draw "rectangle 0,0 804,70" \
  -fill "$amber" -draw "rectangle 0,70 804,73" \
  -fill "$ink" -font "$bold" -pointsize 26 -annotate +40+46 "Network path not found" \
  -fill "$ink" -font "$sans" -pointsize 16 \
  -annotate +40+104 "The network path in newtallow.ini does not lead to the point-of-sale program" \
  -fill "$soft" -font "$bold" -pointsize 15 -annotate +160+141 "Network path in use:" \
  -fill "#585858" -stroke "#7a7a7a" -strokewidth 1 -draw "rectangle 382,119 705,152" -stroke none \
  -fill "$ink" -font "$sans" -pointsize 16 \
  -annotate +40+200 "Tallowin looked for tillhost.exe in the folder above and did not find it." \
  -annotate +40+226 "The folder may be written wrongly, the network share may be down, or the" \
  -annotate +40+252 "point-of-sale program may have moved." \
  -fill "$panel" -draw "rectangle 40,290 764,292" \
  -fill "#24395f" -draw "roundrectangle 178,324 627,372 24,24" \
  -fill "$amber" -font "$bold" -pointsize 19 -gravity north \
  -annotate +0+336 "Press any key to set the network path" \
  -alpha off -type TrueColor "$tmp/invalid_path.png"
convert "$tmp/invalid_path.png" -strip -interlace none -depth 8 -type TrueColor \
  -sampling-factor 2x2,1x1,1x1 -quality 92 "JPEG:invalid_path.jpg"

# --- First page: 800x516, RGBA; the menu bar is drawn over the top 23 rows ------------------
eval convert -size 800x516 "gradient:#1d3057-$navy_deep" \
  -fill "'$navy_deep'" -draw "'rectangle 0,0 799,27'" \
  -fill "'#2c426d'" -draw "'rectangle 0,28 799,29'" \
  "$(mark 56 72 2)" \
  -fill "'$ink'" -font "$serifb" -pointsize 50 -annotate +210+118 "'Tallowin'" \
  -fill "'$amber'" -font "$bold" -pointsize 20 -annotate +212+152 "'A Customer Pole Display For ZELPA'" \
  -fill "'$soft'" -font "$sans" -pointsize 14 -annotate +214+176 "'Version 2.10'" \
  -fill "'$panel'" -draw "'roundrectangle 56,220 743,440 14,14'" \
  -fill "'$ink'" -font "$bold" -pointsize 18 -annotate +80+256 "'How to use'" \
  -font "$bold" -pointsize 15 -fill "'$amber'" \
  -annotate +80+295 "'File  ▸  Full Screen'" \
  -annotate +80+325 "'File  ▸  Window Mode'" \
  -annotate +80+355 "'Esc'" \
  -annotate +80+385 "'Tools  ▸  Set Network Path'" \
  -annotate +80+415 "'Help  ▸  Tallowin Manual'" \
  -font "$sans" -fill "'$ink'" \
  -annotate +320+295 "'starts the pole display on the whole screen'" \
  -annotate +320+325 "'starts the pole display in a window'" \
  -annotate +320+355 "'leaves the pole display and returns here'" \
  -annotate +320+385 "'chooses the point-of-sale folder'" \
  -annotate +320+415 "'opens the user manual'" \
  -fill "'$muted'" -font "$sans" -pointsize 13 \
  -annotate +56+490 "'Use the menu bar above with the mouse, or press Alt and the underlined letter.'" \
  "$tmp/first_page.png"
write_rgba "$tmp/first_page.png" first_page.png

# --- Display backdrop: 800x600, RGBA ---------------------------------------------------------
# The display draws on it: the hint at y 0-15 from x 296; the label at x 0-159, y 64-79; the sale
# line, green on black, at about x 99-675, y 70-104; the totals row at y 160-175; the clock row
# at y 360-399, white on grey (128,128,128). Those places stay plain and dark.
convert -size 800x600 "gradient:#15233f-#0a1220" \
  -fill "#080d17" -draw "rectangle 0,0 799,19" \
  -fill "#22355c" -draw "rectangle 0,20 799,20" \
  -fill "$muted" -font "$bold" -pointsize 11 -annotate +16+38 "NOW SERVING" \
  -fill "#000000" -draw "rectangle 0,52 799,118" \
  -fill "$amber" -draw "rectangle 0,50 799,51" -draw "rectangle 0,119 799,120" \
  -fill "$muted" -font "$bold" -pointsize 11 -annotate +16+142 "YOUR PURCHASE" \
  -fill "#000000" -draw "rectangle 0,150 799,185" \
  -fill "#22355c" -draw "rectangle 0,149 799,149" -draw "rectangle 0,186 799,186" \
  -draw "rectangle 248,154 249,181" -draw "rectangle 536,154 537,181" \
  -fill "$muted" -font "$bold" -pointsize 11 -annotate +24+340 "DATE" -annotate +499+340 "TIME" \
  -fill "#3b4352" -draw "roundrectangle 12,350 323,409 8,8" -draw "roundrectangle 487,350 798,409 8,8" \
  -fill "#808080" -draw "rectangle 18,356 317,403" -draw "rectangle 493,356 792,403" \
  -fill "#22355c" -draw "rectangle 120,455 679,456" \
  -fill "$ink" -font "$serifb" -pointsize 30 -gravity north -annotate +0+478 "Thank you for shopping with us" \
  -fill "$soft" -font "$sans" -pointsize 15 -annotate +0+525 "Please check your receipt before you leave" \
  -fill "#4a5a78" -font "$sans" -pointsize 11 -gravity southeast -annotate +12+8 "Tallowin 2.10" \
  "$tmp/display_backdrop.png"
write_rgba "$tmp/display_backdrop.png" display_backdrop.png

# --- About: 800x154, RGB ---------------------------------------------------------------------
eval convert -size 800x154 "xc:$navy" \
  -fill "'$amber'" -draw "'rectangle 0,0 799,3'" \
  "$(mark 30 36 1)" \
  -fill "'$ink'" -font "$serifb" -pointsize 32 -annotate +116+50 "'Tallowin'" \
  -fill "'$soft'" -font "$sans" -pointsize 15 -annotate +272+50 "'Version 2.10'" \
  -fill "'$amber'" -font "$bold" -pointsize 16 -annotate +116+78 "'A Customer Pole Display For ZELPA'" \
  -fill "'$ink'" -font "$sans" -pointsize 13 \
  -annotate +116+104 "'Shows the customer the sale line, the totals, the date and the time,'" \
  -annotate +116+122 "'read from the ZELPA point-of-sale suite.'" \
  -fill "'$muted'" -font "$sans" -pointsize 12 -gravity southeast -annotate +16+12 "'Press any key to return'" \
  "$tmp/about.png"
write_rgb "$tmp/about.png" about.png

identify welcome.png disclaimer.png second_disclaimer.png invalid_path.jpg first_page.png \
  display_backdrop.png about.png
