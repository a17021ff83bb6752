#pragma once
// Private to the platform layer (core_platform): not part of its interface. Only the library's own
// sources include it, and it changes with them.
#ifndef RUROZI_BUILDING_CORE_PLATFORM
#error "platform/private/TitleBar_p.h is private to its library"
#endif
// Room a window's title bar needs.
#include <QString>

namespace platform {

// The width (px) a window needs to show its title whole beside the title
// bar's icon and its three system buttons; 0 for a window without a title.
int widthForTitle(const QString& title);

} // namespace platform
