/*
 * Describes the SSupplierProduct table to the ResourceMaster pattern, which supplies the editing.
 * What is particular here is the row key, the four pick buttons and a search of its own that looks
 * in ProductID.
 */
#include "inventory/FrmSupplierProduct.h"

#include "lookup/Lookup.h"

#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

namespace inventory {

FrmSupplierProduct::FrmSupplierProduct(core::AppContext& ctx)
    : ResourceMaster(ctx, [] {
          ResourceDesign d;
          d.caption = QStringLiteral("Supplier Product");
          d.frameCaption = QStringLiteral("Master Supplier Product");
          d.table = QStringLiteral("SSupplierProduct");
          d.source = QStringLiteral("SELECT * FROM SSupplierProduct");
          d.openAtActivation = false;
          d.focusBox = QStringLiteral("TxtProdID");
          // Rows may say the same but for the comment: each has a key of its own.
          d.rowKey = QStringLiteral("RowKey");
          // The number after each label is the column's position in the row, counted from 0, so it
          // depends on the column order that SELECT * returns.
          d.boxes = {{"DTPicker1", "Available From Date", 0, BoxKind::Date},
                     {"TxtProdID", "Product ID", 1, BoxKind::Text, 6},
                     {"TxtOrgID", "Org ID", 2},
                     {"TxtRatingTypeID", "Rating Type ID", 3},
                     {"TxtPreferenceTypeID", "Preference Type ID", 4},
                     {"DTPicker2", "Available Thru Date", 5, BoxKind::Date},
                     {"TxtStandardLeadTime", "Standard Lead Time", 6},
                     {"TxtComment", "Comment", 7, BoxKind::Memo}};
          return d;
      }()) {}

void FrmSupplierProduct::afterBuild() {
    // The button numbers do not follow the boxes: Command4 belongs to the organisation and
    // Command2 to the preference type. Match them by box name when changing one.
    addPicks({
        {"Command1", "TxtProdID", "SProduct", "ProductID,Name", 150},
        {"Command4", "TxtOrgID", "SOrganization", "OrgID,Name", 151},
        {"Command3", "TxtRatingTypeID", "SRatingType", "RatingTypeID,Description", 152},
        {"Command2", "TxtPreferenceTypeID", "SPreferenceType", "PreferenceTypeID,Description", 153},
    });
}

void FrmSupplierProduct::cmdFind() {
    // Searches the product (position 1), not the date the row starts with.
    const auto answer = ctx_.ui.input(kSearchPrompt, kSearchTitle);
    // A cancelled or empty answer ends before the requery, so the record on show is left alone.
    if (!answer || answer->isEmpty()) return;
    rec_.requery();
    const bool found = rec_.findText(QStringLiteral("ProductID"), *answer);
    // Called on a miss too, because the requery has already run by then; the boxes must match the
    // current record before the message appears.
    showCurrent();
    if (!found) ctx_.ui.message(kNotFound2, {}, platform::Icon::Stop);
}

} // namespace inventory
