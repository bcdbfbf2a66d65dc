/*
 * Presents decoded list entries as a flat, single-column model with a fixed row count. flags()
 * withholds ItemIsEnabled until enableRows() is called.
 */
#include "core/lists/ListModel.h"

ListModel::ListModel(ListFile::Entries entries, int rows, QObject *parent)
    : QAbstractListModel(parent)
    , m_entries(std::move(entries))
    , m_rows(rows)
{
    Q_ASSERT(rows >= 0 && rows <= m_entries.size());
}

int ListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

Qt::ItemFlags ListModel::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags flags = QAbstractListModel::flags(index);
    return m_enabled ? flags : flags & ~Qt::ItemIsEnabled;
}

void ListModel::enableRows()
{
    m_enabled = true;
    // With no rows, index(0) and index(-1) would be invalid, so no signal is sent.
    if (m_rows > 0)
        emit dataChanged(index(0), index(m_rows - 1));
}

QVariant ListModel::data(const QModelIndex &index, int role) const
{
    // The list asks for the row of "no entry" too.
    if (!index.isValid() || index.row() >= m_rows || index.parent().isValid())
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    // Each request copies the entry out of the shared string into a new QString.
    return m_entries.at(index.row()).toString();
}
