#pragma once
// The installed printers and the user's default printer.
//
// The default printer and the chooser's own values live in the settings file
// (rurozi.ini beside the program); docs/DESKTOP.md names the keys. A printer is
// written as its entry text "device,driver,port".
#include "platform/Settings.h"

#include <QString>
#include <vector>

namespace desktop {

struct PrinterInfo {
    QString device;
    QString driver;
    QString port;
    QString entry() const { return device + QLatin1Char(',') + driver + QLatin1Char(',') + port; }
};

class Printers {
public:
    virtual ~Printers() = default;
    // In the printing system's order.
    virtual std::vector<PrinterInfo> installed() const = 0;
};

// The printing system, through Qt.
class QtPrinters : public Printers {
public:
    std::vector<PrinterInfo> installed() const override;
};

// A fixed list, for tests.
class FixedPrinters : public Printers {
public:
    std::vector<PrinterInfo> list;
    std::vector<PrinterInfo> installed() const override { return list; }
};

// The printers the program sees; setPrinters(nullptr) goes back to the real ones.
const Printers& printers();
void setPrinters(const Printers* p);

// The user's default printer (entry text).
inline const QString kDeviceKey = QStringLiteral("Printer/Device");
// The chooser's own values.
inline const QString kPrinterNameKey = QStringLiteral("DefaultPrinter/Printer Name");
inline const QString kShutdownProperlyKey = QStringLiteral("DefaultPrinter/Shutdown Properly");
inline const QString kConfirmKey = QStringLiteral("DefaultPrinter/Confirm");

// The device name of the default printer ("" when none is chosen): what a report
// sent to the printer prints on.
QString defaultPrinterDevice(const platform::Settings& settings);

} // namespace desktop
