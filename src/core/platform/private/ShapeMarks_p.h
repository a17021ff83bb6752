#pragma once
// Private to the platform layer (core_platform): not part of its interface. Only the library's own
// sources include it, and it changes with them.
#ifndef RUROZI_BUILDING_CORE_PLATFORM
#error "platform/private/ShapeMarks_p.h is private to its library"
#endif
// The marks a window's code leaves on its controls for the shaping at open.

namespace platform::marks {

// The width (px) of the columns a grid whose rows come later will show
// (reserveColumns): it opens that wide where the screen has the room.
inline const char* const kReservedColumns = "rurozi_reservedColumns";

} // namespace platform::marks
