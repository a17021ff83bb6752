/*
 * Builds a window of 23 numbered buttons with a label beside each and opens one shared editor form
 * for all of them. onLoad takes the captions from kEntries, works out the positions in twips and
 * ties each button's number to openEditor. That number is all the editor receives, so the order of
 * kEntries must agree with what the editor makes of TypeForm.
 */
#include "admin/FrmDataAdmin.h"

#include <QLabel>
#include <QPushButton>

namespace core {

using platform::twipsToPixels;

namespace {
// The label beside each button, by button number; the labels beside "22" and
// "23" carry each other's name.
struct Entry {
    const char* label;
    const char* labelName;
};
// Button n uses entry n - 1. Captions repeat, as with buttons 3 and 15, so the number and not the
// caption tells the entries apart.
const Entry kEntries[23] = {
    {"Master Reason", "Label1"},
    {"Master Inventory Item", "Label2"},
    {"Master Container Type", "Label3"},
    {"Master Inventory Item Status Type", "Label4"},
    {"Master Inventory Status", "Label5"},
    {"Master Facilty", "Label6"},
    {"Master Fixed Asset", "Label7"},
    {"Master Part", "Label8"},
    {"Master Product Feature", "Label9"},
    {"Master Work Effort", "Label10"},
    {"Master WorkEffort Association", "Label11"},
    {"Master Work Effort Type", "Label12"},
    {"Master Work Type Association", "Label13"},
    {"Master Work Requirement", "Label14"},
    {"Master Container Type", "Label15"},
    {"Master Facility Type", "Label16"},
    {"Master Fixed Asset Type", "Label17"},
    {"Master Inventory Item Status Type", "Label18"},
    {"Master Work Effort Role Type", "Label19"},
    {"Master Work Effort Status Type", "Label20"},
    {"Master Work Effort Type", "Label21"},
    {"Master Supplier Rating", "Label23"},
    {"Master Preference Type", "Label22"},
};
} // namespace

FrmDataAdmin::FrmDataAdmin(AppContext& ctx) : ctx_(ctx) {}

void FrmDataAdmin::onLoad() {
    setWindowTitle(QStringLiteral("Data Admin"));
    // Buttons 1 to 12 down the left, 13 to 23 down the right, rows 480 twips apart.
    for (int n = 1; n <= 23; ++n) {
        // Button 12 gets column 0, row 11 and so left 240, top 5520; button 13 starts the second
        // column at left 4800, top 240.
        const int column = n <= 12 ? 0 : 1;
        const int row = n <= 12 ? n - 1 : n - 13;
        const int left = 240 + column * 4560;
        const int top = 240 + row * 480;
        auto* b = new QPushButton(QString::number(n), this);
        b->setObjectName(QStringLiteral("Command%1").arg(n));
        b->setAutoDefault(false);
        b->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(375), twipsToPixels(375));
        auto* l = new QLabel(QString::fromLatin1(kEntries[n - 1].label), this);
        l->setObjectName(QString::fromLatin1(kEntries[n - 1].labelName));
        // The label starts 105 twips past the button's right edge and ends 4380 from its left,
        // which stays clear of the next column at 4560.
        l->setGeometry(twipsToPixels(left + 480), twipsToPixels(top + 60), twipsToPixels(3900),
                       twipsToPixels(285));
        // n is captured by value: the click comes long after the loop variable is gone.
        connect(b, &QPushButton::clicked, this, [this, n] { openEditor(n); });
    }
    // The height is twelve rows of 480 plus a margin of 240 above and below, 6240 in all.
    setFixedClientTwips(9600, 240 * 2 + 12 * 480);
}

void FrmDataAdmin::openEditor(int typeForm) {
    // The list gives way to the editor, which brings it back when it closes.
    unloadForm();
    platform::Form* editor = ctx_.windows.form(QStringLiteral("FrmMasterInv2field"));
    if (!editor) return;
    editor->presetVariable("TypeForm", typeForm);
    ctx_.windows.showModeless(editor);
}

} // namespace core
