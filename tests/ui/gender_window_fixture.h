// SPDX-License-Identifier: GPL-3.0-or-later
// A gender window over a contacts store that khard wrote, with scripted dialogs; its
// controls are found by their object names and pressed as the user presses them.
#pragma once

#include "main_window_fixture.h"
#include "outlook/Outlook.h"
#include "platform_gui/QtDialogs.h"
#include "test_files.h"
#include "ui/GenderWindow.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QHeaderView>
#include <QProcess>
#include <QTableWidget>
#include <sys/stat.h>

namespace wfw {

// The contacts every test starts from, as khard takes them.
inline const QStringList kKhardContacts = {
    QStringLiteral("Formatted name : Herr Max Mustermann\nFirst name : Max\nLast name : "
                   "Mustermann\nTitle : Dr.\nBirthday : 1980-12-14\n"),
    QStringLiteral("Formatted name : Frau Erika Fleißig\nFirst name : Erika\nLast name : "
                   "Fleißig\nPrivate :\n    Gender : Male\n"),
    QStringLiteral("Formatted name : Herr und Frau Meier\nLast name : Meier\n"),
    QStringLiteral("Formatted name : Lieber Opa\nFirst name : Opa\n"),
    QStringLiteral("Formatted name : Liebe Oma\nFirst name : Oma\n"),
    QStringLiteral("Formatted name : Oma Liebe\nFirst name : Oma\nLast name : Liebe\n"),
    QStringLiteral("Formatted name : HerrMann\nLast name : HerrMann\n"),
    QStringLiteral("Formatted name : Lieber Onkel Paul\nFirst name : Paul\nPrivate :\n    "
                   "Gender : Female\n"),
    QStringLiteral("Formatted name : Anna Schmidt\nFirst name : Anna\nLast name : "
                   "Schmidt\nBirthday : 1980-12-14\nPhone :\n    cell : 0171 555666\n"),
};

// Runs khard over the address book "privat" in folder, with a home of its own; its standard
// output. Genders are khard's private object "Gender" (X-GENDER).
inline QString RunKhard(const QString &home, const QString &folder, const QStringList &arguments,
                        const QByteArray &input = {}) {
    QDir().mkpath(home + QStringLiteral("/.config/khard"));
    QFile config(home + QStringLiteral("/.config/khard/khard.conf"));
    if (config.open(QIODevice::WriteOnly))
        config.write(QStringLiteral("[addressbooks]\n[[privat]]\npath = %1\n[general]\neditor = "
                                    "/bin/true\nmerge_editor = /bin/true\n[vcard]\n"
                                    "preferred_version = 3.0\nprivate_objects = Gender,\n")
                         .arg(folder)
                         .toUtf8());
    config.close();
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("khard"), arguments);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(120000);
    EXPECT_EQ(process.exitCode(), 0) << "khard " << arguments.join(' ').toStdString() << ": "
                                     << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Copies into folder an address book that khard wrote with kKhardContacts. khard takes a
// second or more a contact, so each set of contacts is written once for the build tree and
// kept there (made in a folder of its own, renamed into place whole).
inline void CopyKhardStore(const QString &folder) {
    const QString key = QString::fromLatin1(
        QCryptographicHash::hash(kKhardContacts.join(QChar(0)).toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(16));
    const QString kept = QStringLiteral(WFW_BIN_DIR "/../khard-stores/") + key;
    if (!QFileInfo::exists(kept)) {
        QDir().mkpath(QFileInfo(kept).path());
        QTemporaryDir making(kept + QStringLiteral("-XXXXXX"));
        const QString book = making.path() + QStringLiteral("/privat");
        QDir().mkpath(book);
        for (const QString &contact : kKhardContacts)
            RunKhard(making.path() + QStringLiteral("/home"), book, {"new", "-a", "privat"},
                     contact.toUtf8());
        if (QDir(book).entryList(QDir::Files).size() == kKhardContacts.size())
            QDir().rename(book, kept); // a parallel test may have been quicker: that one stays
    }
    QDir().mkpath(folder);
    for (const QString &name : QDir(kept).entryList(QDir::Files))
        QFile::copy(kept + QLatin1Char('/') + name, folder + QLatin1Char('/') + name);
}

// A file's bytes and its inode: a file replaced with the same bytes still counts as written.
struct FileState {
    QByteArray bytes;
    ino_t inode = 0;
    bool operator==(const FileState &) const = default;
};

inline FileState StateOf(const QString &path) {
    QFile file(path);
    FileState state;
    if (file.open(QIODevice::ReadOnly))
        state.bytes = file.readAll();
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0)
        state.inode = info.st_ino;
    return state;
}

// The card with its X-GENDER line replaced, removed (line empty) or added before END.
inline QByteArray WithGenderLine(QByteArray card, const QByteArray &line) {
    const qsizetype at = card.indexOf("X-GENDER:");
    if (at >= 0)
        card.remove(at, card.indexOf("\r\n", at) + 2 - at);
    if (!line.isEmpty())
        card.insert(at >= 0 ? at : card.indexOf("END:VCARD"), line + "\r\n");
    return card;
}

class GenderWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetUpFolders();
        CopyKhardStore(folder);
        ASSERT_EQ(QDir(folder).entryList(QDir::Files).size(), kKhardContacts.size());
    }
    // The store's root, its contacts folder and a home for the programs, all empty.
    void SetUpFolders() {
        TestApplication();
        ASSERT_TRUE(dir.isValid());
        root = dir.path() + QStringLiteral("/pim");
        folder = root + QStringLiteral("/kontakte");
        home = dir.path() + QStringLiteral("/home");
        QDir().mkpath(folder);
        QDir().mkpath(home);
    }

    // The window over the store, shown; showing opens the connection and fills the grid.
    void Open(QWidget *parent = nullptr) {
        form = std::make_unique<GenderWindow>(Environment(), parent);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    GenderEnvironment Environment() {
        return {[this] { return outlook; },
                [this] {
                    return CreateOutlookApplication(root,
                                                    QDateTime(QDate(2025, 12, 13), QTime(0, 0)));
                },
                dialogs};
    }

    template <typename T = QWidget> T *Control(const char *name) {
        T *control = form->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    void Click(const char *name) { Press(Control<QAbstractButton>(name)); }
    QTableWidget *Grid() { return Control<QTableWidget>("contactsGrid"); }

    // Each row as "Name|Vorname|Geschlecht|Voller Name|Suffix".
    QStringList Rows() {
        QStringList rows;
        for (int row = 0; row < Grid()->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < Grid()->columnCount(); ++column)
                cells << (Grid()->item(row, column) ? Grid()->item(row, column)->text()
                                                    : QString());
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    int RowOf(const QString &fullName) {
        for (int row = 0; row < Grid()->rowCount(); ++row)
            if (Grid()->item(row, 3) && Grid()->item(row, 3)->text() == fullName)
                return row;
        ADD_FAILURE() << "no row " << fullName.toStdString();
        return 0;
    }
    QString GenderShown(const QString &fullName) {
        return Grid()->item(RowOf(fullName), 2)->text();
    }
    // Clicks into the row, as the user chooses a contact.
    void Choose(const QString &fullName) {
        const QModelIndex cell = Grid()->model()->index(RowOf(fullName), 0);
        Grid()->scrollTo(cell);
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          Grid()->visualRect(cell).center());
        ASSERT_EQ(Grid()->selectionModel()->selectedRows().value(0).row(), cell.row());
    }

    // The card file of a contact, by its full name.
    QString FileOf(const QString &fullName) {
        for (const QString &name : QDir(folder).entryList(QDir::Files))
            if (StateOf(folder + QLatin1Char('/') + name)
                    .bytes.contains(("\r\nFN:" + fullName + "\r\n").toUtf8()))
                return folder + QLatin1Char('/') + name;
        ADD_FAILURE() << "no card " << fullName.toStdString();
        return {};
    }
    // Every card file of the folder with its state.
    QMap<QString, FileState> Folder() {
        QMap<QString, FileState> files;
        for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            files.insert(name, StateOf(folder + QLatin1Char('/') + name));
        return files;
    }

    // The gender of a contact as a new connection to the store reads it.
    QString StoredGender(const QString &fullName) {
        const ObjectRef items = CreateOutlookApplication(root, QDateTime())
                                    ->Call(QStringLiteral("GetNameSpace"), {"MAPI"})
                                    .ToObject()
                                    ->Call(QStringLiteral("GetDefaultFolder"), {10})
                                    .ToObject()
                                    ->Get(QStringLiteral("Items"))
                                    .ToObject();
        for (int i = 1; i <= items->Get(QStringLiteral("Count")).ToInt(); ++i) {
            const ObjectRef contact = items->Call(QStringLiteral("Item"), {i}).ToObject();
            if (contact->Get(QStringLiteral("Fullname")).ToText() == fullName)
                return contact->Get(QStringLiteral("Gender")).ToText();
        }
        return QStringLiteral("<missing>");
    }
    // The contact as khard shows it.
    QString Khard(const QString &name) {
        return RunKhard(home, folder, {"show", "--format", "yaml", name});
    }

    QStringList Messages() const { return dialogs.MessageTexts(); }

    QTemporaryDir dir;
    QString root;
    QString folder;
    QString home;
    bool outlook = true;
    ScriptedDialogs dialogs;
    std::unique_ptr<GenderWindow> form;
};

} // namespace wfw
