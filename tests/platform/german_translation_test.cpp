// Qt's own buttons speak German whatever the system language.
#include "platform/QtDialogs.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// Installs the German Qt translation on a bare QCoreApplication, then looks up three button texts
// in the QPlatformTheme context. The assertion stops the test when the translation cannot be
// installed, before the lookups can fail.
TEST(GermanTranslation, QtButtonsAreGerman) {
    int argc = 1;
    char name[] = "wiegenfestwacht";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    ASSERT_TRUE(wfw::InstallGermanTranslation(app)) << "qt6-translations-l10n missing";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "&Ja");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&No"), "&Nein");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen");
}
