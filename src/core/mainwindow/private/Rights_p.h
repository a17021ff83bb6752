#pragma once
// Private to the application core (core): not part of its interface. Only the library's own
// sources include it, and it changes with them.
#ifndef RUROZI_BUILDING_CORE
#error "mainwindow/private/Rights_p.h is private to its library"
#endif
// Rights by level: which menu items of the main window are shown and enabled,
// whether the toolbar shows and which of its buttons are enabled. Applied on
// every activation of the main window, on top of the current state: a fixed
// base list is switched on, then the level's own assignments are made.
#include <QString>

namespace core::rights {

// What the rights act on (the main window; a recording double in tests).
class Target {
public:
    virtual ~Target() = default;
    virtual void setShown(const QString& item, bool shown) = 0;
    virtual void setEnabled(const QString& item, bool enabled) = 0;
    virtual void setCaption(const QString& item, const QString& caption) = 0;
    virtual void setToolbarShown(bool shown) = 0;
    // position: 1 to 12, separators counted.
    virtual void disableToolbarButton(int position) = 0;
};

// The levels the main window knows; any other text, the empty one included, is "other".
// Compared exactly: "01" and " 1" are other.
bool isKnownLevel(const QString& level);

// The base list (MnuAwal): each of its switches set to the flag.
void applyBaseList(Target& t, bool flag);

// EnableMenuGroups: the enabled switch of the five menu groups.
void enableMenuGroups(Target& t, bool enabled);

// The rights activation: the base list with True, then the level's column of
// menu assignments, then its toolbar assignments.
void applyRights(Target& t, const QString& level);

// The level taken as a number equals 1 (production control); "01" counts.
bool isProductionControlLevel(const QString& level);

} // namespace core::rights
