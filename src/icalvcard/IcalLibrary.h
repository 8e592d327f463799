// SPDX-License-Identifier: GPL-3.0-or-later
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

// The functions of libical the calendar reading calls, by their names without "ical": the
// one list that both the table below and its lookup are made from.
#define WFW_ICAL_FUNCTIONS(X)                                                                      \
    X(parser_parse_string)                                                                         \
    X(component_isa)                                                                               \
    X(component_free)                                                                              \
    X(timezone_new)                                                                                \
    X(timezone_set_component)                                                                      \
    X(timezone_free)                                                                               \
    X(time_null_time)                                                                              \
    X(time_is_null_time)                                                                           \
    X(time_is_utc)                                                                                 \
    X(time_as_timet_with_zone)                                                                     \
    X(time_from_timet_with_zone)                                                                   \
    X(durationtype_from_string)                                                                    \
    X(durationtype_is_bad_duration)                                                                \
    X(durationtype_as_int)                                                                         \
    X(recurrencetype_from_string)                                                                  \
    X(recur_string_to_freq)                                                                        \
    X(recurrencetype_day_position)                                                                 \
    X(recurrencetype_day_day_of_week)                                                              \
    X(recurrencetype_month_is_leap)                                                                \
    X(recurrencetype_month_month)                                                                  \
    X(recur_iterator_new)                                                                          \
    X(recur_iterator_next)                                                                         \
    X(recur_iterator_free)

struct IcalFunctions {
#define WFW_ICAL_MEMBER(name) decltype(&::ical##name) name;
    WFW_ICAL_FUNCTIONS(WFW_ICAL_MEMBER)
#undef WFW_ICAL_MEMBER
};

// libical's functions, the library opened on the first call (its errors set to never end
// the program); throws IcalMissing when it cannot be opened.
const IcalFunctions &Ical();

} // namespace wfw
