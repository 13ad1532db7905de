// CB_gruppi, the group selector that the record editor and the group names panel share.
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
    CB_gruppi = new QComboBox(P_new_rec);
    CB_gruppi->setObjectName(QStringLiteral("CB_gruppi"));
    CB_gruppi->setGeometry(16, 16, 300, 28);
    CB_gruppi->setEditable(true);
    CB_gruppi->setInsertPolicy(QComboBox::NoInsert);
    CB_gruppi->setMaxVisibleItems(8);
    CB_gruppi->setIconSize(QSize(24, 24));
    for (int i = 0; i <= TrashGroup; ++i)
        CB_gruppi->addItem(QString());
    CB_gruppi->setCurrentIndex(-1);
    CB_gruppi->setEditText(QStringLiteral("Gruppo"));
    TypingLeavesNoEntryChosen(CB_gruppi);
    // Any change of entry, the editor's too, and a choice of the same entry again.
    const auto changed = [this] { RunReopening([this] { P_gruppi->SelectorChanged(); }); };
    connect(CB_gruppi, &QComboBox::currentIndexChanged, this, changed);
    connect(CB_gruppi, &QComboBox::activated, this, changed);
    state_.GroupNamesApplied = [this](const BookState& state) { FillGroupSelector(state); };
}

void DialogWindow::FillGroupSelector(const BookState& state)
{
    for (int i = 0; i <= TrashGroup; ++i) {
        CB_gruppi->setItemText(i, ScreenText(state.GroupNames[static_cast<std::size_t>(i)]));
        CB_gruppi->setItemIcon(i, GroupPicture(i));
    }
}
