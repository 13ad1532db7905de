#pragma once

#include "store/book_files.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <string>

// The record n of book as it is on disk now, unscrambled.
inline BookRecord FileRecord(const std::string& book, std::uint16_t n)
{
    return ReadRecord(BookFile(book), n);
}

// Picks entry i from the selector's list, as the user does.
inline void ChooseEntry(QComboBox* selector, int i)
{
    selector->showPopup();
    QAbstractItemView* list = selector->view();
    QTest::mouseClick(
        list->viewport(), Qt::LeftButton, {}, list->visualRect(selector->model()->index(i, 0)).center());
}

// Replaces the text of box as the user types it, letters beyond ASCII included.
inline void Retype(QLineEdit* box, const QString& text)
{
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(box, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), {});
    }
}
