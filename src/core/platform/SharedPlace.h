#pragma once
// Rows of controls that take turns in one place, such as a command bar's
// browsing buttons (Add, Edit, Delete, Find, Exit) and its editing ones (Save,
// Cancel): each row is laid out over the same room, the place as large as the
// largest of them, so that whichever row shows, the bar keeps its size and
// the controls around it keep their places.
#include <QLayout>
#include <QList>

namespace platform {

class SharedPlace : public QLayout {
public:
    explicit SharedPlace(QWidget* parent = nullptr);
    ~SharedPlace() override;

    // A row that shows in the place in turn with the others (the layout takes it).
    void addRow(QLayout* row);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect& r) override;

private:
    QList<QLayoutItem*> items_;
};

} // namespace platform
