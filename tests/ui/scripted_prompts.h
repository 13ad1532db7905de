#pragma once

#include "ui/platform/prompts.h"

#include <QList>
#include <QStringList>

// Answers the boxes and dialogs from a script and keeps what they were asked to show.
class ScriptedPrompts : public Prompts {
public:
    QStringList Messages;
    QStringList Confirmations;
    QList<bool> ConfirmAnswers;  // taken from the front; Cancel when none is left
    QStringList FileNames;       // taken from the front; Cancel when none is left

    void Message(const QString& text) override { Messages << text; }

    void Confirm(const QString& text, std::function<void()> onOk) override
    {
        Confirmations << text;
        if (!ConfirmAnswers.isEmpty() && ConfirmAnswers.takeFirst())
            onOk();
    }

    QString SaveFileName() override { return NextFileName(); }
    QString OpenFileName() override { return NextFileName(); }

private:
    QString NextFileName() { return FileNames.isEmpty() ? QString() : FileNames.takeFirst(); }
};
