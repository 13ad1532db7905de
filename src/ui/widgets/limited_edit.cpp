#include "ui/widgets/limited_edit.h"

LimitedEdit::LimitedEdit(int limit, QWidget* parent)
    : QLineEdit(parent)
    , limit_(limit)
{
    // textEdited comes only for the user's changes, and before textChanged, so shown_ still
    // holds the text from before the change.
    connect(this, &QLineEdit::textChanged, this, [this] { shown_ = text(); });
    connect(this, &QLineEdit::textEdited, this, [this](const QString& edited) {
        const bool typed = edited.size() == shown_.size() + 1;
        if (edited.size() <= limit_ || edited.size() <= shown_.size() || (freeTyping_ && typed))
            return;
        const int cursor = cursorPosition() - static_cast<int>(edited.size() - shown_.size());
        setText(shown_);
        setCursorPosition(std::max(0, cursor));
        emit Refused(edited);
    });
}
