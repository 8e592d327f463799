// SPDX-License-Identifier: GPL-3.0-or-later
// The run options: which sources a reminder run reads and how it reminds.
#pragma once

#include <QString>

namespace wfw {

struct RunOptions {
    bool UseOutlook = false;
    bool UseBirthdayFile = false;
    bool UseAppointmentFile = false;
    bool UseIcs = false;
    bool IcsForBirthdays = false;
    bool SoundOn = true;
    int RoundBirthdayInterval = 3;
    bool CheckLists = false; // /p: check the lists instead of reminding
    QString IcsFileName;
    int ParameterErrors = 0;
    QString ProgramDir; // the folder of the list files: the data folder, trailing separator
};

} // namespace wfw
