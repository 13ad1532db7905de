#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Message boxes, the confirmation box and the file dialogs; tests answer them instead.
class Prompts {
public:
    virtual ~Prompts() = default;
    // A plain message box with an OK button. It may show once the command has returned, so
    // that the press of a button, by a screen reader too, returns at once; boxes show one at a
    // time, in order.
    virtual void Message(const QString& text) = 0;
    // The confirmation box with OK and Cancel; onOk runs on OK. Like a message, it may show
    // once the command has returned.
    virtual void Confirm(const QString& text, std::function<void()> onOk) = 0;
    // File dialogs with filter "*.txt" and initial name "*.txt"; an empty name means Cancel.
    virtual QString SaveFileName() = 0;
    virtual QString OpenFileName() = 0;

    // File dialogs with the given name filters ("vCard 4.0 (*.vcf)"); filter is the index of the
    // one chosen; suggested, when not empty, the name the save dialog offers. An empty name means
    // Cancel.
    struct ChosenFile {
        QString Name;
        int Filter = 0;
    };
    virtual ChosenFile FileToSave(const QStringList& filters, const QString& suggested) = 0;
    virtual QString FileToOpen(const QString& filter) = 0;
    // What a command did (text) and its report lines, each line one thing it could not take as
    // it stood; the real one is a ReportDialog.
    virtual void Report(const QString& text, const QStringList& lines) = 0;
    // A folder dialog for the card folder of a sync; an empty name means Cancel.
    virtual QString FolderName() = 0;
};

// A command's summary alone, or with its report lines (UTF-8) when there are any.
void ShowOutcome(Prompts& prompts, const QString& summary, const std::vector<std::string>& report);

// The real boxes and dialogs, each over the window that is active when it opens.
std::unique_ptr<Prompts> MakePrompts();
