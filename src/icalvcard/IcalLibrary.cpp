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
    // Lazy: of libical's functions only those named below are looked up, once. The soname
    // is the one the program was built against; the system's search path finds it as it
    // would a linked library.
    void *handle = dlopen(WFW_ICAL_SONAME, RTLD_LAZY | RTLD_LOCAL);
    if (!handle)
        return QStringLiteral("Kalender lassen sich nicht lesen: Es fehlt die Bibliothek %1. "
                              "Ist sie installiert?")
            .arg(library);
    IcalFunctions functions{};
    QString missing;
#define WFW_ICAL_FIND(member) Find(handle, "ical" #member, functions.member, missing)
    WFW_ICAL_FIND(parser_parse_string);
    WFW_ICAL_FIND(component_isa);
    WFW_ICAL_FIND(component_free);
    WFW_ICAL_FIND(timezone_new);
    WFW_ICAL_FIND(timezone_set_component);
    WFW_ICAL_FIND(timezone_free);
    WFW_ICAL_FIND(time_null_time);
    WFW_ICAL_FIND(time_is_null_time);
    WFW_ICAL_FIND(time_is_utc);
    WFW_ICAL_FIND(time_as_timet_with_zone);
    WFW_ICAL_FIND(time_from_timet_with_zone);
    WFW_ICAL_FIND(durationtype_from_string);
    WFW_ICAL_FIND(durationtype_is_bad_duration);
    WFW_ICAL_FIND(durationtype_as_int);
    WFW_ICAL_FIND(recurrencetype_from_string);
    WFW_ICAL_FIND(recur_string_to_freq);
    WFW_ICAL_FIND(recurrencetype_day_position);
    WFW_ICAL_FIND(recurrencetype_day_day_of_week);
    WFW_ICAL_FIND(recurrencetype_month_is_leap);
    WFW_ICAL_FIND(recurrencetype_month_month);
    WFW_ICAL_FIND(recur_iterator_new);
    WFW_ICAL_FIND(recur_iterator_next);
    WFW_ICAL_FIND(recur_iterator_free);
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
