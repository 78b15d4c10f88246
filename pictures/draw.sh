#!/usr/bin/env bash
# The pictures of the README and the guide, drawn by omrix itself: the chart of the traffic example over its
# first 60 passes at speed 1, as the terminal shows it (in UTF-8, 80 columns, no colour) and as SVG.
#
#   pictures/draw.sh [DIR]   (after make; DIR: where they go, pictures/ by default; BUILD=dir picks another
#                             build tree)
set -euo pipefail
cd "$(dirname "$0")/.."
omrix=${BUILD:-build}/omrix
out=${1:-pictures}
mkdir -p "$out"
# The run prints its final values first; the picture is the chart under them, from its title on.
env LC_ALL=C.UTF-8 COLUMNS=80 NO_COLOR=1 "$omrix" run examples/traffic.awl --passes 60 --speed 1 \
  --chart A0.0,A0.1,A0.2,T1,AB0 --svg "$out/traffic.svg" | sed -n '/^traffic /,$p' > "$out/traffic.txt"
