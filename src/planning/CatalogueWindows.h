#pragma once
// The catalogue windows beside planning: work-effort types (new and edit), the
// three standards windows, the hand-made party assignment, the work
// requirements (new and update) and the work-effort card print. Each reads its
// boxes, calls the catalogue rules and tells the user; a look-up answer is
// stored as the code part of the chosen line.
#include "controls/PickGrid.h"
#include "core/AppContext.h"
#include "lookup/Lookup.h"
#include "planning/Catalogues.h"
#include "platform/Form.h"

#include <QHash>
#include <functional>

class QDateTimeEdit;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace planning {

// What the catalogue windows share: named boxes, buttons that never answer
// Enter, look-up answers written as code parts, Escape that closes nothing.
class CatalogueWindow : public platform::Form, public lookup::LookupAsker {
    Q_OBJECT
public:
    explicit CatalogueWindow(core::AppContext& ctx) : ctx_(ctx) {}
    void lookupAnswer(const lookup::LookupAnswer& a) override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    QLineEdit* box(QGridLayout* g, int row, int col, const char* name, const char* label, int maxLength = 0);
    QPushButton* button(const char* name, const char* caption);
    QString textOf(const char* name) const;
    void setTextOf(const char* name, const QString& t);
    void warn(const QString& text, const QString& title = QStringLiteral("Error"));
    // Tells the user why a save was refused or failed.
    void tell(const CatalogueRefused& r);
    void tell(const db::Error& e);
    // tell(e), for the key check of an id box.
    std::function<void(const db::Error&)> failed();
    core::AppContext& ctx_;
};

// ---- Types ----------------------------------------------------------------------

class WorkEffortTypeWindow : public CatalogueWindow {
    Q_OBJECT
protected:
    WorkEffortTypeWindow(core::AppContext& ctx, bool edit) : CatalogueWindow(ctx), edit_(edit) {}
    void onLoad() override;

private:
    void idChanged();
    void kindChanged();
    void update();
    void openStandard(const char* window, bool newRecord);
    WorkEffortType typeFromBoxes() const;
    bool edit_;
    bool pending_ = false;            // a new id admitted (new window) or a type found (edit window)
    std::optional<StoredType> shown_; // the edit window's type as read
    QPlainTextEdit* TxtWorkDesc = nullptr;
};

class FrmWorkEffortNew : public WorkEffortTypeWindow {
    Q_OBJECT
public:
    explicit FrmWorkEffortNew(core::AppContext& ctx) : WorkEffortTypeWindow(ctx, false) {}
};
class FrmWorkEffortUpdate : public WorkEffortTypeWindow {
    Q_OBJECT
public:
    explicit FrmWorkEffortUpdate(core::AppContext& ctx) : WorkEffortTypeWindow(ctx, true) {}
};

// ---- Standards ------------------------------------------------------------------

// Public variables WorkEffortTypeID (text) and NewRecord (flag), set by the opener.
class StandardWindow : public CatalogueWindow {
    Q_OBJECT
protected:
    StandardWindow(core::AppContext& ctx, StandardKind kind) : CatalogueWindow(ctx), kind_(kind) {}
    void onLoad() override;

private:
    void refill();
    void showRow(int row);
    void editRow(int row);
    void add();
    void ok();
    StandardKind kind_;
    QString typeId_;
    std::vector<Standard> rows_;
    int current_ = -1; // the grid row OK writes to; -1 while a new row is pending
    bool newPending_ = false;
    QStringList idBoxes_;
    QStringList labels_; // the boxes' labels, for messages
    controls::PickTable* DataGrid1 = nullptr;
    QPushButton* CmdAdd = nullptr;
    QPushButton* CmdOK = nullptr;
};

class FrmWorkFixedAssetStandard : public StandardWindow {
    Q_OBJECT
public:
    explicit FrmWorkFixedAssetStandard(core::AppContext& ctx)
        : StandardWindow(ctx, StandardKind::FixedAsset) {}
};
class FrmWorkPartStandard : public StandardWindow {
    Q_OBJECT
public:
    explicit FrmWorkPartStandard(core::AppContext& ctx) : StandardWindow(ctx, StandardKind::Part) {}
};
class FrmWorkSkillStandard : public StandardWindow {
    Q_OBJECT
public:
    explicit FrmWorkSkillStandard(core::AppContext& ctx) : StandardWindow(ctx, StandardKind::Skill) {}
};

// ---- Party assignment -------------------------------------------------------------

class FrmWorkEffortPartyAss : public CatalogueWindow {
    Q_OBJECT
public:
    explicit FrmWorkEffortPartyAss(core::AppContext& ctx) : CatalogueWindow(ctx) {}

protected:
    void onLoad() override;

private:
    void partyChanged();
    void ok();
    bool pending_ = false;
    QDateTimeEdit* TxtFromDate = nullptr;
    QDateTimeEdit* TxtThruDate = nullptr;
};

// ---- Work requirements ------------------------------------------------------------

class WorkRequirementWindow : public CatalogueWindow {
    Q_OBJECT
protected:
    WorkRequirementWindow(core::AppContext& ctx, bool update) : CatalogueWindow(ctx), update_(update) {}
    void onLoad() override;

private:
    void idChanged();
    void clearBoxes();
    void save();
    bool update_;
    bool pending_ = false;
    QString storedId_;                     // the requirement shown (update window)
    std::optional<WorkRequirement> shown_; // and as it was read
    QDateTimeEdit* DTPicker1 = nullptr;
};

class FrmWorkRequirementNew : public WorkRequirementWindow {
    Q_OBJECT
public:
    explicit FrmWorkRequirementNew(core::AppContext& ctx) : WorkRequirementWindow(ctx, false) {}
};
class FrmWorkRequirementUpdate : public WorkRequirementWindow {
    Q_OBJECT
public:
    explicit FrmWorkRequirementUpdate(core::AppContext& ctx) : WorkRequirementWindow(ctx, true) {}
};

// ---- Card print -------------------------------------------------------------------

class FrmProductRecepy : public CatalogueWindow {
    Q_OBJECT
public:
    explicit FrmProductRecepy(core::AppContext& ctx) : CatalogueWindow(ctx) {}
    // The formula of the cards from one id to another, both ends included.
    static QString cardFormula(const QString& from, const QString& to);

protected:
    void onLoad() override;

private:
    void print();
};

} // namespace planning
