// The list of every file format the program knows: whether this build reads, writes and views it,
// and its extensions. Sorted by a click on a heading, and printed as one job.
#pragma once

#include <QDialog>

class QTableWidget;

namespace zel::options {

class SupportedFormatsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SupportedFormatsDialog(QWidget* parent);

    QTableWidget* table() const { return table_; }

private:
    void print();

    QTableWidget* table_;
};

} // namespace zel::options
