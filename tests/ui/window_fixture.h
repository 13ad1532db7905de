#pragma once

#include "find_control.h"
#include "recording_desktop_services.h"
#include "scripted_prompts.h"
#include "support/book_builder.h"
#include "support/event_guard.h"
#include "support/temp_dir.h"
#include "ui/dialog/dialog_window.h"
#include "ui/main_window/main_window.h"
#include "ui/start_up.h"
#include "ui/widgets/limited_edit.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <memory>

// Records 1 to 4 with groups 0, 7, 2, 7: two contacts and two in the trash.
inline const std::vector<Contact> FamilyBook = {
    { 0, "Rossi", "Mario", "06/123 45", "333 1", "", "mario@example.org" },
    { 7, "Bianchi", "Anna", "02 999" },
    { 2, "Verdi", "Luca", "", "347-55", "", "luca@example.org" },
    { 7, "Neri", "Paola" },
};

// Both windows as the program starts them, over the current directory or given a book's path.
struct StartedWindows {
    ScriptedPrompts prompts;
    RecordingDesktopServices desktop;
    Program program;

    explicit StartedWindows(const QString& bookPath = {})
    {
        StartUp(program, prompts, desktop, bookPath);
        Activate(program.Dialog);
    }

    MainWindow& Main() { return *program.Main; }
    DialogWindow& Dialog() { return *program.Dialog; }

    // Clicks the chooser's entry for book name; false when it is not listed.
    bool ChooseBook(const QString& name)
    {
        for (QRadioButton* entry :
            Find<QGroupBox>(Dialog(), ObjectName::BookList)->findChildren<QRadioButton*>()) {
            if (entry->text() == name) {
                entry->click();
                return true;
            }
        }
        return false;
    }

    // Makes window the active one, as a click into it would; a hidden window never becomes active.
    // A window shown again after it was hidden may be the window system's active one while the
    // application still names none: that is as active as it gets on this platform.
    static void Activate(QWidget* window)
    {
        if (!window->isVisible())
            return;
        // A window not yet on the screen ignores the request.
        if (!QTest::qWaitForWindowExposed(window, EventGuardMs))
            qWarning("%s did not show", qPrintable(window->objectName()));
        window->activateWindow();
        const auto active = [window] {
            return QApplication::activeWindow() == window
                || (!QApplication::activeWindow()
                    && QGuiApplication::focusWindow() == window->windowHandle());
        };
        if (!QTest::qWaitFor(active, EventGuardMs))
            qWarning("%s did not become active", qPrintable(window->objectName()));
    }

    // "Apre un file agenda", clicked in the main window: the chooser comes back and takes the keyboard.
    void ShowChooser()
    {
        Activate(&Main());
        Press(Find<QToolButton>(Main(), ObjectName::ChooserButton));
        Activate(&Dialog());
    }

    // Runs the main window's menu entry named name, as a click on it would.
    void Trigger(const char* name) { Main().findChild<QAction*>(QString::fromLatin1(name))->trigger(); }

    // "Apri rubrica" on the chosen book, with password in the password box.
    void OpenChosen(const QString& password = {})
    {
        Find<LimitedEdit>(Dialog(), ObjectName::PasswordBox)->setText(password);
        Press(Find<QPushButton>(Dialog(), ObjectName::OpenButton));
    }

    // The surnames of the table's rows, in display order.
    QStringList Surnames() const
    {
        QStringList surnames;
        for (int i = 0; i < program.Table.Count(); ++i)
            surnames << QString::fromStdString(std::string(program.Table.Row(i).Caption));
        return surnames;
    }

    // Ctrl+clicks the table rows of these surnames, in this order, as the user selects several.
    void SelectRows(const QStringList& surnames)
    {
        QTableView* contactView = Find<QTableView>(Main(), ObjectName::ContactView);
        for (const QString& surname : surnames) {
            const int row = static_cast<int>(Surnames().indexOf(surname));
            QVERIFY2(row >= 0, qPrintable(surname));
            const QRect cell = contactView->visualRect(contactView->model()->index(row, 1));
            QTest::mouseClick(contactView->viewport(), Qt::LeftButton, Qt::ControlModifier, cell.center());
        }
    }

    // The surnames the view shows selected and those the commands see selected, both sorted.
    QStringList ViewSelection()
    {
        QStringList selected;
        for (const QModelIndex& row :
            Find<QTableView>(Main(), ObjectName::ContactView)->selectionModel()->selectedRows())
            selected << Surnames()[row.row()];
        selected.sort();
        return selected;
    }
    QStringList TableSelection() const
    {
        QStringList selected;
        for (int i = 0; i < program.Table.Count(); ++i)
            if (program.Table.Row(i).Selected)
                selected << QString::fromStdString(std::string(program.Table.Row(i).Caption));
        selected.sort();
        return selected;
    }

    // A click on the middle of the table's header of logicalColumn, wherever it was dragged to.
    void ClickHeader(int logicalColumn)
    {
        QHeaderView* header = Find<QTableView>(Main(), ObjectName::ContactView)->horizontalHeader();
        const QPoint at(
            header->sectionViewportPosition(logicalColumn) + header->sectionSize(logicalColumn) / 2,
            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

    // A fast double click there, as the window system delivers it: press, release, press, a
    // double click, release. Column -1: on the header's empty end, right of every column.
    void DoubleClickHeader(int logicalColumn)
    {
        QHeaderView* header = Find<QTableView>(Main(), ObjectName::ContactView)->horizontalHeader();
        const QPoint at = logicalColumn < 0
            ? QPoint(header->length() + 10, header->height() / 2)
            : QPoint(header->sectionViewportPosition(logicalColumn) + header->sectionSize(logicalColumn) / 2,
                header->height() / 2);
        QTest::mouseDClick(Main().windowHandle(), Qt::LeftButton, {}, header->viewport()->mapTo(&Main(), at));
    }

    // Gives box the focus as a click would (so that its placeholder goes) and types text.
    static void Type(QLineEdit* box, const QString& text)
    {
        box->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(box, text);
    }

    static void Press(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
};

// A fresh book directory and, once Start is called, the windows over it.
class WindowTest {
protected:
    void NewDirectory() { dir_ = std::make_unique<TempBookDir>(); }
    void Start(const QString& bookPath = {}) { windows_ = std::make_unique<StartedWindows>(bookPath); }
    void Stop()
    {
        windows_.reset();
        dir_.reset();
    }
    static void WriteBook(
        const std::string& name, const std::vector<Contact>& contacts, const std::string& password = "")
    {
        WriteFileBytes(name, BookBytes(contacts, password));
    }
    StartedWindows& W() { return *windows_; }
    // Writes Casa.pab with contacts, starts the windows, opens the book with the trash shown and
    // makes the main window the active one.
    void StartWithBook(const std::vector<Contact>& contacts)
    {
        WriteBook("Casa.pab", contacts);
        Start();
        Find<QRadioButton>(W().Dialog(), ObjectName::ShowTrashButton)->click();
        W().OpenChosen();
        W().Activate(&W().Main());
    }

    std::unique_ptr<TempBookDir> dir_;
    std::unique_ptr<StartedWindows> windows_;
};
