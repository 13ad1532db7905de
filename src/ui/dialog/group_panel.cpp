#include "ui/dialog/group_panel.h"

#include "base/windows1252.h"
#include "book/rename_group.h"
#include "store/book_state.h"
#include "ui/dialog/panel_controls.h"
#include "ui/platform/prompts.h"
#include "ui/widgets/screen_text.h"

#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

GroupPanel::GroupPanel(const PanelWindow& window, BookState& state, Prompts& prompts,
    const CommandHandler& vari, QWidget* parent)
    : QWidget(parent)
    , window_(window)
    , state_(state)
    , prompts_(prompts)
{
    L_gruppi = new LabelledEdit(
        "L_gruppi", QStringLiteral("Nuovo valore"), static_cast<int>(GroupNameLength), this);
    L_gruppi->Place({ 136, 128, 161, 24 });
    L_gruppi->setFont(BoldFormFont());
    applyGroupNameButton = PictureButton(
        this, "BitBtn2", QStringLiteral("apply"), { 302, 123, 33, 33 }, DialogCommand::ApplyGroupName, vari);
    closeGroupNamesButton = SpeedButton(this, "SpeedButton2", QStringLiteral("close"), { 504, 344, 41, 41 },
        DialogCommand::CloseGroupNames, vari);
}

void GroupPanel::Open()
{
    TakeGroupSelector(window_.GroupSelector(), this);
    // The box names the group the selector shows, so that apply renames the group in view; a
    // selector left blank (the editor showed a contact of no group) leaves the box empty too.
    if (window_.GroupSelector()->currentIndex() < 0)
        L_gruppi->clear();
    SelectorChanged();
    window_.Show(this);
}

void GroupPanel::SelectorChanged()
{
    const int index = window_.GroupSelector()->currentIndex();
    if (index >= 0)
        L_gruppi->setText(ScreenText(state_.GroupNames[static_cast<std::size_t>(index)]));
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
    const std::string outside = OutsideWindows1252(L_gruppi->text().toStdString());
    if (!outside.empty()) {
        prompts_.Message(
            QStringLiteral("Caratteri non ammessi nel nome del gruppo: ") + QString::fromStdString(outside));
        return;
    }
    RenameGroup(state_, window_.GroupSelector()->currentIndex(), BookText(L_gruppi->text()));
}

void GroupPanel::Close()
{
    window_.Close();
}
