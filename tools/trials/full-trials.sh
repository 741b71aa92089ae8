#!/bin/sh
# Runs the process trials at their full counts (the suite runs fewer): the order save's four stations
# at 250 saves each and 200 kills per engine, and the order modification's 100 kills of its saves and 50
# of its settlements. PostgreSQL joins when LANZE_TEST_PG is set
# (scripts/test-postgres.sh start prints the address).
#   tools/trials/full-trials.sh [BUILD_DIR]
set -eu
build=${1:-build}
LANZE_FULL_TRIALS=1 QT_QPA_PLATFORM=offscreen exec "$build/tests/test_orders" --gtest_filter='*OrderTrials*:*ModificationTrials*'
