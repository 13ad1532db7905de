#include "ui/dialog/group_panel.h"

#include "base/windows1252.h"
#include "book/rename_group.h"
#include "store/book_state.h"
#include "ui/dialog/panel_controls.h"
#include "ui/platform/prompts.h"
#include "ui/widgets/accessibility.h"
#include "ui/widgets/object_names.h"
#include "ui/widgets/screen_text.h"

#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

GroupPanel::GroupPanel(const PanelWindow& window, BookState& state, Prompts& prompts, QWidget* parent)
    : QWidget(parent)
    , window_(window)
    , state_(state)
    , prompts_(prompts)
{
    groupNameBox_ = new LabelledEdit(
        ObjectName::GroupNameBox, QStringLiteral("Nuovo valore"), static_cast<int>(GroupNameLength), this);
    groupNameBox_->Place({ 136, 128, 161, 24 });
    groupNameBox_->setFont(BoldWindowFont());
    applyGroupNameButton_ = PictureButton(this, ObjectName::ApplyGroupNameButton, QStringLiteral("apply"),
        { 302, 123, 33, 33 }, PanelCommand(window_, this, &GroupPanel::Apply));
    closeGroupNamesButton_ = PictureToolButton(this, ObjectName::CloseGroupNamesButton,
        QStringLiteral("close"), { 504, 344, 41, 41 }, PanelCommand(window_, this, &GroupPanel::Close));
}

void GroupPanel::NameForScreenReaders()
{
    GiveAccessibleNames({
        { applyGroupNameButton_, "Applica nuovo valore" },
        { closeGroupNamesButton_, "Chiudi" },
    });
}

void GroupPanel::SetKeys()
{
    closeGroupNamesButton_->setFocusPolicy(Qt::TabFocus);
}

std::vector<QWidget*> GroupPanel::TabOrder() const
{
    return { groupNameBox_, applyGroupNameButton_, closeGroupNamesButton_ };
}

void GroupPanel::Open()
{
    TakeGroupSelector(window_.GroupSelector(), this);
    // The box names the group the selector shows, so that apply renames the group in view; a
    // selector left blank (the editor showed a contact of no group) leaves the box empty too.
    if (window_.GroupSelector()->currentIndex() < 0)
        groupNameBox_->clear();
    SelectorChanged();
    window_.Show(this);
}

void GroupPanel::SelectorChanged()
{
    const int index = window_.GroupSelector()->currentIndex();
    if (index >= 0)
        groupNameBox_->setText(ScreenText(state_.GroupNames[static_cast<std::size_t>(index)]));
}

void GroupPanel::Apply()
{
    // With no book there is no header to write the names to.
    if (state_.BookFileName.empty()) {
        prompts_.Message(QString::fromLatin1(NoBookOpenMessage));
        return;
    }
    // A character the header cannot hold would be stored as "?" unseen: the name stays, to be
    // changed.
    const std::string outside = OutsideWindows1252(groupNameBox_->text().toStdString());
    if (!outside.empty()) {
        prompts_.Message(
            QStringLiteral("Caratteri non ammessi nel nome del gruppo: ") + QString::fromStdString(outside));
        return;
    }
    RenameGroup(state_, window_.GroupSelector()->currentIndex(), BookText(groupNameBox_->text()));
}

void GroupPanel::Close()
{
    window_.Close();
}
