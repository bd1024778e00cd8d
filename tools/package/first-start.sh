#!/usr/bin/env bash
# Inside a clean Debian 12 with the package installed: starts `tessaron-pos` as the user who runs this, who has
# never started it, on a virtual screen, and waits until its window shows the welcome screen.
set -euo pipefail

welcome="Start a new venue"
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT

Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
DISPLAY=":$(cat "$work/display")"
export DISPLAY DBUS_SESSION_BUS_ADDRESS=disabled: NO_AT_BRIDGE=1
export WEBKIT_INSPECTOR_SERVER=127.0.0.1:9224

tessaron-pos --automation 2>"$work/app.log" &
WebKitWebDriver --port=9225 --target="$WEBKIT_INSPECTOR_SERVER" >"$work/driver.log" 2>&1 &

driver() { curl -sf -X "$1" -H 'Content-Type: application/json' "http://127.0.0.1:9225$2" ${3:+-d "$3"}; }

session=""
for _ in $(seq 120); do
  session=$(driver POST /session '{"capabilities":{"alwaysMatch":{}}}' 2>/dev/null |
    sed -n 's/.*"sessionId":"\([^"]*\)".*/\1/p') && [ -n "$session" ] && break
  sleep 0.5
done
if [ -z "$session" ]; then
  echo "the window never came up" >&2
  cat "$work/app.log" >&2
  exit 1
fi

for _ in $(seq 120); do
  text=$(driver POST "/session/$session/execute/sync" '{"script":"return document.body.innerText","args":[]}' || true)
  if [[ $text == *"$welcome"* ]]; then
    echo "tessaron-pos started for $(id -un) and shows \"$welcome\""
    exit 0
  fi
  sleep 0.5
done
echo "the window did not reach the welcome screen; it showed: $text" >&2
cat "$work/app.log" >&2
exit 1
