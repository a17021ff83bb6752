#pragma once
// "Input Master Color": the laboratory's matching result, on the request road
// (from the outstanding list, ReqMatchNum and Status True) or the free road
// (from the Lab menu, no request, the colour number typed).
#include "core/AppContext.h"
#include "db/RowAsRead.h"
#include "platform/Form.h"

#include <QImage>
#include <QLabel>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lab {

// The palette picture: picking follows a held mouse button over it.
class PaletteBox : public QLabel {
    Q_OBJECT
public:
    explicit PaletteBox(QWidget* parent);
    void setPicture(const QImage& image);
    std::function<void(QRgb)> picked;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void pick(const QPoint& at);
    QImage image_;
    bool held_ = false;
};

// The two palette pictures: gambar/DefineColor2.bmp and gambar/DfnnotActive.bmp
// beside the program when a site keeps its own, otherwise drawn here.
QImage palettePicture(const core::AppContext& ctx, bool active);

class Frm_MasterWarna : public platform::Form {
    Q_OBJECT
public:
    explicit Frm_MasterWarna(core::AppContext& ctx);

protected:
    void onLoad() override;
    void onActivate() override;

private:
    bool requestRoad() const;
    void setPaletteActive(bool active);
    void showColour(quint32 c);
    void moreColor();
    void simpan();
    void readRequest();
    core::AppContext& ctx_;
    QString reqMatchNum_;
    QString custId_;
    bool requestFound_ = false;
    db::RowAsRead requestAsRead_; // the request the result closes, as read
    std::optional<quint32> colour_;
    QLineEdit* TxtKodeWrn = nullptr;
    QCheckBox* Check1 = nullptr;
    QLineEdit* TxtOldColor = nullptr;
    QLineEdit* TxtWarna = nullptr;
    QComboBox* Combo2 = nullptr;
    QLineEdit* TxtJenis = nullptr;
    QDateTimeEdit* DTPicker1 = nullptr;
    QDateTimeEdit* DTPicker2 = nullptr;
    QLineEdit* TxtCust = nullptr;
    QDateTimeEdit* DTPicker3 = nullptr;
    QComboBox* Combo3 = nullptr;
    QLineEdit* TxtSalName = nullptr;
    QLineEdit* TxtTtlRedy = nullptr;
    QRadioButton* OptActive = nullptr;
    QRadioButton* OptNotActive = nullptr;
    PaletteBox* Picture1 = nullptr;
    QFrame* ShapeColor = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* LblRED = nullptr;
    QLabel* LblGREEN = nullptr;
    QLabel* LblBLUE = nullptr;
    QPushButton* CmdSimpan = nullptr;
};

} // namespace lab
