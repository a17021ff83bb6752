#pragma once
// Opening a file through the operating system's shell (the dyeing side's
// converter). Tests put a recorder in its place.
#include <QString>
#include <functional>

namespace exchange {

using ShellOpen = std::function<bool(const QString& file)>;
// Returns whether the shell took the file.
bool shellOpen(const QString& file);
// Replaces the opener; an empty function restores the real one.
void setShellOpen(ShellOpen f);

} // namespace exchange
