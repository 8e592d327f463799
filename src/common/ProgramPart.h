// SPDX-License-Identifier: GPL-3.0-or-later
// The one loader of the program's run-time parts: shared libraries beside the program file,
// opened only when needed, their functions looked up by name.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <utility>

namespace wfw {

// The program's real file, and its folder with a trailing "/", as the file system names them
// (bytes), read from /proc/self/exe; empty when it cannot be read, never the current folder.
QByteArray ProgramFileName();
QByteArray ProgramFolderName();

// The program folder as a name that the file functions of common/FileSystem turn back into
// the same bytes (a name that is not UTF-8 included), with a trailing separator; known before
// the application object exists.
QString ProgramFileDirectory();

// Said when the program cannot find its own folder, and so neither its parts nor its files.
extern const QString kProgramFolderMissingText;

// Why the part at path could not be loaded, in German: missing, a library missing, or a
// library of another version. The loader's own (English) reason is only read.
QString PartLoadFailure(const QString &path, bool exists, const QString &loaderReason);

// An opened part. It stays open for the rest of the process: the code it hands out, and
// the libraries it brings along, do not expect to be unloaded.
class ProgramPart {
  public:
    // Opens the file in the program folder; nothing, with the reason in German, when the
    // part is missing or cannot be opened. Only the folder of the program itself is looked
    // in, so that no search path can put another file in the part's place.
    static std::optional<ProgramPart> Open(const QString &file, QString &reason);

    // The function of that name; nullptr when the part has none.
    void *Function(const char *name) const;
    template <typename Function> bool Find(const char *name, Function &out) const {
        out = reinterpret_cast<Function>(this->Function(name));
        return out != nullptr;
    }
    QString Path() const { return path_; }

  private:
    ProgramPart(void *handle, QString path) : handle_(handle), path_(std::move(path)) {}
    void *handle_;
    QString path_;
};

} // namespace wfw
