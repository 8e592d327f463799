// SPDX-License-Identifier: GPL-3.0-or-later
#include "icalvcard/IcalLibrary.h"

#include <QString>
#include <dlfcn.h>
#include <variant>

namespace wfw {

namespace {

// Looks the function up by its name; the first that libical lacks is kept in missing.
template <typename Function>
void Find(void *library, const char *name, Function &out, QString &missing) {
    out = reinterpret_cast<Function>(dlsym(library, name));
    if (!out && missing.isEmpty())
        missing = QString::fromLatin1(name);
}

std::variant<IcalFunctions, QString> OpenIcal() {
    const QString library = QStringLiteral(WFW_ICAL_SONAME);
    // Lazy: of libical's functions only those of the list are looked up, once. The soname
    // is the one the program was built against; the system's search path finds it as it
    // would a linked library.
    void *handle = dlopen(WFW_ICAL_SONAME, RTLD_LAZY | RTLD_LOCAL);
    if (!handle)
        return QStringLiteral("Kalender lassen sich nicht lesen: Es fehlt die Bibliothek %1. "
                              "Ist sie installiert?")
            .arg(library);
    IcalFunctions functions{};
    QString missing;
#define WFW_ICAL_FIND(name) Find(handle, "ical" #name, functions.name, missing);
    WFW_ICAL_FUNCTIONS(WFW_ICAL_FIND)
#undef WFW_ICAL_FIND
    using SetErrorsAreFatal = decltype(&::icalerror_set_errors_are_fatal);
    SetErrorsAreFatal setErrorsAreFatal = nullptr;
    Find(handle, "icalerror_set_errors_are_fatal", setErrorsAreFatal, missing);
    if (!missing.isEmpty())
        return QStringLiteral("Kalender lassen sich nicht lesen: Die Bibliothek %1 passt nicht, "
                              "ihr fehlt %2.")
            .arg(library, missing);
    // A damaged calendar is read as far as it goes; libical must not end the program over it.
    setErrorsAreFatal(0);
    return functions;
}

} // namespace

const IcalFunctions &Ical() {
    // The library stays open for the rest of the process, as a linked one would.
    static const std::variant<IcalFunctions, QString> opened = OpenIcal();
    if (const QString *why = std::get_if<QString>(&opened))
        throw IcalMissing(why->toStdString());
    return std::get<IcalFunctions>(opened);
}

} // namespace wfw
