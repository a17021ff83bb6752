/*
 * Opens a file through the replacement function when one is set, and otherwise through the
 * desktop's handler for local files.
 */
#include "exchange/Shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace exchange {

namespace {
ShellOpen& opener() {
    static ShellOpen f;
    return f;
}
} // namespace

bool shellOpen(const QString& file) {
    if (opener()) return opener()(file);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

void setShellOpen(ShellOpen f) {
    opener() = std::move(f);
}

} // namespace exchange
