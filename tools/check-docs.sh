#!/usr/bin/env bash
# Checks what README.md and docs/*.md name against the code, in seconds:
# - every key written as <kbd>NAME</kbd> is read by a key handler in game/
#   (a letter or digit as its character literal, Escape, Enter, Space, Delete,
#   Ctrl, Shift, Alt, Tab and Backspace as engine::Key<Name>, the arrows
#   ↑ ↓ ← → as KeyUp, KeyDown, KeyLeft and KeyRight, "Keypad N" as numpadN);
# - every snake-case name in backticks in a paragraph, list item or table
#   row that mentions conf.cfg is a key GameSettings reads from it, unless
#   the code knows the name as something else (a program, a picture);
# - every TESSARY_* switch appears in the code, scripts or build files;
# - every `path` under one of the project's folders exists (a * matches
#   files, a name without extension may stand for its .h/.cpp pair), and so
#   does every file a link or a picture leads to.
# Prints every problem and exits 1 when there is one.
#   tools/check-docs.sh [root]     (default: the clone holding this script)
# shellcheck disable=SC2016  # the backticks in the patterns are Markdown's, not the shell's
set -uo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$root" || exit 2
shopt -s nullglob
docs=(README.md docs/*.md)
problems=()

# --- keys ------------------------------------------------------------------
# Only sources that read keys count, so a character literal elsewhere (a
# file name, a separator) never passes for a key.
mapfile -t handlers < <(grep -rlE 'onKeyDown|onKeyUp|handleKeyPressed|handleKeyReleased|isKeyHeld|keyPressTimes' \
  game --include='*.cpp' --include='*.h')
key_pattern() {  # <kbd> text -> extended regular expression for the code
  local name="$1"
  case "$name" in
    [A-Za-z]) printf "'%s'|'%s'" "${name^^}" "${name,,}" ;;
    [0-9]) printf "'%s'" "$name" ;;
    Escape | Enter | Space | Delete | Ctrl | Shift | Alt | Tab | Backspace) printf 'Key%s\\b' "$name" ;;
    ↑) printf 'KeyUp\\b' ;;
    ↓) printf 'KeyDown\\b' ;;
    ←) printf 'KeyLeft\\b' ;;
    →) printf 'KeyRight\\b' ;;
    "Keypad "[0-9]) printf '[Nn]umpad%s\\b' "${name#Keypad }" ;;
    *) return 1 ;;
  esac
}
for doc in "${docs[@]}"; do
  while IFS= read -r name; do
    if ! pattern=$(key_pattern "$name"); then
      problems+=("$doc: <kbd>$name</kbd> is no key name this check knows (tools/check-docs.sh)")
    elif [ "${#handlers[@]}" -eq 0 ] || ! grep -qE "$pattern" "${handlers[@]}"; then
      problems+=("$doc: <kbd>$name</kbd> is read by no key handler in game/ (looked for $pattern)")
    fi
  done < <(grep -oE '<kbd>[^<]+</kbd>' "$doc" | sed -e 's/<kbd>//' -e 's/<\/kbd>//' | sort -u)
done

# --- conf.cfg keys -----------------------------------------------------------
settings=game/shell/GameSettings.cpp
mapfile -t conf_keys < <(grep -oE 'json[A-Za-z]+\(root, "[^"]+"\)' "$settings" | sed -E 's/.*"([^"]+)".*/\1/' | sort -u)
[ "${#conf_keys[@]}" -gt 0 ] || problems+=("$settings: no conf.cfg keys found (has the reader changed its form?)")
for doc in "${docs[@]}"; do
  # A unit is a paragraph, a list item or a table row; units that mention
  # conf.cfg name its keys in backticks.
  while IFS= read -r name; do
    printf '%s\n' "${conf_keys[@]}" | grep -qxF "$name" && continue
    # Not a key: fine when the code knows the name as something else (a
    # program, a picture, a tool); conf_org.cfg does not count, as a key
    # left there alone is just what this looks for.
    grep -rqw --exclude=conf_org.cfg --exclude=GameSettings.cpp "$name" \
      game engine tools tests bench assets cmake CMakeLists.txt 2>/dev/null && continue
    problems+=("$doc: \`$name\` is named beside conf.cfg, but GameSettings reads no such key")
  done < <(awk '
    function flush() { if (unit ~ /conf\.cfg/) print unit; unit = "" }
    /^[[:space:]]*$/ || /^[[:space:]]*([-*|#]|[0-9]+\.)/ { flush() }
    { unit = unit " " $0 }
    END { flush() }' "$doc" |
    grep -oE '`[a-z][a-z0-9]*(_[A-Za-z0-9]+)+`' | tr -d '`' | sort -u)
done

# --- automation and build switches ---------------------------------------------
for doc in "${docs[@]}"; do
  while IFS= read -r name; do
    if ! grep -rqw "$name" game engine tools tests bench cmake CMakeLists.txt .ci 2>/dev/null; then
      problems+=("$doc: $name appears nowhere in the code, scripts or build files")
    fi
  done < <(grep -oE 'TESSARY_[A-Z0-9_]*[A-Z0-9]' "$doc" | sort -u)
done

# --- paths -------------------------------------------------------------------
for doc in "${docs[@]}"; do
  while IFS= read -r token; do
    path="${token%% *}"   # a command's first word
    path="${path#./}"
    path="${path%/}"
    case "$path" in *"<"* | *"..."* | *"{"*) continue ;; esac
    if [[ "$path" == *"*"* ]]; then
      # shellcheck disable=SC2206  # the glob is meant to expand
      matches=($path)
      [ "${#matches[@]}" -gt 0 ] || problems+=("$doc: \`$token\` matches no file")
    elif [ ! -e "$path" ] && [ ! -e "$path.h" ] && [ ! -e "$path.cpp" ]; then
      problems+=("$doc: \`$token\` does not exist")
    fi
  done < <(grep -oE '`(\./)?(engine|game|tests|tools|bench|assets|cmake|docs|\.ci)/[^`]*`' "$doc" | tr -d '`' | sort -u)
done

# Links and pictures to files of the clone (a Markdown link or an HTML src),
# relative to the document.
for doc in "${docs[@]}"; do
  while IFS= read -r target; do
    case "$target" in http:* | https:* | mailto:* | "#"*) continue ;; esac
    target="${target%%#*}"
    [ -e "$(dirname "$doc")/$target" ] || problems+=("$doc: the link to $target leads to no file")
  done < <(grep -oE '\]\([^) ]+\)|src="[^"]+"' "$doc" | sed -E 's/^\]\((.*)\)$/\1/; s/^src="(.*)"$/\1/' | sort -u)
done

if [ "${#problems[@]}" -gt 0 ]; then
  echo "DOCS CHECK FAILED: ${#problems[@]} problem(s)"
  printf '  %s\n' "${problems[@]}"
  exit 1
fi
echo "DOCS CHECK PASSED (${docs[*]})"
