#!/usr/bin/env bash
# A throw-away print server for the ticket tests: its own cupsd with its own configuration, spool and
# log folders under DIR, listening on a socket in DIR only, with one queue that turns every job into a
# PDF file under DIR/pdf (the cups-pdf backend, configured for this queue alone).
#   test-cups.sh start DIR QUEUE   prints the CUPS_SERVER value (the socket) once the queue accepts jobs
#   test-cups.sh stop DIR          stops that cupsd and removes the queue's backend configuration
set -euo pipefail
cmd=${1:?start or stop}
dir=${2:?folder}
cupsd=$(command -v cupsd || echo /usr/sbin/cupsd)
case "$cmd" in
start)
  queue=${3:?queue name}
  [ -x "$cupsd" ] || { echo "cupsd is not installed" >&2; exit 2; }
  [ -x /usr/lib/cups/backend/cups-pdf ] || { echo "the cups-pdf backend is not installed" >&2; exit 2; }
  mkdir -p "$dir"/{spool,cache,state,log,tmp,pdf,anon}
  # The filters run as the server's own user: they must reach the spool and temporary folders.
  chmod 755 "$dir"
  chmod 1777 "$dir/pdf" "$dir/anon" "$dir/tmp"
  # cups-pdf reads /etc/cups/cups-pdf-<instance>.conf for a device URI cups-pdf:/<instance>.
  cat > "/etc/cups/cups-pdf-$queue.conf" <<CONF
Out $dir/pdf
AnonDirName $dir/anon
Spool $dir/spool
UserUMask 0000
Label 2
CONF
  echo "$queue" > "$dir/queue"
  cat > "$dir/cups-files.conf" <<CONF
ServerRoot /etc/cups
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
  cat > "$dir/cupsd.conf" <<CONF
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
  "$cupsd" -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" </dev/null >"$dir/log/cupsd.out" 2>&1 &
  echo $! > "$dir/cupsd.pid"
  for _ in $(seq 50); do [ -S "$dir/cups.sock" ] && break; sleep 0.1; done
  [ -S "$dir/cups.sock" ] || { echo "cupsd did not start" >&2; cat "$dir/log/error_log" >&2 || true; exit 1; }
  export CUPS_SERVER="$dir/cups.sock"
  lpadmin -p "$queue" -v "cups-pdf:/$queue" -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd -E ||
    lpadmin -p "$queue" -v "cups-pdf:/$queue" -m raw -E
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
  if [ -f "$dir/queue" ]; then
    rm -f "/etc/cups/cups-pdf-$(cat "$dir/queue").conf"
  fi
  ;;
*)
  echo "usage: $0 start DIR QUEUE | stop DIR" >&2
  exit 2
  ;;
esac
