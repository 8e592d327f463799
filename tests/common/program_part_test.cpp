// SPDX-License-Identifier: GPL-3.0-or-later
// Why a part of the program could not be loaded, told in German whatever the loader said.
#include "common/ProgramPart.h"

#include <gtest/gtest.h>

namespace wfw {
namespace {

// The loader's words alone do not decide the message. "cannot open shared object file" means the
// part itself when it does not exist, but a library it needs when it does; that library's name is
// then the text before the first colon.
TEST(ProgramPart, LoadFailuresAreToldInGerman) {
    const QString part = QStringLiteral("/opt/wfw/wiegenfestwacht-fenster.so");
    const struct {
        bool exists;
        const char *loader;
        const char *told;
    } cases[] = {
        {false,
         "/opt/wfw/wiegenfestwacht-fenster.so: cannot open shared object file: No such "
         "file or directory",
         "Der Programmteil /opt/wfw/wiegenfestwacht-fenster.so fehlt."},
        {true, "libQt6PdfWidgets.so.6: cannot open shared object file: No such file or directory",
         "Dem Programmteil /opt/wfw/wiegenfestwacht-fenster.so fehlt die Bibliothek "
         "libQt6PdfWidgets.so.6. Ist sie installiert?"},
        {true, "/opt/wfw/wiegenfestwacht-fenster.so: undefined symbol: _ZN7QWidget4showEv",
         "Der Programmteil /opt/wfw/wiegenfestwacht-fenster.so passt nicht zu den installierten "
         "Bibliotheken: Ihm fehlt _ZN7QWidget4showEv."},
        {true, "/opt/wfw/wiegenfestwacht-fenster.so: invalid ELF header",
         "Der Programmteil /opt/wfw/wiegenfestwacht-fenster.so lässt sich nicht laden: Die Datei "
         "ist keine passende Programmbibliothek."},
    };
    for (const auto &test : cases) {
        const QString told = PartLoadFailure(part, test.exists, QString::fromUtf8(test.loader));
        EXPECT_EQ(told, QString::fromUtf8(test.told)) << test.loader;
        // File and symbol names are passed on unchanged, as in "Ihm fehlt _ZN7QWidget4showEv", but
        // none of the loader's English wording may get through. The bad header, for instance, is
        // told by a fixed German sentence without the word ELF.
        EXPECT_FALSE(told.contains(QLatin1String("cannot")) || told.contains(QLatin1String("ELF")))
            << told.toStdString();
    }
}

} // namespace
} // namespace wfw
