#pragma once

#include "command_tags.h"

#include <QWidget>

struct BookState;
class ContactTable;
class Prompts;
class TForm2;

// P_new_rec: one contact for entry or change.
class RecordEditor : public QWidget {
    Q_OBJECT
public:
    RecordEditor(TForm2& form, BookState& state, ContactTable& table, Prompts& prompts, const CommandHandler& vari,
                 QWidget* parent = nullptr);

    // TB_new_recClick of the main window: number 0 a new contact, 1 the first selected one.
    void Open(int number);
    // Commands of vari: 20 to 25 (index = number - 20), 39, 40 and 41.
    void ExtraFieldFocused(int index);
    void Save();
    void Cancel();
    void ApplyCaption();

private:
    TForm2& form_;
    BookState& state_;
    ContactTable& table_;
    Prompts& prompts_;
};
