/*
 * Limits what the user types by restoring the previous text, while texts set by code may be
 * longer.
 */
#include "limited_edit.h"

LimitedEdit::LimitedEdit(int limit, QWidget* parent) : QLineEdit(parent), limit_(limit)
{
    // textChanged comes before textEdited, for every change; textEdited only for the user's.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        before_ = now_;
        now_ = text;
    });
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        // A text already over the limit may still be shortened.
        if (text.size() <= limit_ || text.size() <= before_.size())
            return;
        // Typing 1 character at position 4 moves the cursor to 5; 5 - 1 puts it back.
        const int cursor = cursorPosition() - static_cast<int>(text.size() - before_.size());
        setText(before_);
        setCursorPosition(std::max(0, cursor));
    });
}
