#pragma once

#include "prompts.h"

#include <QList>
#include <QStringList>

// Answers the boxes and dialogs from a script and keeps what they were asked to show.
class ScriptedPrompts : public Prompts {
public:
    QStringList Messages;
    QStringList Confirmations;
    QList<bool> ConfirmAnswers;  // taken from the front; Cancel when none is left
    QStringList FileNames;       // taken from the front; Cancel when none is left
    QStringList FolderNames;     // taken from the front; Cancel when none is left
    int FoldersAsked = 0;

    void Message(const QString& text) override { Messages << text; }

    bool Confirm(const QString& text) override
    {
        Confirmations << text;
        return !ConfirmAnswers.isEmpty() && ConfirmAnswers.takeFirst();
    }

    QString SaveFileName() override { return NextFileName(); }
    QString OpenFileName() override { return NextFileName(); }
    QString FolderName() override
    {
        ++FoldersAsked;
        return FolderNames.isEmpty() ? QString() : FolderNames.takeFirst();
    }

private:
    QString NextFileName() { return FileNames.isEmpty() ? QString() : FileNames.takeFirst(); }
};
