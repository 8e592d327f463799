// SPDX-License-Identifier: GPL-3.0-or-later
// The fixtures of the list tests: birthday files and contact stores beside their lists.
#pragma once

#include "../outlook/test_text.h"
#include "lists/PrintableList.h"
#include "outlook/Outlook.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace wfw::listtest {

inline const QDate kToday(2025, 12, 14);
inline const QString kBirthdayCases = QStringLiteral(WFW_TEST_DATA "/geburtstage");
inline const QString kPhoneCases = QStringLiteral(WFW_TEST_DATA "/telefon");

// One written form of a list: how it is asked for and the expected file of a case.
struct ListForm {
    const char *expectedFile;
    ListFormat format;
    bool option; // birthday list: two columns; phone list: with e-mail addresses
};

inline void PrintTo(const ListForm &form, std::ostream *os) {
    *os << form.expectedFile;
}

inline const std::vector<ListForm> kBirthdayForms = {
    {"Geburtstagsliste.txt", ListFormat::Txt, false},
    {"Geburtstagsliste.rtf", ListFormat::Rtf, false},
    {"Geburtstagsliste.zweispaltig.rtf", ListFormat::Rtf, true},
    {"Geburtstagsliste.tex", ListFormat::Tex, false},
    {"Geburtstagsliste.zweispaltig.tex", ListFormat::Tex, true},
};

inline const std::vector<ListForm> kPhoneForms = {
    {"Telefonliste.txt", ListFormat::Txt, false},
    {"Telefonliste.rtf", ListFormat::Rtf, false},
    {"Telefonliste.tex", ListFormat::Tex, false},
    {"Telefonliste.email.txt", ListFormat::Txt, true},
    {"Telefonliste.email.rtf", ListFormat::Rtf, true},
    {"Telefonliste.email.tex", ListFormat::Tex, true},
};

// The case folders below a folder of cases.
inline std::vector<std::string> CaseNames(const QString &folder) {
    std::vector<std::string> names;
    for (const QString &name : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        names.push_back(name.toStdString());
    return names;
}

// A program folder and a contacts store in a temporary folder; the store stands behind
// "Outlook.Application" while this lives.
class ListFolder {
  public:
    ListFolder() {
        programDir_ = dir_.path() + QStringLiteral("/programm/");
        storeRoot_ = dir_.path() + QStringLiteral("/pim");
        QDir().mkpath(programDir_);
        const QString root = storeRoot_;
        factory_ = std::make_unique<ScopedOutlookFactory>([root](const QDate &today) {
            return CreateOutlookApplication(root, QDateTime(today.addDays(-1), QTime(0, 0)));
        });
    }

    const QString &ProgramDir() const { return programDir_; }
    // Puts a birthday list file into the program folder.
    void SetBirthdayFile(const QString &from) const {
        QFile::copy(from, programDir_ + QStringLiteral("Wiegenfestwacht.dat"));
    }
    // Puts a contacts file into the store's only contacts folder.
    void SetContacts(const QString &from) const {
        WriteBytes(storeRoot_ + QStringLiteral("/Adressen/kontakte.vcf"), ReadBytes(from));
    }
    bool StoreAvailable() const { return OutlookAvailable(); }

    PrintableListRequest Request(ListKind kind, ListFormat format, bool option) const {
        PrintableListRequest request;
        request.kind = kind;
        request.format = format;
        request.twoColumns = kind == ListKind::BirthdayList && option;
        request.withEmail = kind == ListKind::PhoneList && option;
        request.programDir = programDir_;
        request.homeDir = dir_.path(); // messages name the folder "~/programm"
        request.today = kToday;
        request.dataItems = {QStringLiteral("Hilfe-Datei ansehen"),
                             QStringLiteral("Geburtstagsdaten editieren"),
                             QStringLiteral("Termine editieren")};
        return request;
    }

  private:
    QTemporaryDir dir_;
    QString programDir_;
    QString storeRoot_;
    std::unique_ptr<ScopedOutlookFactory> factory_;
};

} // namespace wfw::listtest
