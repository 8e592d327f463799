// The help viewer's parameters: "-reuse-instance -plugin <window id> <file>".
#include "helpviewer/ViewerArguments.h"

namespace wfw {

// Walks the arguments once from left to right and fills a ViewerArguments. The first argument that
// does not fit ends the walk with a message in *error and no result. On success *error stays
// untouched, and it must point to a string because it is written without a check.
std::optional<ViewerArguments> ParseViewerArguments(const QStringList &arguments, QString *error) {
    ViewerArguments result;
    bool haveFile = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == QLatin1String("-reuse-instance")) {
            result.reuseInstance = true;
        } else if (argument == QLatin1String("-plugin")) {
            if (i + 1 >= arguments.size()) {
                *error = QStringLiteral("-plugin ohne Fensternummer");
                return std::nullopt;
            }
            bool ok = false;
            // decimal as the program passes it; 0x... as X11 tools print it
            const qulonglong id = arguments[++i].toULongLong(&ok, 0);
            // Zero is refused because the instance channel sends 0 for "no window". The upper
            // limit keeps the cast to 32 bits lossless: "0x1400003" gives 20971523, while
            // "4294967296" is turned away.
            if (!ok || id == 0 || id > 0xFFFFFFFFull) {
                *error = QStringLiteral("keine gültige Fensternummer: ") + arguments[i];
                return std::nullopt;
            }
            result.hostWindow = static_cast<quint32>(id);
        } else if (argument.startsWith(QLatin1Char('-')) && !haveFile) {
            *error = QStringLiteral("unbekannter Parameter: ") + argument;
            return std::nullopt;
        } else if (!haveFile) {
            result.file = argument;
            haveFile = true;
        } else {
            *error = QStringLiteral("mehr als eine Datei angegeben");
            return std::nullopt;
        }
    }
    // An empty argument sets haveFile without naming anything, so both are tested.
    if (!haveFile || result.file.isEmpty()) {
        *error = QStringLiteral("keine PDF-Datei angegeben");
        return std::nullopt;
    }
    return result;
}

} // namespace wfw
