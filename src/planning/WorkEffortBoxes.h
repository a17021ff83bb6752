#pragma once
// What the work-effort windows (planning, the stage reports, dyeing
// inspection) build and do alike: their boxes, pickers and command buttons,
// how a stored value shows in a box, their keys, and the party and machine
// pickers.
#include "core/AppContext.h"
#include "planning/PlanningPostings.h"
#include "planning/TypedFigures.h"
#include "planning/WorkEfforts.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <optional>

class QComboBox;
class QDateTimeEdit;
class QGridLayout;
class QHBoxLayout;
class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
namespace controls {
class ButtonEx;
}
namespace platform {
class Clock;
}

namespace planning {

// The lowest date: a picker holding it shows empty, which is no date.
inline const QDate kNoDate(1900, 1, 1);

QLineEdit* lineEdit(QWidget* parent, const char* name, int maxLength = 0);
// A push button that is never the window's default button.
QPushButton* pushButton(QWidget* parent, const char* name, const char* caption);
// A picker that may be left empty (controls/DateBox.h): read it through dateOf().
QDateTimeEdit* datePicker(QWidget* parent, const char* name, const platform::Clock& clock);
// A multi-line box that holds at most `limit` characters, as its column does.
QPlainTextEdit* memo(QWidget* parent, const char* name, int limit, int height);
// A command button, as wide as its caption and 28 px high.
controls::ButtonEx* commandButton(QWidget* parent, const char* name, const char* caption);
// The command buttons in one row.
QHBoxLayout* commandRow(std::initializer_list<QWidget*> buttons);
// A caption in column `col` of `row` and the box beside it.
void addLabelled(QGridLayout* g, int row, const char* caption, QWidget* box, int col, int span = 1);
// A caption in column 0 of `row` and the controls after it in a row of their
// own to the grid's right edge: a box and its picker button stay together,
// and the row's spare room goes to a box of long text or to its end.
void addRowOf(QGridLayout* g, int row, const char* caption, std::initializer_list<QWidget*> controls);
// Two captioned boxes side by side, in columns 0 and 2 of `row`, which moves on.
void addPairRow(QGridLayout* g, int& row, const char* firstCaption, QWidget* first, const char* secondCaption,
                QWidget* second);
// A box the window fills and reads, never shown.
QLineEdit* hiddenBox(QWidget* parent, const char* name);

// The box shows a number as shownNumber() writes it: in full, up to fifteen
// significant digits with their point and sign ("15.2727272727273").
void holdsNumberInFull(QWidget& box);

// A stored value as its box shows it: empty for none, numbers in full.
QString shownText(const QVariant& v);
QString shownNumber(const QVariant& v);

// Neither Enter nor Escape does anything in these windows by itself: true
// (and the key taken) when `e` is one of them.
bool swallowEnterEscape(QKeyEvent* e);

// A figure refused: its message, and the focus in its box with the text
// selected for retyping where the clerk can reach the box.
void tellFigureRefused(core::AppContext& ctx, QWidget& form, const FigureRefused& r,
                       const QString& title = {});

// The pickers of the party a work effort is assigned to and of its machine;
// the choice comes back to `asker` through lookupAnswer().
void askParty(core::AppContext& ctx, QWidget& asker);
void askMachine(core::AppContext& ctx, QWidget& asker, int request);

// The product box and the product's descriptors beside it, which every
// work-effort window shows.
class ProductBoxes {
protected:
    // The descriptors show the product's columns (and its thread code, in
    // `conId` where the window has that box): declared once they are made.
    void declareDescriptors(QLineEdit* conId);
    void showDescriptors(const QString& grup, const QString& panjang, const QString& color,
                         const QString& count);

    QLineEdit* TxtProductID = nullptr;
    QLineEdit* TxtProGrps = nullptr;
    QLineEdit* TxtProCount = nullptr;
    QLineEdit* TxtProLenght = nullptr;
    QLineEdit* TxtProColor = nullptr;
};

// The boxes of one planned work effort that production control and the sub
// and special work-effort windows hold alike: read into a save's input,
// filled from the stored row and emptied the same way. Each window builds
// them in its own layout.
class PlannedBoxes : protected ProductBoxes {
protected:
    // The input of the boxes; the window adds what only it has. A figure that
    // does not read is refused (FigureRefused, naming its box).
    WorkEffortInput boxInput() const;
    // The cones typed, as their conversion to cheeses reads them while the
    // planner types: an empty box is 0, a text that is no figure (yet) none.
    std::optional<double> typedCones() const;
    // Every box takes its column, empty where the column is: nothing of the
    // work effort shown before is saved into this one. The unit, the product,
    // the inventory and the machine are the window's own.
    void fillColumns(const StoredWorkEffort& w);
    void clearBoxes(); // bersih
    // The picker's date, invalid for none; a date typed into it is settled first.
    static QDate dateOf(QDateTimeEdit* e);
    // An empty schedule picker takes `today`; a date the user picked stays.
    void fillEmptyDates(const QDate& today);

    // The rows both windows have, each placed at `row`, which it moves on.
    void addIdRow(QWidget* parent, QGridLayout* g, int& row);
    void addQuantityRow(QWidget* parent, QGridLayout* g, int& row);
    void addDateRow(QWidget* parent, QGridLayout* g, int& row, const platform::Clock& clock);
    void addPoRow(QWidget* parent, QGridLayout* g, int& row);
    void addQtyOrderRow(QWidget* parent, QGridLayout* g, int& row, bool editableUnit);
    void addFastnessRow(QWidget* parent, QGridLayout* g, int& row, const char* oilName);
    void addHiddenBoxes(QWidget* parent);
    // A start date moves the completion to a week later; the party, machine
    // and PO pickers answer through the window's lookupAnswer().
    void connectPickers(core::AppContext& ctx, QWidget& form, int fixedAssetRequest);
    // The product's descriptors beside TxtProductID (its thread code too, into
    // `conId`, where the window has that box) and its cone weights; none when
    // the id is short (the descriptors emptied) or names no product.
    std::optional<ConeWeights> showProduct(db::Database& db, QLineEdit* conId);

    QString proposedId_; // the id the window drew; saving it takes the next free one
    // What fillColumns showed of the stored work effort (unset for none): a
    // change writes these columns only where the planner changed them.
    std::optional<QString> shownDescription_;
    std::optional<QDate> shownSchedStart_, shownSchedComp_;
    std::optional<double> shownCheeses_;
    // Set while a stored work effort fills the boxes: its cheeses are shown as
    // stored, not converted again when its product arrives.
    bool filling_ = false;

    QLineEdit* TxtWorkEffortID = nullptr;
    QLineEdit* TxtAssignTo = nullptr;
    QPushButton* CmdBrowseAssignTo = nullptr;
    QLineEdit* TxtPoId = nullptr;
    QPushButton* Command1 = nullptr;
    QPlainTextEdit* TxtDesc = nullptr;
    QLineEdit* TxtFixedAss = nullptr;
    QPushButton* CmdBrowseFixedAss = nullptr;
    QLineEdit* TxtQuanToProd = nullptr;
    QLineEdit* TxtQuanToProdCH = nullptr;
    QLineEdit* TxtQtyOrder = nullptr;
    QComboBox* CboSatuan = nullptr;
    QLineEdit* TxtMaterial = nullptr;
    QLineEdit* TxtFastness = nullptr;
    QLineEdit* TxtOil = nullptr;
    QDateTimeEdit* TxtSchedStart = nullptr;
    QDateTimeEdit* TxtSchedComp = nullptr;
    // Hidden: loaded with the work effort, written back by the save.
    QLineEdit* TxtName = nullptr;
    QLineEdit* TxtFixedAsset = nullptr;
    QLineEdit* TxtSpec = nullptr;
    QLineEdit* TxtQuanProd = nullptr;
    QLineEdit* TxtQuanReject = nullptr;
    QLineEdit* TxtQuanProdCH = nullptr;
    QLineEdit* TxtQuanRejectCH = nullptr;
    QLineEdit* TxtInvAss = nullptr;
    QLineEdit* TxtHours = nullptr;
    QLineEdit* TxtDollar = nullptr;
};

} // namespace planning
