#pragma once

#include "ui/dialog/panel_controls.h"

#include <QWidget>

#include <vector>

struct BookState;
class LabelledEdit;
class Prompts;
class QPushButton;
class QToolButton;

// The group names panel: renames the groups of the open book.
class GroupPanel : public QWidget {
    Q_OBJECT
public:
    GroupPanel(const PanelWindow& window, BookState& state, Prompts& prompts, QWidget* parent = nullptr);

    // "Nomi gruppi" of the main window: the selector keeps its entry, and the box shows that
    // entry's name.
    void Open();
    // The group selector changed its entry, in this panel or in the editor.
    void SelectorChanged();

    // What a screen reader is told of the panel's controls, their keys and their tab order
    // (after the dialog window's group selector).
    void NameForScreenReaders();
    void SetKeys();
    std::vector<QWidget*> TabOrder() const;

private:
    void Apply();
    void Close();

    LabelledEdit* groupNameBox_ = nullptr;
    QPushButton* applyGroupNameButton_ = nullptr;
    QToolButton* closeGroupNamesButton_ = nullptr;
    PanelWindow window_;
    BookState& state_;
    Prompts& prompts_;
};
