#pragma once
// The dyeing lot cards: FrmLot keeps one card per lot (LOT); FrmSlot keeps the
// lots left on each machine for a day (LotLeft), in entry mode or, opened with
// ViewLot, showing the entries of TglLot.
#include "core/AppContext.h"
#include "planning/LotCards.h"
#include "platform/Form.h"

#include <array>

class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace planning {

class FrmLot : public platform::Form {
    Q_OBJECT
public:
    explicit FrmLot(core::AppContext& ctx) : ctx_(ctx) {}
    // True: the browse state (move, add, edit, delete, find); False: the edit state (save, cancel).
    void ButtonEnable(bool browse);
    bool browsing() const { return browsing_; }

protected:
    void onLoad() override;
    void onActivate() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void reload(const QString& keep);
    void showCurrent();
    void moveTo(int row);
    void add();
    void edit();
    void save();
    void cancel();
    void remove();
    void find();
    void viewLot();
    LotCard cardFromBoxes() const;

    core::AppContext& ctx_;
    std::vector<LotCard> rows_;
    int current_ = -1; // -1: no card
    bool browsing_ = true;
    bool adding_ = false;
    QString editedId_;     // the stored id of the card being edited
    LotCard editedAsRead_; // the card being edited, as the window read it

    QGroupBox* FraMaster = nullptr;
    QLineEdit *TxtLotID = nullptr, *TxtCount = nullptr, *TxtLength = nullptr, *TxtColor = nullptr,
              *TxtSPColor = nullptr, *TxtAmount = nullptr, *TxtCommand = nullptr, *TxtFast = nullptr;
    QComboBox *Combo1 = nullptr, *Combo2 = nullptr;
    QTableWidget* DataGrid1 = nullptr;
    QDateTimeEdit* TxtTglview = nullptr;
    std::vector<QPushButton*> browseButtons_, editButtons_;
};

class FrmSlot : public platform::Form {
    Q_OBJECT
public:
    static constexpr int kGroups = 21;
    static constexpr int kMachines = 31;
    explicit FrmSlot(core::AppContext& ctx) : ctx_(ctx) {}
    // Fills the groups with the entries of TglLot.
    void tampil();

protected:
    void onLoad() override;
    void onActivate() override;
    void keyPressEvent(QKeyEvent* e) override;
    bool filterEvent(QObject* watched, QEvent* e) override;

private:
    struct Group {
        QLabel* label = nullptr;
        QComboBox* color = nullptr;
        QComboBox* item = nullptr;
    };
    bool viewMode() const;
    void colorTyped(int g, const QString& text);
    void colorChosen(int g, int k);
    void itemChosen(int g, int k);
    bool colorKey(int g, int key);
    bool itemKey(int g, int key);
    void clearTexts(int g);
    void save();

    core::AppContext& ctx_;
    QStringList machines_; // position i: the machine of group i
    std::array<Group, kGroups> groups_{};
    int chosen_ = -1;        // the position of the chosen entry
    bool colorFlag_ = false; // a colour entry is chosen for change
    bool itemFlag_ = false;  // an item entry is chosen for change
    bool settingText_ = false;
    QGroupBox* Frame2 = nullptr;
    QLineEdit* TxtGroup = nullptr;
    QDateTimeEdit* TxtDate = nullptr;
};

} // namespace planning
