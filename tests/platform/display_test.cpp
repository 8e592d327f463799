// SPDX-License-Identifier: GPL-3.0-or-later
// Which of Qt's platforms the program asks for: never one that makes Qt abort.
#include "platform/Display.h"

#include <gtest/gtest.h>

using namespace wfw;

namespace {

struct PlatformCase {
    const char *requested;
    bool x11Answers;
    bool waylandSocket;
    bool waylandPlugin;
    const char *expected;
};

class UsablePlatformsTest : public ::testing::TestWithParam<PlatformCase> {};

TEST_P(UsablePlatformsTest, LeavesOutWhatCannotStart) {
    const PlatformCase c = GetParam();
    const DisplayFacts facts{c.x11Answers, c.waylandSocket, [&c](const QByteArray &name) {
                                 return name.startsWith("wayland") ? c.waylandPlugin : true;
                             }};
    EXPECT_EQ(UsablePlatforms(c.requested, facts), QByteArray(c.expected)) << c.requested;
}

INSTANTIATE_TEST_SUITE_P(
    Requests, UsablePlatformsTest,
    ::testing::Values(
        // The Wayland plug-in missing under XWayland: the X server takes over.
        PlatformCase{"wayland", true, true, false, "xcb"},
        // Neither Wayland nor X11 can start: the terminal.
        PlatformCase{"wayland", false, true, false, ""},
        PlatformCase{"xcb", false, false, true, ""},
        // Wayland can start: X11 stays behind it in case the compositor refuses.
        PlatformCase{"wayland", true, true, true, "wayland;xcb"},
        PlatformCase{"wayland", false, true, true, "wayland"},
        PlatformCase{"wayland-egl:nocsd;xcb", true, true, true, "wayland-egl:nocsd;xcb"},
        PlatformCase{"Wayland;xcb", true, false, true, "xcb"},
        // What the program does not judge is passed on as asked.
        PlatformCase{"offscreen", false, false, false, "offscreen"},
        PlatformCase{" ; minimal", false, false, false, "minimal"}));

} // namespace

TEST(WaylandPluginMissing, OnlyWhenWaylandIsThereAndNoXServerStandsIn) {
    const struct {
        const char *requested;
        bool x11Answers, waylandSocket, waylandPlugin, xcbPlugin;
        bool missing;
    } cases[] = {
        {"", false, true, false, true, true},            // the Wayland desktop without the plug-in
        {"wayland", false, true, false, true, true},     // asked for Wayland
        {"Wayland;xcb", true, true, false, false, true}, // an X server, but no plug-in for it
        {"", true, true, false, true, false},            // XWayland stands in
        {"", false, true, true, true, false},            // the plug-in is there
        {"", false, false, false, true, false},          // no Wayland desktop: no desktop at all
        {"xcb", false, true, false, true, false},        // Wayland not asked for
        {"offscreen", false, true, false, true, false},
    };
    for (const auto &c : cases) {
        const DisplayFacts facts{c.x11Answers, c.waylandSocket, [&c](const QByteArray &name) {
                                     return name.startsWith("wayland") ? c.waylandPlugin
                                                                       : c.xcbPlugin;
                                 }};
        EXPECT_EQ(OnlyWaylandPluginMissing(c.requested, facts), c.missing)
            << "'" << c.requested << "' X11 " << c.x11Answers << " socket " << c.waylandSocket
            << " plug-in " << c.waylandPlugin << " xcb " << c.xcbPlugin;
    }
}
