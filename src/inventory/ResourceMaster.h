#pragma once
// The resource and inventory windows built on the master-data pattern: each
// names its table, its boxes by position and the few points where it departs
// (when it opens its table, the box that takes the focus, the delete question,
// the save message). Find is the "Input the ID you want to search !" form.
#include "inventory/MasterPattern.h"

#include <vector>

namespace inventory {

enum class BoxKind { Text, Memo, Date, Combo };

struct ResourceBox {
    const char* name;
    const char* label;
    int position;
    BoxKind kind = BoxKind::Text;
    int maxLength = 0;
    const char* comboSource = nullptr; // combo boxes: the query whose first column fills the list
};

// A "..." button beside a box that fills it from the look-up dialog.
struct ResourcePick {
    const char* button;
    const char* box;
    const char* table;
    const char* fields;
    int request;
};

struct ResourceDesign {
    QString caption;              // the window's title
    QString frameCaption;         // the entry frame
    QString table;                // the table written
    QString source;               // the record source
    bool openAtActivation = true; // or once, when the window loads
    QString focusBox;             // the box that takes the focus after Add and Edit
    bool deleteNamesId = false;   // "... Delete Record with ID " and the key, or "... this Record"
    QString rowKey;               // the key the table gives each row, where its own columns find none: hidden
    std::vector<ResourceBox> boxes;
};

class ResourceMaster : public MasterForm {
    Q_OBJECT
public:
    ResourceMaster(core::AppContext& ctx, ResourceDesign design);

    static inline const QString kDeleteThis = QStringLiteral("Are you sure you want to Delete this Record");
    static inline const QString kDeleteWithId =
        QStringLiteral("Are you sure you want to Delete Record with ID ");

protected:
    void onLoad() override;
    void onActivate() override;
    void cmdAdd() override;
    void cmdEdit() override;
    void cmdDelete() override;
    void cmdSave() override;

    // Writes the pending or edited row, the date boxes as dates; on a refusal
    // shows the save message and keeps the edit. True when written.
    bool saveBoxes(const MasterRecords::NewRowStep& inTransaction = {});

    // Opens the table; members that open once call it from their own load.
    virtual void opening();
    // After the boxes are built (look-up buttons, extra labels).
    virtual void afterBuild() {}
    void focusFirst();
    // The grid shows no row key.
    void hideRowKey();
    // The look-up buttons, each beside its box.
    void addPicks(const std::vector<ResourcePick>& picks);
    const ResourceDesign& design() const { return d_; }

private:
    ResourceDesign d_;
};

} // namespace inventory
