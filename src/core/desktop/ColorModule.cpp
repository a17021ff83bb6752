/*
 * Carries a table of custom colours between a text file, the colour dialog and the caller.
 * PickColor starts from the presets, lays the file's bytes over them, hands the sixteen colours to
 * a chooser and, once a colour is confirmed, packs it into a number and writes the table back. The
 * reader and the writer share one range of positions, so the first eight colours neither come from
 * the file nor reach it.
 */
#include "desktop/ColorModule.h"

#include <QColorDialog>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace desktop {

namespace {

constexpr int kFirstKept = 32; // colour 9
constexpr int kLastKept = 63;  // the fourth byte of colour 16

class DialogChooser : public ColourChooser {
public:
    std::optional<QColor> choose(std::array<QColor, 16>& custom) override {
        // Qt keeps the custom colours per application, not per dialog, so they are set before the
        // dialog is built; they are read back only once it is accepted.
        for (int i = 0; i < 16; ++i)
            QColorDialog::setCustomColor(i, custom[size_t(i)]);
        QColorDialog dialog;
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        for (int i = 0; i < 16; ++i)
            custom[size_t(i)] = QColorDialog::customColor(i);
        return dialog.selectedColor();
    }
};

// Not owned: a chooser set here must live as long as PickColor may use it.
ColourChooser* g_chooser = nullptr;

} // namespace

void setColourChooser(ColourChooser* chooser) {
    g_chooser = chooser;
}

CustomColourTable presetColourTable() {
    // Zero-filled, so the fourth byte of each colour, which the loops skip, stays 0.
    CustomColourTable t{};
    const quint8 presets[8][3] = {{139, 155, 184}, {188, 213, 254}, {115, 172, 183}, {200, 249, 198},
                                  {189, 194, 253}, {200, 249, 255}, {108, 213, 210}, {236, 164, 236}};
    for (int c = 0; c < 8; ++c)
        for (int b = 0; b < 3; ++b)
            t[size_t(c * 4 + b)] = presets[c][b];
    for (int c = 8; c < 16; ++c)
        for (int b = 0; b < 3; ++b)
            t[size_t(c * 4 + b)] = 160;
    return t;
}

void readCustomColours(const QString& file, CustomColourTable& table) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QStringList parts = in.readLine().split(QLatin1Char(','));
        if (parts.size() != 2) continue;
        bool okPos = false, okByte = false;
        const int pos = parts[0].trimmed().toInt(&okPos);
        const int byte = parts[1].trimmed().toInt(&okByte);
        // The line "33,200" sets the green of colour 9 to 200; a bad line costs only its own byte,
        // which keeps the preset.
        if (okPos && okByte && pos >= kFirstKept && pos <= kLastKept && byte >= 0 && byte <= 255)
            table[size_t(pos)] = quint8(byte);
    }
}

bool writeCustomColours(const QString& file, const CustomColourTable& table) {
    // Written whole or not at all: a failed write leaves the old file.
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly)) return false;
    QByteArray text;
    for (int pos = kFirstKept; pos <= kLastKept; ++pos)
        text += QByteArray::number(pos) + ',' + QByteArray::number(table[size_t(pos)]) + "\r\n";
    f.write(text);
    return f.commit();
}

void PickColor(core::AppContext& ctx, quint32& colour, bool& cancelled) {
    const QString file = ctx.folder.file(kCustomColoursFile);
    CustomColourTable table = presetColourTable();
    readCustomColours(file, table);
    std::array<QColor, 16> custom;
    for (int c = 0; c < 16; ++c)
        custom[size_t(c)] = QColor(table[size_t(c * 4)], table[size_t(c * 4 + 1)], table[size_t(c * 4 + 2)]);

    static DialogChooser platformDialog;
    ColourChooser& chooser = g_chooser ? *g_chooser : platformDialog;
    const std::optional<QColor> chosen = chooser.choose(custom);
    if (!chosen) {
        cancelled = true;
        return;
    }
    // Red 1, green 2 and blue 3 give 1 + 512 + 196608 = 197121.
    colour = quint32(chosen->red()) | quint32(chosen->green()) << 8 | quint32(chosen->blue()) << 16;
    // Edits to the first eight colours enter the table too, but the writer leaves them out, so the
    // next opening shows the presets again.
    for (int c = 0; c < 16; ++c) {
        const QColor& k = custom[size_t(c)];
        table[size_t(c * 4)] = quint8(k.red());
        table[size_t(c * 4 + 1)] = quint8(k.green());
        table[size_t(c * 4 + 2)] = quint8(k.blue());
        table[size_t(c * 4 + 3)] = 0;
    }
    writeCustomColours(file, table);
}

} // namespace desktop
