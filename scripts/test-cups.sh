#!/usr/bin/env bash
# A throw-away print server for the ticket tests: its own cupsd with its own configuration (ServerRoot),
# programs folder (ServerBin), spool and log folders under DIR, listening on a socket in DIR only, with
# one queue that takes each job as it is sent (the program sends PDF) and writes it to DIR/pdf. Nothing
# is written outside DIR, so runs of several worktrees at once never meet.
#   test-cups.sh start DIR QUEUE   prints the CUPS_SERVER value (the socket) once the queue accepts jobs
#   test-cups.sh stop DIR          stops that cupsd
set -euo pipefail
cmd=${1:?start or stop}
dir=${2:?folder}
cupsd=$(command -v cupsd || echo /usr/sbin/cupsd)
case "$cmd" in
start)
  queue=${3:?queue name}
  [ -x "$cupsd" ] || { echo "cupsd is not installed" >&2; exit 2; }
  command -v lpadmin >/dev/null || { echo "lpadmin is not installed" >&2; exit 2; }
  [ -d /usr/lib/cups/daemon ] || { echo "the CUPS programs folder /usr/lib/cups is missing" >&2; exit 2; }
  mkdir -p "$dir"/{root,bin/backend,spool,cache,state,log,tmp,pdf}
  # cupsd refuses programs in folders others may write to.
  chmod 755 "$dir" "$dir/root" "$dir/bin" "$dir/bin/backend"
  chmod 1777 "$dir/pdf" "$dir/tmp"
  # The system's CUPS programs, but a backend folder holding only the queue's own backend.
  for d in /usr/lib/cups/*; do
    [ "$(basename "$d")" = backend ] || ln -sfn "$d" "$dir/bin/$(basename "$d")"
  done
  # Run as root (mode 0700): writes each job whole under DIR/pdf, named by its job id. With no driver
  # the backend makes the copies: one file holding the document that many times, as a printer would
  # print them one after the other.
  cat > "$dir/bin/backend/lanzefile" <<BACKEND
#!/bin/sh
if [ \$# -eq 0 ]; then echo 'direct lanzefile "Unknown" "Ticket test queue"'; exit 0; fi
umask 022
out="$dir/pdf/job-\$1"
if [ -n "\${6:-}" ]; then cat "\$6" > "\$out.in"; else cat > "\$out.in"; fi
copies=\${4:-1}
if [ "\$copies" -gt 1 ] 2>/dev/null; then
  set --
  for _ in \$(seq "\$copies"); do set -- "\$@" "\$out.in"; done
  pdfunite "\$@" "\$out.part" || cp "\$out.in" "\$out.part"
else
  cp "\$out.in" "\$out.part"
fi
rm -f "\$out.in"
mv "\$out.part" "\$out.pdf"
BACKEND
  chmod 700 "$dir/bin/backend/lanzefile"
  echo "$queue" > "$dir/queue"
  cat > "$dir/root/cups-files.conf" <<CONF
ServerRoot $dir/root
ServerBin $dir/bin
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/tmp
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
SystemGroup root
Sandboxing Relaxed
CONF
  cat > "$dir/root/cupsd.conf" <<CONF
LogLevel warn
Listen $dir/cups.sock
Browsing Off
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  # In the foreground of a background job, so that its id is known to stop it.
  "$cupsd" -f -c "$dir/root/cupsd.conf" -s "$dir/root/cups-files.conf" </dev/null >"$dir/log/cupsd.out" 2>&1 &
  echo $! > "$dir/cupsd.pid"
  for _ in $(seq 50); do [ -S "$dir/cups.sock" ] && break; sleep 0.1; done
  [ -S "$dir/cups.sock" ] || { echo "cupsd did not start" >&2; cat "$dir/log/error_log" >&2 || true; exit 1; }
  export CUPS_SERVER="$dir/cups.sock"
  # No driver: the job reaches the backend as the program sent it.
  # (lpadmin warns that driverless raw queues are deprecated; the warning is kept apart from errors.)
  lpadmin -p "$queue" -v "lanzefile:/$queue" -m raw -E 2>"$dir/log/lpadmin.err" ||
    { cat "$dir/log/lpadmin.err" >&2; exit 1; }
  lpadmin -d "$queue"
  echo "$dir/cups.sock"
  ;;
stop)
  if [ -f "$dir/cupsd.pid" ]; then
    pid=$(cat "$dir/cupsd.pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  fi
  # The spool and the PDFs are written with the server's permissions: let the caller remove the folder.
  chmod -R u+rwX "$dir" 2>/dev/null || true
  ;;
*)
  echo "usage: $0 start DIR QUEUE | stop DIR" >&2
  exit 2
  ;;
esac
