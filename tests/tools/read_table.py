#!/usr/bin/python3
"""Prints the cells of a spreadsheet or CSV file the way real readers see them.

One line per row, cells separated by U+001F; a line "\x1e" starts each sheet.
Backslashes, line feeds and carriage returns inside cells print as \\, \n
and \r. Numbers that are whole print without a fraction. For .xlsx the column widths
follow as a line "widths:" with the widths of the first sheet.
"""
import csv
import sys


def cell_text(value):
    if value is None:
        return ""
    if isinstance(value, float) and value.is_integer():
        return str(int(value))
    text = str(value)
    return text.replace("\\", "\\\\").replace("\n", "\\n").replace("\r", "\\r")


def emit(sheets, widths=None):
    out = sys.stdout
    for rows in sheets:
        out.write("\x1e\n")
        for row in rows:
            out.write("\x1f".join(cell_text(v) for v in row) + "\n")
    if widths is not None:
        out.write("widths:" + ",".join(widths) + "\n")


def read_xls(path):
    import xlrd
    import xlrd.sheet

    # The files' begin record carries version 0, which xlrd takes for BIFF 2.1
    # and caps at 16384 rows; spreadsheet programs read the 60000 rows a file
    # holds, so the cap is lifted to the 65536 rows of the record format.
    plain_init = xlrd.sheet.Sheet.__init__

    def init(self, *args, **kwargs):
        plain_init(self, *args, **kwargs)
        self.utter_max_rows = 65536

    xlrd.sheet.Sheet.__init__ = init
    book = xlrd.open_workbook(path, encoding_override="gbk")
    return [[sheet.row_values(r) for r in range(sheet.nrows)] for sheet in book.sheets()], None


def read_xlsx(path):
    import openpyxl
    book = openpyxl.load_workbook(path, read_only=False)
    sheets = [[list(row) for row in sheet.iter_rows(values_only=True)] for sheet in book.worksheets]
    first = book.worksheets[0]
    widths = []
    for index in range(1, first.max_column + 1):
        letter = openpyxl.utils.get_column_letter(index)
        widths.append(cell_text(first.column_dimensions[letter].width))
    return sheets, widths


def read_csv(path):
    with open(path, encoding="utf-8-sig", newline="") as handle:
        return [list(csv.reader(handle))], None


def main():
    path = sys.argv[1]
    readers = {"xls": read_xls, "xlsx": read_xlsx, "csv": read_csv}
    sheets, widths = readers[path.rsplit(".", 1)[-1].lower()](path)
    emit(sheets, widths)


if __name__ == "__main__":
    main()
