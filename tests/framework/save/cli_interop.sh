#!/usr/bin/env bash
# The command line and the independent reference script must read each
# other's output, on fixed salt and initialisation vector and on fresh ones.
set -euo pipefail
sqguitar="$1"
script="$(dirname "$0")/rijndael256_check.py"
if ! command -v python3 > /dev/null; then
  echo "python3 not available; skipped"
  exit 0
fi
salt=00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff
iv=ffeeddccbbaa99887766554433221100ffeeddccbbaa99887766554433221100
plain='{"coins":42,"lstLocalSongs":[{"name":"Café con leche"}],"pad":"0123456789abcdef0123456789"}'

ours=$(printf '%s' "$plain" | "$sqguitar" save encrypt --passphrase TestPhrase --salt "$salt" --iv "$iv")
theirs=$(printf '%s' "$plain" | python3 "$script" encrypt --passphrase TestPhrase --salt "$salt" --iv "$iv")
[ "$ours" = "$theirs" ] || { echo "encipherments differ"; exit 1; }

back=$(printf '%s' "$plain" | "$sqguitar" save encrypt | python3 "$script" decrypt)
[ "$back" = "$plain" ] || { echo "reference could not read ours"; exit 1; }
back=$(printf '%s' "$theirs" | "$sqguitar" save decrypt --passphrase TestPhrase)
[ "$back" = "$plain" ] || { echo "we could not read the reference"; exit 1; }

if printf '%s' "$theirs" | "$sqguitar" save decrypt --passphrase WrongPhrase > /dev/null 2>&1; then
  echo "a wrong pass phrase was accepted"; exit 1
fi
echo "interop ok"
