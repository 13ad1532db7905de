#pragma once

#include "ui/widgets/limited_edit.h"

#include "store/book_state.h"

#include <QFont>
#include <QRect>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

// What a panel is given by the dialog window it sits in.
struct PanelWindow {
    std::function<QComboBox*()> GroupSelector; // shared by the panels, made after them
    std::function<void(QWidget* panel)> Show; // brings panel up in the window
    std::function<void()> Close; // hides the window
    // Runs command at the window's command boundary: an error is shown, a book another program
    // changed is read again.
    std::function<void(const std::function<void()>& command)> Run;
};

// The method command of panel, run at the boundary of the window it sits in.
template <typename Panel>
std::function<void()> PanelCommand(const PanelWindow& window, Panel* panel, void (Panel::*command)())
{
    return [run = window.Run, panel, command] { run([panel, command] { (panel->*command)(); }); };
}

// Typing into a box whose entry is not limited.
inline constexpr int NoEntryLimit = 32767;

// The form's font, bold: the text of the panels' edit boxes and of a caption beside its box.
QFont BoldWindowFont();

// An edit box with its caption above it (bold, 13 pixels high) or on its left (BoldWindowFont).
class LabelledEdit : public LimitedEdit {
    Q_OBJECT
public:
    enum class Side { Above, Left };

    LabelledEdit(const char* name, const QString& caption, int limit, QWidget* parent);

    // Places the box; the caption follows it.
    void Place(const QRect& box, Side side = Side::Above);
    QString Caption() const;
    void SetCaption(const QString& caption);
    // The box's name for a screen reader while its caption is empty; a caption names it.
    void NameWhenUncaptioned(const QString& name);

private:
    void PlaceLabel();
    void NameByCaption();

    QLabel* label_;
    Side side_ = Side::Above;
    QString uncaptionedName_;
};

// A button showing only the picture named picture; each click runs command.
QPushButton* PictureButton(QWidget* parent, const char* name, const QString& picture, const QRect& place,
    const std::function<void()>& command);
// The same, never taking the keyboard focus.
QToolButton* PictureToolButton(QWidget* parent, const char* name, const QString& picture, const QRect& place,
    const std::function<void()>& command);

// Text the user types into selector leaves no entry chosen, as a group byte or a rename must
// not follow an entry whose text is no longer shown; an entry is chosen again from the list.
void TypingLeavesNoEntryChosen(QComboBox* selector);

// The group selector is shared by the record editor and the group names panel: the one that
// opens moves it into itself, always to the same place.
void TakeGroupSelector(QComboBox* selector, QWidget* panel);
