#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. The tests that need PostgreSQL use the server
# named by LANZE_TEST_PG; when it is unset, a throw-away cluster on loopback is started for this run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
if [ -z "${LANZE_TEST_PG:-}" ]; then
  pgdir=$(mktemp -d /tmp/lanze-test-pg.XXXXXX)
  chmod 755 "$pgdir"
  trap '"$top/scripts/test-postgres.sh" stop "$pgdir/cluster"; rm -rf "$pgdir"' EXIT
  LANZE_TEST_PG=$("$top/scripts/test-postgres.sh" start "$pgdir/cluster" $(( 40000 + RANDOM % 20000 )))
  export LANZE_TEST_PG
fi
echo "PostgreSQL for the tests: $LANZE_TEST_PG"
# The process trials at their full counts (four stations × 250 saves, 200 kills per engine).
export LANZE_FULL_TRIALS=${LANZE_FULL_TRIALS:-1}
# The ticket test through a real print server needs root (cupsd). Where one starts for a trial run, the
# test must print through it: a server that then fails to start fails the test instead of skipping it.
# Where none can run (not root, or a chroot without what cupsd needs), the test skips and this says why.
if [ -z "${LANZE_REQUIRE_CUPS:-}" ]; then
  if [ "$(id -u)" -eq 0 ]; then
    probe=$(mktemp -d /tmp/lanze-cups-probe.XXXXXX)
    if "$top/scripts/test-cups.sh" start "$probe" lanzeprobe >/dev/null 2>"$probe/probe.err"; then
      export LANZE_REQUIRE_CUPS=1
    else
      echo "NOTE: no print server can run here, the ticket print-server test skips: $(cat "$probe/probe.err")" >&2
    fi
    "$top/scripts/test-cups.sh" stop "$probe"
    rm -rf "$probe"
  else
    echo "NOTE: not root, the ticket print-server test skips (cupsd needs root)" >&2
  fi
fi
cd "${LANZE_BUILD_DIR:-$top/build}"
ctest --output-on-failure -j "$(nproc)" "$@"
