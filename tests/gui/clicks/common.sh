# Small helpers of the real-click scripts (sourced after click.sh): counting what the last
# frame drew, the navigation by page title, and checks of what the server received.

fail() {
  echo "$(basename "${0:-clicks}"): $*" >&2
  exit 1
}

# count NAME: how many controls of that name the last frame drew.
count() {
  python3 - "$LAYOUT" "$1" <<'PY'
import json, sys
print(sum(1 for line in open(sys.argv[1], encoding="utf-8")
          if (lambda c: c.get("kind") not in ("frame", "window", "cell", "header")
              and c.get("name") == sys.argv[2])(json.loads(line))))
PY
}
count_is() { [ "$(count "$1")" = "$2" ]; }
wait_count() { wait_until count_is "$1" "$2" || fail "expected $2 × '$1', the window shows $(count "$1")"; }

# control_named KIND HOW TEXT: waits for a control of KIND whose name HOW ("starts" or
# "ends") with TEXT and prints its whole name (for labels that hold more than the test knows).
control_named() {
  wait_until_print python3 -c '
import json, sys
layout, kind, how, text = sys.argv[1:5]
for line in open(layout, encoding="utf-8"):
    c = json.loads(line)
    name = c.get("name", "")
    if c.get("kind") == kind and (name.startswith(text) if how == "starts" else name.endswith(text)):
        print(name)
        sys.exit(0)
sys.exit(1)
' "$LAYOUT" "$@"
}
# wait_until_print CMD...: wait_until, keeping what the successful run printed.
wait_until_print() {
  local end=$((SECONDS + WAIT_LIMIT)) got
  until got=$("$@" 2>/dev/null); do
    [ "$SECONDS" -ge "$end" ] && return 1
    sleep 0.2
  done
  printf '%s\n' "$got"
}

# resize_window W H: the window made W x H from outside, as a window manager would, until the
# program draws its frame at that size.
resize_window() {
  xdotool windowsize "$XWIN" "$1" "$2"
  sized() { [ "$(clickpy frame | cut -d' ' -f3-4)" = "$1 $2" ]; }
  wait_until sized "$1" "$2" || fail "the window did not become $1 x $2: $(clickpy frame)"
}

# nav TITLE: clicks the navigation entry of the page with that title (after the page's icon).
nav() {
  local name
  name=$(control_named button ends "  $1") || fail "no navigation entry '$1'"
  click "$name" --kind button
}

# body_has JSON KEY VALUE: the request body's KEY equals the JSON VALUE.
body_has() {
  python3 - "$@" <<'PY' || fail "the server received $1, not $2 = $3"
import json, sys
body, key, value = json.loads(sys.argv[1]), sys.argv[2], json.loads(sys.argv[3])
sys.exit(0 if body.get(key) == value else 1)
PY
}
# json_get JSON KEY: prints the member's value (texts without quotes).
json_get() {
  python3 -c 'import json,sys; v=json.loads(sys.argv[1]).get(sys.argv[2]); print(v if isinstance(v, str) else json.dumps(v, ensure_ascii=False))' "$1" "$2"
}
# field_is NAME TEXT [OPTIONS...]: the control shows TEXT (wait_text: once it does).
field_is() { wait_text "$@" || fail "$1 never showed '$2'"; }
# expire_next: the server's next answer, whatever it is, says the session has expired.
expire_next() { curl -sk -X POST "https://127.0.0.1:$PORT/orvanta-api/_test/expire" >/dev/null; }
