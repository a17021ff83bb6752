#pragma once
// The dyeing-lot import: reads the lot file once when opened and previews it,
// TRANSFER stores its records as this run's rows of OKA_TRA, and a double-click
// on a listed lot fills the planning window with it (or, for the other
// divisions, opens the stage window); the lot then counts as used.
#include "core/AppContext.h"
#include "exchange/DyeingLotFile.h"
#include "platform/Form.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace exchange {

// Where the lot file is read from, in rurozi.ini: Exchange/DyeingLotImportFile.
QString dyeingLotImportFile(const platform::Settings& settings);

class OKA_TRA : public platform::Form {
    Q_OBJECT
public:
    explicit OKA_TRA(core::AppContext& ctx);

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void readFile();
    void fillPreview();
    void gridOKA();
    void transfer();
    void useRow(int row);

    core::AppContext& ctx_;
    std::vector<LotRecord> records_;
    bool readable_ = false;

    QLineEdit* Text1 = nullptr;
    QTableWidget* Isi = nullptr;
    QTableWidget* DataGrid1 = nullptr;
    QProgressBar* mdpBar1 = nullptr;
    QProgressBar* mdpBar2 = nullptr;
    QPushButton* Cmd_Transfer = nullptr;
    QLabel* LblFile = nullptr;
    std::vector<qint64> listedIds_;
};

} // namespace exchange
