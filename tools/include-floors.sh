#!/usr/bin/env bash
# The game's folders are floors: a folder may include the folders below it,
# never one above it (docs/ARCHITECTURE.md, "Folders as floors"). This counts the
# `#include "game/<folder>/..."` lines between the folders of game/ and holds
# them to that order.
#
#   tools/include-floors.sh            the table of includes between folders,
#                                      the pairs that include each other and
#                                      every include that runs up
#   tools/include-floors.sh --check    only what runs up; exits 1 if anything
#                                      does (the test command runs this)
#   --order a,b,c                      another order, lowest first (to count an
#                                      older tree against it)
#   --root <dir>                       the tree to read (default: this clone)
#
# A folder of game/ that the order does not name is reported as well; files
# directly in game/ (main.cpp) stand above every floor.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
check=0
order=""
while [ $# -gt 0 ]; do
  case "$1" in
    --check) check=1 ;;
    --order) order="$2"; shift ;;
    --root) root="$(cd "$2" && pwd)"; shift ;;
    *) echo "include-floors: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done

if [ -z "$order" ]; then
  doc="$root/docs/ARCHITECTURE.md"
  [ -f "$doc" ] || { echo "include-floors: $doc is missing" >&2; exit 2; }
  # The floors are the numbered lines that start with a folder ("1. `game/shell`:
  # ...") in the section whose heading names the floors.
  order="$(awk '
    /^## / { inFloors = (tolower($0) ~ /floors/) ; next }
    inFloors && /^[0-9]+\. `game\/[a-z_]+`/ {
      s = $0; sub(/^[0-9]+\. `game\//, "", s); sub(/`.*/, "", s); print s }' "$doc" | paste -sd, -)"
  [ -n "$order" ] || { echo "include-floors: no floors listed under a \"## ... floors\" heading in $doc" >&2; exit 2; }
fi

cd "$root"
folders="$(find game -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | LC_ALL=C sort | paste -sd, -)"
find game -mindepth 2 -type f \( -name '*.h' -o -name '*.cpp' \) | LC_ALL=C sort |
  xargs grep -nH -E '^[[:space:]]*#[[:space:]]*include[[:space:]]+"game/[a-z_]+/' /dev/null |
  awk -v order="$order" -v dirs="$folders" -v check="$check" '
    BEGIN {
      n = split(order, floors, ",")
      for (i = 1; i <= n; i++) floorOf[floors[i]] = i
      d = split(dirs, dir, ",")
      for (i = 1; i <= d; i++) if (!(dir[i] in floorOf)) unplaced[dir[i]] = 1
    }
    {
      # game/<from>/File.cpp:<line>:#include "game/<to>/Other.h"
      split($0, path, "/"); from = path[2]
      colon = index($0, ":"); file = substr($0, 1, colon - 1)
      rest = substr($0, colon + 1); colon = index(rest, ":")
      line = substr(rest, 1, colon - 1); text = substr(rest, colon + 1)
      target = text; sub(/^[^"]*"game\//, "", target); to = target; sub(/\/.*/, "", to)
      if (from == to) next
      count[from "," to]++
      folders[from] = 1; folders[to] = 1
      if (!(from in floorOf) || !(to in floorOf)) {
        # Reported once, as a folder on no floor.
        if (!(from in floorOf)) unplaced[from] = 1
        if (!(to in floorOf)) unplaced[to] = 1
      } else if (floorOf[to] > floorOf[from]) {
        up[++ups] = file ":" line ": " from " (floor " floorOf[from] ") includes " to " (floor " floorOf[to] ")"
      }
    }
    END {
      total = 0
      for (k in count) total += count[k]
      # The table in floor order, unplaced folders last.
      m = 0
      for (i = 1; i <= n; i++) if (floors[i] in folders) list[++m] = floors[i]
      for (f in unplaced) list[++m] = f
      if (!check) {
        printf "%-14s", "includes ->"
        for (j = 1; j <= m; j++) printf " %6.6s", list[j]
        printf "\n"
        for (i = 1; i <= m; i++) {
          printf "%-14s", list[i]
          for (j = 1; j <= m; j++) {
            c = count[list[i] "," list[j]]
            printf " %6s", (c ? c : (i == j ? "-" : "."))
          }
          printf "\n"
        }
        printf "\n"
      }
      pairs = 0
      for (i = 1; i <= m; i++) for (j = i + 1; j <= m; j++) {
        a = count[list[i] "," list[j]]; b = count[list[j] "," list[i]]
        if (a && b) {
          pairs++
          if (!check) printf "both ways: %s %d, %s %d\n", list[i], a, list[j], b
        }
      }
      lost = 0
      for (f in unplaced) { printf "folder game/%s is on no floor\n", f; lost++ }
      for (i = 1; i <= ups; i++) print "runs up: " up[i]
      printf "%d includes between folders, %d pairs of folders including each other, %d includes running up\n", total, pairs, ups
      if (check && (ups || lost)) exit 1
    }'
