/*
 * Builds the controls the dialog's panels have in common: edit boxes that carry their own caption,
 * buttons that show a picture, and the handling of the one group selector. A LabelledEdit and its
 * label are children of the same parent, so the label is placed in the parent's coordinates and
 * has to be moved whenever the box or the caption changes. Button commands usually arrive already
 * wrapped by PanelCommand.
 */
#include "ui/dialog/panel_controls.h"

#include "ui/widgets/look.h"
#include "ui/widgets/object_names.h"
#include "ui/widgets/pictures.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// Between a caption and its box.
constexpr int LabelSpacing = 3;

// Pictures fill the button but for a small margin.
QSize PictureSize(const QRect& place)
{
    // The shorter side less 9, but at least 16: a 33 by 33 button gets a picture of 24, a 24 by 24
    // one gets 16 rather than 15.
    const int side = std::max(16, std::min(place.width(), place.height()) - 9);
    return { side, side };
}

template <typename Button>
Button* Picture(Button* button, const char* name, const QString& picture, const QRect& place)
{
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    button->setIcon(ButtonPicture(picture));
    button->setIconSize(PictureSize(place));
    return button;
}

} // namespace

QFont BoldWindowFont()
{
    QFont font = WindowFont();
    font.setBold(true);
    return font;
}

LabelledEdit::LabelledEdit(const char* name, const QString& caption, int limit, QWidget* parent)
    : LimitedEdit(limit, parent)
    , label_(new QLabel(caption, parent))
{
    setObjectName(QString::fromLatin1(name));
    label_->setObjectName(QString::fromLatin1(name) + QString::fromLatin1(ObjectName::LabelSuffix));
    label_->setBuddy(this);
    label_->setTextFormat(Qt::PlainText); // an extra field's caption comes from the book
}

void LabelledEdit::Place(const QRect& box, Side side)
{
    setGeometry(box);
    side_ = side;
    // The font is set before PlaceLabel, which measures the label with it.
    label_->setFont(side == Side::Above ? BoldFont(13) : BoldWindowFont());
    PlaceLabel();
}

QString LabelledEdit::Caption() const
{
    return label_->text();
}

void LabelledEdit::SetCaption(const QString& caption)
{
    label_->setText(caption);
    PlaceLabel();
    NameByCaption();
}

void LabelledEdit::NameWhenUncaptioned(const QString& name)
{
    uncaptionedName_ = name;
    NameByCaption();
}

// An empty accessible name lets Qt name the box by its label, and follow it as it changes.
void LabelledEdit::NameByCaption()
{
    // A caption made only of spaces counts as empty here.
    setAccessibleName(label_->text().trimmed().isEmpty() ? uncaptionedName_ : QString());
}

void LabelledEdit::PlaceLabel()
{
    // For a box at (72, 336), 24 high, with a label 60 by 16 on its left, the label goes to x = 72
    // - 60 - 3 = 9 and y = 336 + (24 - 16) / 2 = 340.
    label_->adjustSize();
    if (side_ == Side::Above)
        label_->move(x(), y() - label_->height() - LabelSpacing);
    else
        label_->move(x() - label_->width() - LabelSpacing, y() + (height() - label_->height()) / 2);
}

QPushButton* PictureButton(QWidget* parent, const char* name, const QString& picture, const QRect& place,
    const std::function<void()>& command)
{
    auto* button = Picture(new QPushButton(parent), name, picture, place);
    QObject::connect(button, &QPushButton::clicked, button, command);
    return button;
}

QToolButton* PictureToolButton(QWidget* parent, const char* name, const QString& picture, const QRect& place,
    const std::function<void()>& command)
{
    auto* button = Picture(new QToolButton(parent), name, picture, place);
    // A click leaves the focus in the box being edited. A panel that wants the button reachable by
    // Tab changes the policy afterwards, as GroupPanel::SetKeys does.
    button->setFocusPolicy(Qt::NoFocus);
    QObject::connect(button, &QToolButton::clicked, button, command);
    return button;
}

void TakeGroupSelector(QComboBox* selector, QWidget* panel)
{
    // Qt hides a widget when it gets a new parent, hence the show() below; raise() then puts it
    // above the panel's other children.
    if (selector->parentWidget() != panel)
        selector->setParent(panel);
    selector->move(16, 16);
    selector->show();
    selector->raise();
}

void TypingLeavesNoEntryChosen(QComboBox* selector)
{
    // textEdited is sent for the user's typing only, so the setEditText below does not run this
    // handler again.
    QObject::connect(
        selector->lineEdit(), &QLineEdit::textEdited, selector, [selector](const QString& typed) {
            if (selector->currentIndex() < 0)
                return;
            QLineEdit* edit = selector->lineEdit();
            // Read before the text is replaced, which would leave the cursor at the end while the
            // user is typing in the middle.
            const int cursor = edit->cursorPosition();
            selector->setCurrentIndex(-1); // this empties the box
            selector->setEditText(typed);
            edit->setCursorPosition(cursor);
        });
}
