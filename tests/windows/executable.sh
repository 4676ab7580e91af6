#!/usr/bin/env bash
# The Windows program as a file: a GUI-subsystem executable (no console) that imports only
# Windows' own DLLs, so it runs without anything beside it, and carries its icon (64 x 64)
# and its version resource, read back by binutils.
set -euo pipefail
: "${ORVANTA_EXE:?}" "${OBJDUMP:?}" "${WINDRES:?}" "${VERSION:?}"
headers=$("$OBJDUMP" -p "$ORVANTA_EXE")
grep -qE '^Subsystem[[:space:]]+00000002' <<<"$headers" || { echo "not a GUI-subsystem program" >&2; exit 1; }
system_dlls='^(advapi32|bcrypt|crypt32|gdi32|imm32|kernel32|msvcrt|ole32|oleaut32|opengl32|setupapi|shell32|user32|version|winmm|ws2_32)\.dll$'
for dll in $(awk '/DLL Name:/{print tolower($3)}' <<<"$headers"); do
  [[ $dll =~ $system_dlls ]] || { echo "imports $dll, which Windows does not have" >&2; exit 1; }
done
resources=$("$WINDRES" -J coff -i "$ORVANTA_EXE" -O rc)
IFS=. read -r major minor patch <<<"$VERSION"
want=(
  "FILEVERSION $major, $minor, $patch, 0"
  "PRODUCTVERSION $major, $minor, $patch, 0"
  'VALUE "FileVersion", "'"$VERSION"'"'
  'VALUE "OriginalFilename", "orvanta.exe"'
  'VALUE "ProductName", L"\x039f\x03c1\x03b2\x03ac\x03bd\x03c4\x03b1"'  # Ορβάντα
  '"\100\100\000\000", 1, 32'  # one 64 x 64 icon image, 32 bits a pixel
)
for line in "${want[@]}"; do
  grep -qF "$line" <<<"$resources" || { echo "resource missing: $line" >&2; exit 1; }
done
echo "executable ok: $(du -h "$ORVANTA_EXE" | cut -f1), $(grep -c 'DLL Name:' <<<"$headers") system DLLs"
