#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# on_eds_bus.sh [--without-eds | --hung-eds FAKE] command...: runs the command on a private
# session bus of its own, with HOME and the XDG folders in a new temporary folder, so that
# the desktop's address book service the bus starts on demand (from its service files)
# holds only what the command puts there, and stops with the bus.
#   --without-eds   a bus that knows no address book service
#   --hung-eds FAKE a bus whose address book services are the command FAKE (followed by the
#                   service's name when the bus starts it), which never answers
set -uo pipefail
mode=eds
fake=
case ${1:-} in
--without-eds) mode=none; shift ;;
--hung-eds) mode=hung; fake=$2; shift 2 ;;
esac
home=$(mktemp -d /tmp/wfw-eds-bus.XXXXXX)
chmod 700 "$home"
mkdir -p "$home/.config" "$home/.local/share" "$home/.cache" "$home/runtime" "$home/services"
chmod 700 "$home/runtime"

# The daemons the bus started run on for a moment after it is gone; they are ours: the
# processes whose HOME is this folder.
ours() {
  grep -lsxzF "HOME=$home" /proc/[0-9]*/environ | sed 's|^/proc/||; s|/environ$||'
}
cleanup() {
  local pids
  pids=$(ours)
  # A stopped fake takes the signal once it is woken.
  [[ -n $pids ]] && kill -TERM $pids 2>/dev/null && kill -CONT $pids 2>/dev/null
  for _ in $(seq 1 50); do
    pids=$(ours)
    [[ -z $pids ]] && break
    sleep 0.1
  done
  pids=$(ours)
  if [[ -n $pids ]]; then
    # A stopped fake cannot notice that its bus has gone.
    kill -KILL $pids 2>/dev/null
  fi
  rm -rf "$home"
}
trap cleanup EXIT

case $mode in
eds) servicedirs="<standard_session_servicedirs/>" ;;
none) servicedirs="<servicedir>$home/services</servicedir>" ;;
hung)
  servicedirs="<servicedir>$home/services</servicedir>"
  for name in Sources5 AddressBook10 Calendar8; do
    printf '[D-BUS Service]\nName=org.gnome.evolution.dataserver.%s\nExec=%s %s\n' \
      "$name" "$fake" "org.gnome.evolution.dataserver.$name" >"$home/services/$name.service"
  done
  ;;
esac
# A hung service would hold a caller that does not bound its wait for this long.
cat >"$home/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:dir=$home/runtime</listen>
  <auth>EXTERNAL</auth>
  $servicedirs
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
  <limit name="service_start_timeout">120000</limit>
</busconfig>
CONF

# Only the bus and the command get the new HOME: this script's own helpers find them by it.
env -u DBUS_SESSION_BUS_ADDRESS HOME="$home" XDG_CONFIG_HOME="$home/.config" \
  XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache" \
  XDG_RUNTIME_DIR="$home/runtime" GSETTINGS_BACKEND=memory \
  dbus-run-session --config-file="$home/bus.conf" -- "$@"
