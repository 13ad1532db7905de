#pragma once

#include "limited_edit.h"
#include "recording_desktop_services.h"
#include "rubrica1.h"
#include "rubrica2.h"
#include "scripted_prompts.h"
#include "start_up.h"
#include "support/book_builder.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <memory>

// Records 1 to 4 with groups 0, 7, 2, 7: two contacts and two in the trash.
inline const std::vector<Contact> FamilyBook = {
    {0, "Rossi", "Mario", "06/123 45", "333 1", "", "mario@example.org"},
    {7, "Bianchi", "Anna", "02 999"},
    {2, "Verdi", "Luca", "", "347-55", "", "luca@example.org"},
    {7, "Neri", "Paola"},
};

// Both windows as the program starts them, over the current directory or given a book's path.
struct StartedWindows {
    ScriptedPrompts prompts;
    RecordingDesktopServices desktop;
    Program program;

    explicit StartedWindows(const QString& bookPath = {})
    {
        StartUp(program, prompts, desktop, bookPath);
        Activate(program.Form2);
    }

    TForm1& Form1() { return *program.Form1; }
    TForm2& Form2() { return *program.Form2; }

    // Clicks the chooser's entry for book name; false when it is not listed.
    bool ChooseBook(const QString& name)
    {
        for (QRadioButton* entry : Form2().RG_file->findChildren<QRadioButton*>()) {
            if (entry->text() == name) {
                entry->click();
                return true;
            }
        }
        return false;
    }

    // Makes window the active one, as a click into it would.
    static void Activate(QWidget* window)
    {
        window->activateWindow();
        if (!QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }))
            qWarning("%s did not become active", qPrintable(window->objectName()));
    }

    // "Apre un file agenda", clicked in the main window: the chooser comes back and takes the keyboard.
    void ShowChooser()
    {
        Activate(&Form1());
        Press(Form1().TB_apre);
        Activate(&Form2());
    }

    // Runs the main window's menu entry named name, as a click on it would.
    void Trigger(const char* name) { Form1().findChild<QAction*>(QString::fromLatin1(name))->trigger(); }

    // "Apri rubrica" on the chosen book, with password in the password box.
    void OpenChosen(const QString& password = {})
    {
        Form2().E_pass->setText(password);
        Press(Form2().B_apri);
    }

    // The surnames of the table's rows, in display order.
    QStringList Surnames() const
    {
        QStringList surnames;
        for (int i = 0; i < program.Table.Count(); ++i)
            surnames << QString::fromStdString(program.Table.Row(i).Caption);
        return surnames;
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
    static void WriteBook(const std::string& name, const std::vector<Contact>& contacts,
                          const std::string& password = "")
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
        W().Form2().RB_cest_ok->click();
        W().OpenChosen();
        W().Activate(&W().Form1());
    }

    std::unique_ptr<TempBookDir> dir_;
    std::unique_ptr<StartedWindows> windows_;
};
