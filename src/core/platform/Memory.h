#pragma once

namespace platform {

// Memory the program frees stays with it for what it makes next, instead of
// going back to the system at each free: a window's picture and a list's rows
// are megabytes written anew each time a window opens, and memory fresh from
// the system costs a fault a page at its first write. At most a few tens of
// megabytes are kept. Called once, at start-up, before anything is made.
void keepFreedMemory();

} // namespace platform
