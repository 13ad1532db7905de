// The group selector that the record editor and the group names panel share.
#include "ui/dialog/dialog_window.h"

#include "store/book_record.h"
#include "store/book_state.h"
#include "ui/dialog/group_panel.h"
#include "ui/dialog/panel_controls.h"
#include "ui/dialog/record_editor.h"
#include "ui/widgets/object_names.h"
#include "ui/widgets/pictures.h"
#include "ui/widgets/screen_text.h"

#include <QComboBox>

// Makes one blank entry for each group number from 0 to TrashGroup, so an entry's index is its
// group number. The names and icons come later through GroupNamesApplied, set at the end.
void DialogWindow::BuildGroupSelector()
{
    groupSelector_ = new QComboBox(recordEditor_);
    groupSelector_->setObjectName(QString::fromLatin1(ObjectName::GroupSelector));
    groupSelector_->setGeometry(16, 16, 300, 28);
    groupSelector_->setEditable(true);
    groupSelector_->setInsertPolicy(QComboBox::NoInsert);
    groupSelector_->setMaxVisibleItems(8);
    groupSelector_->setIconSize(QSize(24, 24));
    for (int i = 0; i <= TrashGroup; ++i)
        groupSelector_->addItem(QString());
    // Qt selects the first entry added to an empty combo box, so the choice is undone here, before
    // the signals are connected and could reach the group panel.
    groupSelector_->setCurrentIndex(-1);
    groupSelector_->setEditText(QStringLiteral("Gruppo"));
    TypingLeavesNoEntryChosen(groupSelector_);
    // Any change of entry, the editor's too, and a choice of the same entry again.
    const auto changed = [this] { RunReopening([this] { groupPanel_->SelectorChanged(); }); };
    connect(groupSelector_, &QComboBox::currentIndexChanged, this, changed);
    connect(groupSelector_, &QComboBox::activated, this, changed);
    state_.GroupNamesApplied = [this](const BookState& state) { FillGroupSelector(state); };
}

void DialogWindow::FillGroupSelector(const BookState& state)
{
    // Changes the entries in place rather than clearing and adding them again, which keeps the
    // chosen index, and with it the group in view, across a rename.
    for (int i = 0; i <= TrashGroup; ++i) {
        groupSelector_->setItemText(i, ScreenText(state.GroupNames[static_cast<std::size_t>(i)]));
        groupSelector_->setItemIcon(i, GroupPicture(i));
    }
}
