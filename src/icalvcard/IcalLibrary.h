// libical, opened the first time a calendar is read: a run that reads no calendar (the list
// files alone, at every login) does not load it.
#pragma once

#include <libical/ical.h>
#include <stdexcept>

namespace wfw {

// Said when libical cannot be opened, or lacks a function the calendars need; the whole
// message is German.
class IcalMissing : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The functions of libical the calendar reading calls, by their names without "ical".
struct IcalFunctions {
    decltype(&::icalparser_parse_string) parser_parse_string;
    decltype(&::icalcomponent_isa) component_isa;
    decltype(&::icalcomponent_free) component_free;
    decltype(&::icaltimezone_new) timezone_new;
    decltype(&::icaltimezone_set_component) timezone_set_component;
    decltype(&::icaltimezone_free) timezone_free;
    decltype(&::icaltime_null_time) time_null_time;
    decltype(&::icaltime_is_null_time) time_is_null_time;
    decltype(&::icaltime_is_utc) time_is_utc;
    decltype(&::icaltime_as_timet_with_zone) time_as_timet_with_zone;
    decltype(&::icaltime_from_timet_with_zone) time_from_timet_with_zone;
    decltype(&::icaldurationtype_from_string) durationtype_from_string;
    decltype(&::icaldurationtype_is_bad_duration) durationtype_is_bad_duration;
    decltype(&::icaldurationtype_as_int) durationtype_as_int;
    decltype(&::icalrecurrencetype_from_string) recurrencetype_from_string;
    decltype(&::icalrecur_string_to_freq) recur_string_to_freq;
    decltype(&::icalrecurrencetype_day_position) recurrencetype_day_position;
    decltype(&::icalrecurrencetype_day_day_of_week) recurrencetype_day_day_of_week;
    decltype(&::icalrecurrencetype_month_is_leap) recurrencetype_month_is_leap;
    decltype(&::icalrecurrencetype_month_month) recurrencetype_month_month;
    decltype(&::icalrecur_iterator_new) recur_iterator_new;
    decltype(&::icalrecur_iterator_next) recur_iterator_next;
    decltype(&::icalrecur_iterator_free) recur_iterator_free;
};

// libical's functions, the library opened on the first call (its errors set to never end
// the program); throws IcalMissing when it cannot be opened.
const IcalFunctions &Ical();

} // namespace wfw
