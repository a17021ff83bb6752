/*
 * Lists the printers through Qt, unless another source has been set, and reads the default
 * printer's device name from the settings.
 */
#include "desktop/Printers.h"

#include <QPrinterInfo>

namespace desktop {

std::vector<PrinterInfo> QtPrinters::installed() const {
    std::vector<PrinterInfo> out;
    for (const QPrinterInfo& p : QPrinterInfo::availablePrinters())
        out.push_back({p.printerName(), p.makeAndModel(), p.location()});
    return out;
}

namespace {
const Printers* g_printers = nullptr;
}

const Printers& printers() {
    static const QtPrinters real;
    return g_printers ? *g_printers : real;
}

void setPrinters(const Printers* p) {
    g_printers = p;
}

QString defaultPrinterDevice(const platform::Settings& settings) {
    // "Laser,driver,port" gives "Laser"; an unset key gives an empty text.
    return settings.value(kDeviceKey).toString().section(QLatin1Char(','), 0, 0);
}

} // namespace desktop
