#pragma once
// Private to the application core (core): not part of its interface. Only the library's own
// sources include it, and it changes with them.
#ifndef RUROZI_BUILDING_CORE
#error "mainwindow/private/MenuDesign_p.h is private to its library"
#endif
// The main window as it is designed: its menu trees and its toolbar, with the
// state each item is created in.
#include <QString>
#include <vector>

namespace core::mainwindow {

struct MenuItemDesign {
    QString name;    // empty for an unnamed separator
    QString caption; // "-" for a separator
    bool createdHidden = false;
    std::vector<MenuItemDesign> children; // a submenu has no command of its own
    bool isSeparator() const { return caption == QLatin1String("-"); }
};

// The menus of the menu bar, in order.
const std::vector<MenuItemDesign>& menuBarDesign();

struct ToolbarEntryDesign {
    QString caption; // "-" for a separator line
    QString key;     // empty for a separator
    bool available = true;
};
struct ToolbarButtonDesign {
    QString caption; // empty for a separator
    QString key;
    int icon = 0; // 1-based index into the image list; 0 for a separator
    std::vector<ToolbarEntryDesign> entries;
    bool isSeparator() const { return icon == 0; }
};

// The twelve toolbar positions, leftmost first; the rights address them by position.
const std::vector<ToolbarButtonDesign>& toolbarDesign();

} // namespace core::mainwindow
