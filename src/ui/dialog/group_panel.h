#pragma once

#include "ui/dialog/panel_controls.h"
#include "ui/widgets/command_tags.h"

#include <QWidget>

struct BookState;
class LabelledEdit;
class Prompts;
class QPushButton;
class QToolButton;

// P_gruppi: renames the groups of the open book.
class GroupPanel : public QWidget {
    Q_OBJECT
public:
    GroupPanel(const PanelWindow& window, BookState& state, Prompts& prompts, const CommandHandler& vari,
        QWidget* parent = nullptr);

    // "Nomi gruppi" of the main window: the selector keeps its entry, and the box shows that
    // entry's name.
    void Open();
    // Commands of vari: 50 apply, 51 the group selector changed, 52 close.
    void Apply();
    void SelectorChanged();
    void Close();

    LabelledEdit* L_gruppi = nullptr;
    QPushButton* applyGroupNameButton = nullptr;
    QToolButton* closeGroupNamesButton = nullptr;

private:
    PanelWindow window_;
    BookState& state_;
    Prompts& prompts_;
};
