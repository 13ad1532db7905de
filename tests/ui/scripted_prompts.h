#pragma once

#include "ui/platform/prompts.h"

#include <QList>
#include <QStringList>

// Answers the boxes and dialogs from a script and keeps what they were asked to show.
class ScriptedPrompts : public Prompts {
public:
    QStringList Messages;
    QStringList Confirmations;
    QList<bool> ConfirmAnswers; // taken from the front; Cancel when none is left
    QStringList Choices; // the text of each Choose, then its choices, joined with "|"
    QList<int> ChoiceAnswers; // taken from the front; the last choice when none is left
    QStringList FileNames; // taken from the front; Cancel when none is left
    QStringList FolderNames; // taken from the front; Cancel when none is left
    int FoldersAsked = 0;

    void Message(const QString& text) override { Messages << text; }

    void Confirm(const QString& text, std::function<void()> onOk) override
    {
        Confirmations << text;
        if (!ConfirmAnswers.isEmpty() && ConfirmAnswers.takeFirst())
            onOk();
    }

    void Choose(const QString& text, const QStringList& choices, std::function<void(int)> onChosen) override
    {
        Choices << (QStringList { text } + choices).join(QLatin1Char('|'));
        onChosen(ChoiceAnswers.isEmpty() ? int(choices.size()) - 1 : ChoiceAnswers.takeFirst());
    }

    QStringList Filters; // of every dialog with filters, joined with ";;"
    int FilterAnswer = 0; // the filter a save dialog chooses
    QStringList ReportDetails; // the details of each Report, whose text goes to Messages

    QString SaveFileName() override { return NextFileName(); }
    QString OpenFileName() override { return NextFileName(); }
    QString FolderName() override
    {
        ++FoldersAsked;
        return FolderNames.isEmpty() ? QString() : FolderNames.takeFirst();
    }

    QStringList Suggested; // the name each save dialog with filters offered
    ChosenFile FileToSave(const QStringList& filters, const QString& suggested) override
    {
        Filters << filters.join(QStringLiteral(";;"));
        Suggested << suggested;
        return { NextFileName(), FilterAnswer };
    }
    QString FileToOpen(const QString& filter) override
    {
        Filters << filter;
        return NextFileName();
    }
    void Report(const QString& text, const QStringList& lines) override
    {
        Messages << text;
        ReportDetails << lines.join(QLatin1Char('\n'));
    }

private:
    QString NextFileName() { return FileNames.isEmpty() ? QString() : FileNames.takeFirst(); }
};
