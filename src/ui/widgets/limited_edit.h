#pragma once

#include <QLineEdit>

// An edit box that limits only what the user types: a text set by the program (a placeholder
// such as "Reinserire password") stays whole, where QLineEdit's maximum length would cut it.
class LimitedEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit LimitedEdit(int limit, QWidget* parent = nullptr);
    int Limit() const { return limit_; }
    // Typing goes on past the limit (what is too long is dealt with later); only a paste or a
    // drop that would pass it is refused.
    void FreeTyping() { freeTyping_ = true; }

signals:
    // The user's change that would have made the text longer than the limit, refused whole.
    void Refused(const QString& edited);

private:
    int limit_;
    bool freeTyping_ = false;
    QString shown_;
};
