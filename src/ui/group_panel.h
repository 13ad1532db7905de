#pragma once

#include "command_tags.h"

#include <QWidget>

struct BookState;
class Prompts;
class TForm2;

// P_gruppi: renames the groups of the open book.
class GroupPanel : public QWidget {
    Q_OBJECT
public:
    GroupPanel(TForm2& form, BookState& state, Prompts& prompts, const CommandHandler& vari, QWidget* parent = nullptr);

    // Gruppi1Click of the main window.
    void Open();
    // Commands of vari: 50 apply, 51 the group selector changed, 52 close.
    void Apply();
    void SelectorChanged();
    void Close();

private:
    TForm2& form_;
    BookState& state_;
    Prompts& prompts_;
};
