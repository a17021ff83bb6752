#pragma once
// Asking the look-up dialog and receiving its answer.
//
// A window asks with lookup::ask(ctx, *this, "SPartyDetail", "KD_Cust,Perusahaan", 244).
// On OK the dialog hands the cut value to the window that asked, while the
// dialog is still open, so the box's own change handling runs at once:
//  - a window that implements LookupAsker receives lookupAnswer() and writes
//    its own box (and anything else it keeps);
//  - any other window gets deliver(): the value goes into its own control named
//    by the request (a line edit or a combo box, so its change signal fires), or
//    into its property named by the request (Kodecust, KodeBarang), and the
//    request's flag property (FindRecord, EditProductFeature) is set to true.
// A request never writes into a window other than the one that asked.
#include "core/AppContext.h"

#include <QString>

class QWidget;

namespace lookup {

struct LookupAnswer {
    int request = 0;
    QString value;    // the cut part of the chosen line (empty when none was chosen)
    QString line;     // the whole chosen line
    QString box;      // the asker's box the request names, or empty
    QString variable; // the asker's public variable the request names, or empty
    QString flag;     // the asker's public flag the request sets to true, or empty
};

class LookupAsker {
public:
    virtual ~LookupAsker() = default;
    virtual void lookupAnswer(const LookupAnswer& answer) = 0;
};

// Writes the answer into the asker as described above.
void deliver(QWidget& asker, const LookupAnswer& answer);

// Shows FrmBrowse modally for `asker` with the table, the columns ("code,description"
// or one column) and the request code; returns when the dialog has closed.
void ask(core::AppContext& ctx, QWidget& asker, const QString& table, const QString& fields, int request);

} // namespace lookup
