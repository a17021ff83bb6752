#pragma once
// The keyboard clerk's walk through a shown window: Tab from its first
// control round to it again, then Shift+Tab the other way.
//
// The order Tab should take is the window's designed order where it has one
// (kDesignedTabOrders), and otherwise reading order: down a column, then the
// next column, left to right along a line. A step against it "jumps back".
#include "DateTyping.h" // the walks type a date into each date box too

#include <QString>
#include <QStringList>
#include <vector>

class QWidget;

namespace testsupport {

// What Tab did in a window.
struct TabWalk {
    QStringList forward;  // the controls Tab stopped at, from the first, each once
    QStringList backward; // the same for Shift+Tab, from the first
    QStringList faults;   // see tabFaults
};

// Walks the shown window by Tab and Shift+Tab (see TabWalk). The faults: a
// control that keeps Tab (or Shift+Tab) for more presses than it has sections
// (a date box: day, month, year; any other control: one), an enabled box or
// button Tab never reaches, a step that jumps back against the window's order,
// and a Shift+Tab walk that does not retrace the Tab walk. Steps listed in
// kKeptTabSteps are not reported.
TabWalk walkByTab(QWidget& window);

// The faults of walkByTab, each naming the window and its controls.
// The name of the control that has the window's focus (a date or drop-down
// box for its inner line), "(nothing)" where none has it.
QString focusedControl(QWidget* window);

QStringList tabFaults(QWidget& window);

// A window whose Tab order is designed rather than read off the screen: its
// controls, by name, in the order Tab takes them (those not shown or disabled
// are passed by).
struct DesignedTabOrder {
    const char* window;
    std::vector<const char*> controls;
};
extern const std::vector<DesignedTabOrder> kDesignedTabOrders;

// A step against reading order that stays for a reason of the window's layout,
// and that reason.
struct KeptTabStep {
    const char* window;
    const char* from;
    const char* to;
    const char* why;
};
extern const std::vector<KeptTabStep> kKeptTabSteps;

} // namespace testsupport
