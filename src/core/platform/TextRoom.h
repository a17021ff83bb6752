#pragma once
// Room for the values a window shows. A box or a label the program fills (a
// customer's name, a date with its time, a quantity of many decimals) is
// shown whole: the control widens for it, and its window with it, as far as
// the screen allows. Controls are never narrowed again, so a window does not
// shrink and grow as a clerk moves from record to record. A box that is still
// too narrow (the screen's edge reached) shows its value from the first
// character, not its end.
class QWidget;

namespace platform {

// Makes room in the window for every text it shows now.
void makeRoomForTexts(QWidget& window);

} // namespace platform
