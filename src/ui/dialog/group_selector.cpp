// The group selector that the record editor and the group names panel share.
#include "ui/dialog/dialog_window.h"

#include "store/book_record.h"
#include "store/book_state.h"
#include "ui/dialog/group_panel.h"
#include "ui/dialog/panel_controls.h"
#include "ui/dialog/record_editor.h"
#include "ui/widgets/pictures.h"
#include "ui/widgets/screen_text.h"

#include <QComboBox>

void DialogWindow::BuildGroupSelector()
{
    groupSelector = new QComboBox(recordEditor);
    groupSelector->setObjectName(QStringLiteral("CB_gruppi"));
    groupSelector->setGeometry(16, 16, 300, 28);
    groupSelector->setEditable(true);
    groupSelector->setInsertPolicy(QComboBox::NoInsert);
    groupSelector->setMaxVisibleItems(8);
    groupSelector->setIconSize(QSize(24, 24));
    for (int i = 0; i <= TrashGroup; ++i)
        groupSelector->addItem(QString());
    groupSelector->setCurrentIndex(-1);
    groupSelector->setEditText(QStringLiteral("Gruppo"));
    TypingLeavesNoEntryChosen(groupSelector);
    // Any change of entry, the editor's too, and a choice of the same entry again.
    const auto changed = [this] { RunReopening([this] { groupPanel->SelectorChanged(); }); };
    connect(groupSelector, &QComboBox::currentIndexChanged, this, changed);
    connect(groupSelector, &QComboBox::activated, this, changed);
    state_.GroupNamesApplied = [this](const BookState& state) { FillGroupSelector(state); };
}

void DialogWindow::FillGroupSelector(const BookState& state)
{
    for (int i = 0; i <= TrashGroup; ++i) {
        groupSelector->setItemText(i, ScreenText(state.GroupNames[static_cast<std::size_t>(i)]));
        groupSelector->setItemIcon(i, GroupPicture(i));
    }
}
