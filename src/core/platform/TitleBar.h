#pragma once
// Room a window's title bar needs.
#include <QString>

namespace platform {

// The width (px) a window needs to show its title whole beside the title
// bar's icon and its three system buttons; 0 for a window without a title.
int widthForTitle(const QString& title);

} // namespace platform
