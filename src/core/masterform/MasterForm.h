#pragma once
// The master-data window: one configurable base for every window that keeps a
// master or code table. It holds the record set (MasterRecords), the entry
// frame with the grid and the boxes bound to columns by position, the four
// navigation buttons and the command bar that ButtonEnable switches between
// the browse state and the edit state. A window of the family builds its boxes
// with addBox/addMemo/addCombo/addDate, opens its table or query, and overrides only
// the handlers where it departs (see docs/MASTERDATA.md).
#include "core/AppContext.h"
#include "masterform/MasterRecords.h"
#include "platform/Form.h"

#include <QStringList>
#include <functional>

class QAbstractButton;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QHBoxLayout;
class QFormLayout;
class QLabel;
class QLineEdit;
class QTableView;
class QTextEdit;
class QVBoxLayout;
class QWidget;

namespace masterform {

class MasterGridModel;

// How the frames and buttons are named and captioned.
struct PatternLayout {
    QString entryFrame = QStringLiteral("FraMaster");
    QString entryCaption = QStringLiteral("Master");
    QString commandBar = QStringLiteral("Frame1");
    QString commandCaption;
    bool ownerDrawnButtons = false;     // ButtonEx instead of plain buttons
    bool grid = true;                   // false: the grid exists but stays hidden
    bool navigationFollowsState = true; // ButtonEnable shows and hides the navigation buttons too
    QString findButton = QStringLiteral("CmdFind");
    QString addCaption = QStringLiteral("&ADD");
    QString editCaption = QStringLiteral("&EDIT");
    QString deleteCaption = QStringLiteral("&DELETE");
    QString findCaption = QStringLiteral("&FIND");
    QString exitCaption = QStringLiteral("E&XIT");
    QString saveCaption = QStringLiteral("&SAVE");
    QString cancelCaption = QStringLiteral("&CANCEL");
};

struct BoxOptions {
    int maxLength = 0;           // typing limit; text written by code is not cut
    bool upperCase = false;      // typed letters become upper case
    bool readOnlyInEdit = false; // a key other tables store: typed only while adding
    bool hidden = false;         // bound but never shown
    QString labelName;           // object name of the label ("LblId"); default "Lbl" + box name
    Qt::Alignment align = Qt::AlignLeft;

    // A box that takes at most n typed characters.
    static BoxOptions limit(int n) {
        BoxOptions o;
        o.maxLength = n;
        return o;
    }
};

// The pattern's two forms of Find.
enum class FindForm {
    InputId,  // "Input ID ", re-read, empty stops, re-read, search, "Data Not Found"
    SearchId, // "Input the ID you want to search !" ("Mirta Search"), empty stops at once,
              // one re-read, search, "Data not Found !"
};

class MasterForm : public platform::Form {
    Q_OBJECT
public:
    explicit MasterForm(core::AppContext& ctx);
    ~MasterForm() override;

    // True: browse state (Add, Edit, Delete, Find, Exit and navigation shown,
    // the entry frame closed); false: edit state (Save and Cancel shown, the
    // entry frame open). Public: a dialog may switch a window into editing.
    void ButtonEnable(bool flag);
    bool editing() const { return editing_; }
    MasterRecords& records() { return rec_; }

    // The pattern's messages.
    static inline const QString kSaveRefused = QStringLiteral("Data Already Exists or check character size");
    static inline const QString kAreYouSure = QStringLiteral("Are You Sure..?");
    static inline const QString kInputId = QStringLiteral("Input ID ");
    static inline const QString kNotFound = QStringLiteral("Data Not Found");
    static inline const QString kSearchPrompt = QStringLiteral("Input the ID you want to search !");
    static inline const QString kSearchTitle = QStringLiteral("Mirta Search");
    static inline const QString kNotFound2 = QStringLiteral("Data not Found !");
    static inline const QString kSecurityTitle = QStringLiteral("Mirta Security");
    static inline const QString kInformationTitle = QStringLiteral("Mirta Information");

protected:
    // Builds the frames, the grid, the command bar and the navigation buttons.
    void buildPattern(const PatternLayout& layout = {});
    // Entry boxes, bound to the column at `position` of the record set.
    QLineEdit* addBox(const QString& name, const QString& label, int position, const BoxOptions& o = {});
    QTextEdit* addMemo(const QString& name, const QString& label, int position, const BoxOptions& o = {});
    QComboBox* addCombo(const QString& name, const QString& label, int position, const QStringList& items,
                        bool editable, const BoxOptions& o = {});
    // The program's date box (controls/DateBox.h), empty for a row without the date.
    QDateTimeEdit* addDate(const QString& name, const QString& label, int position, const BoxOptions& o = {});
    // A widget beside the last box (a "..." look-up button) or on its own line.
    void addBeside(QWidget* w);
    QFormLayout* boxLayout() const { return boxes_; }
    // Before the first showing: a long column of boxes is split in two.
    void setVisible(bool visible) override;
    QVBoxLayout* windowLayout() const { return main_; }
    QGroupBox* entryFrame() const { return entry_; }
    QGroupBox* commandBar() const { return bar_; }
    QTableView* grid() const { return grid_; }
    QAbstractButton* button(const QString& name) const;

    // Opens the record source (the table, or a query whose rows are the table's
    // rows), shows the first row and returns to the browse state.
    void openSource(const QString& sql, const db::Params& params = {});
    // Find by query: asks as the SearchId form does and opens the rows byKeySql
    // finds for the answer; when there are none, "Data not Found !" and the rows
    // of allSql.
    void findByQuery(const QString& byKeySql, const QString& allSql);
    // The boxes and the grid show the current row (empty boxes when none).
    void showCurrent();
    // The bound boxes' values, ready for saveNew/saveCurrent; a date box gives its
    // date (a typed text that names none is refused there, controls::NotADate).
    std::vector<ColumnValue> boxValues() const;
    // Text of a bound box by name.
    QString boxText(const QString& name) const;
    void setBoxText(const QString& name, const QString& text);
    // Writes the pending or edited row; on a refusal shows the pattern's message
    // and keeps the edit; a row changed or removed meanwhile is told as
    // showMeanwhile tells it. extra: columns set by the window, by name;
    // inTransaction: a step of a new row's posting.
    SaveOutcome saveRow(const std::vector<std::pair<QString, QVariant>>& extra = {},
                        const MasterRecords::NewRowStep& inTransaction = {});
    // The same for a window that writes some bound columns itself (a stock
    // column through the stock book): the boxes at `ownPositions` are left out
    // of the row, and `ownWrite` runs in the same posting once the row is written.
    SaveOutcome saveRow(const std::vector<std::pair<QString, QVariant>>& extra,
                        const MasterRecords::NewRowStep& inTransaction, const QList<int>& ownPositions,
                        const MasterRecords::RowStep& ownWrite);
    void showSaveRefused();
    // The refusal of the save that gave r: a figure typed that is no number or
    // past its range, named by its box's label and why; otherwise `otherwise`
    // (the pattern's message).
    void showSaveRefused(const SaveOutcome& r, const QString& otherwise = kSaveRefused);
    // Why the text typed for the column at `position` is refused, named by its
    // box's label; empty when it is no figure.
    QString figureRefusal(int position, const QString& text) const;
    // A box the window reads itself (the typed stock) that does not fit its
    // column, refused as the save refuses a bound box.
    void showValueRefused(int position, const QString& typed);
    // Another user changed or removed the row since the window read it, and
    // nothing was saved: the clerk is told, and the window shows the row as it
    // now stands. A changed row stays in the edit, its boxes showing what is
    // stored; a removed row has left the window, which leaves the edit as Cancel
    // does. A row another user's posting holds is told in the window's words
    // (recordWord_), and the edit stays as typed. True when the outcome was one
    // of those (and has been told).
    virtual bool showMeanwhile(const SaveOutcome& r);
    void hideGridColumns(const QList<int>& positions);
    void selectAll(const QString& boxName);
    void setNavigationEnabled(bool on);

    // The buttons; a member overrides where it departs from the pattern.
    virtual void cmdAdd();
    virtual void cmdEdit();
    virtual void cmdSave();
    virtual void cmdCancel();
    virtual void cmdDelete();
    virtual void cmdFind();
    virtual void cmdFirst();
    virtual void cmdPrevious();
    virtual void cmdNext();
    virtual void cmdLast();
    virtual void cmdExit();
    // After the state changes, so members can focus a box or preset values.
    virtual void afterButtonEnable(bool) {}
    // Reads the current row again and shows it, before an edit starts from it;
    // false (and told) when it was removed meanwhile or cannot be read.
    bool readCurrentAgain();

    core::AppContext& ctx_;
    MasterRecords rec_;
    FindForm findForm_ = FindForm::InputId;
    QString deletePrompt_ = kAreYouSure;
    // The record in the window's words, for the message of a row another user
    // changed or removed meanwhile.
    QString recordWord_ = QStringLiteral("this record");
    // Whether the boxes' change handlers should ignore the current change
    // (the window is filling them from the record set).
    bool filling_ = false;

private:
    // The Edit button: the edit starts from the row as it is stored now, so
    // only a change made after Edit refuses the save.
    void editFromStored();
    struct Binding {
        QWidget* box;
        int position;
        BoxOptions options;
    };
    void bindBox(QWidget* box, const QString& label, int position, const BoxOptions& o);
    void applyReadOnly();
    QAbstractButton* makeButton(const QString& name, const QString& caption, QWidget* parent);
    void tabThroughBoxesFirst();
    void declareBoxes();

    bool editing_ = false;
    bool ownerDrawn_ = false;
    std::vector<Binding> bindings_;
    QVBoxLayout* main_ = nullptr;
    QGroupBox* entry_ = nullptr;
    QGroupBox* bar_ = nullptr;
    QFormLayout* boxes_ = nullptr;
    QHBoxLayout* boxColumns_ = nullptr;
    bool columnsSplit_ = false;
    QWidget* lastRowHost_ = nullptr;
    QTableView* grid_ = nullptr;
    MasterGridModel* model_ = nullptr;
    std::vector<QAbstractButton*> browseButtons_;
    std::vector<QAbstractButton*> editButtons_;
    std::vector<QAbstractButton*> navButtons_;
    QList<int> hiddenColumns_;
};

} // namespace masterform
