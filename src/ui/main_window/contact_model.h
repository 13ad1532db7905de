#pragma once

#include "table/contact_table.h"

#include <QAbstractTableModel>
#include <QItemSelection>

class QItemSelectionModel;
struct BookState;

// The Qt face of ContactTable: no rows of its own, it answers from the core rows and passes on
// every change the core tells it of.
class ContactModel : public QAbstractTableModel, public TableObserver {
    Q_OBJECT
public:
    static constexpr int ColumnCount = 7;

    // state: the group names that the pictures stand for.
    ContactModel(ContactTable& table, const BookState& state, QObject* parent = nullptr);
    ~ContactModel() override;

    // Keeps ContactRow::Selected in step with selection, which the commands read through the core.
    void FollowSelection(QItemSelectionModel* selection);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    static int ColumnWidth(int column);

signals:
    void makeVisibleRequested(const QModelIndex& index);

private:
    void RowsAboutToBeAppended(int first, int last) override;
    void RowsAppended() override;
    void RowsAboutToBeRemoved(int first, int last) override;
    void RowsRemoved() override;
    void AboutToReset() override;
    void Reset() override;
    void AboutToReorder() override;
    void Reordered() override;
    void RowChanged(int index) override;
    void MakeVisible(int index) override;

    void MarkRows(const QItemSelection& ranges, bool selected);
    // What picture stands for, in words: the group's name, the trash or a search's find.
    QString PictureText(int picture) const;
    void SelectFlaggedRows();

    ContactTable& table_;
    const BookState& state_;
    QItemSelectionModel* selection_ = nullptr;
    // Persistent indexes by the row they stood for, across a reorder.
    QModelIndexList reorderFrom_;
    std::vector<const ContactRow*> reorderRows_;
};
