// The printed report of the file list: the program's name and logo, the folder, the number of
// files, then a line for each file (name, type, size, date and its description below them).
// Laid out in units of 1/300 inch; rows that do not fit go on to further pages.
#pragma once

#include <QString>

#include <array>
#include <functional>
#include <vector>

class QPainter;
class QWidget;

namespace zel::publish {

using FileListRow = std::array<QString, 5>; // name, type, size, date, description

struct FileListReport
{
    QString folder;
    std::vector<FileListRow> rows;
};

// Paints the report on pages `pageWidth` by `pageHeight` units wide and high; `newPage` starts
// the next page (false when that failed). Returns the number of pages.
int paintFileList(QPainter& painter, int pageWidth, int pageHeight, const FileListReport& report,
    const std::function<bool()>& newPage);

// Asks for the printer and prints the report.
void printFileList(QWidget* owner, const FileListReport& report);

} // namespace zel::publish
