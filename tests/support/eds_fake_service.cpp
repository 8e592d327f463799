// SPDX-License-Identifier: GPL-3.0-or-later
// eds_fake_service MODE NAME: an address book service that hangs, started by the bus for NAME.
// silent: takes the name and then stops, so that calls to it are never answered; absent:
// never takes it, so that starting it does not finish. Either ends after two minutes.
#include <gio/gio.h>

#include <csignal>
#include <cstring>
#include <unistd.h>

int main(int argc, char **argv) {
    if (argc < 3)
        return 2;
    alarm(120);
    if (std::strcmp(argv[1], "silent") == 0) {
        GDBusConnection *bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        if (!bus)
            return 1;
        GVariant *reply = g_dbus_connection_call_sync(
            bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "RequestName", g_variant_new("(su)", argv[2], 0u), nullptr, G_DBUS_CALL_FLAGS_NONE, -1,
            nullptr, nullptr);
        if (reply)
            g_variant_unref(reply);
        raise(SIGSTOP);
        return 0;
    }
    pause();
    return 0;
}
