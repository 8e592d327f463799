// The help viewer's parameters: "-reuse-instance -plugin <window id> <file>".
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace wfw {

struct ViewerArguments {
    bool reuseInstance = false;
    std::optional<quint32> hostWindow; // X11 window to show the document in
    QString file;
};

// The arguments after the program name; nothing when they make no sense (no file, a
// window id that is no number, unknown options), with the reason in *error.
std::optional<ViewerArguments> ParseViewerArguments(const QStringList &arguments, QString *error);

} // namespace wfw
