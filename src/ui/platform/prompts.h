#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// Message boxes, the confirmation box and the file dialogs; tests answer them instead.
class Prompts {
public:
    virtual ~Prompts() = default;
    // A plain message box with an OK button.
    virtual void Message(const QString& text) = 0;
    // The confirmation box with OK and Cancel; true on OK.
    virtual bool Confirm(const QString& text) = 0;
    // File dialogs with filter "*.txt" and initial name "*.txt"; an empty name means Cancel.
    virtual QString SaveFileName() = 0;
    virtual QString OpenFileName() = 0;

    // File dialogs with the given name filters ("vCard 4.0 (*.vcf)"); filter is the index of the
    // one chosen. An empty name means Cancel.
    struct ChosenFile {
        QString Name;
        int Filter = 0;
    };
    virtual ChosenFile FileToSave(const QStringList& filters) = 0;
    virtual QString FileToOpen(const QString& filter) = 0;
    // A message box whose details (shown on request) hold a long list.
    virtual void Report(const QString& text, const QString& details) = 0;
    // A folder dialog for the card folder of a sync; an empty name means Cancel.
    virtual QString FolderName() = 0;
};

// The real boxes and dialogs, each over the window that is active when it opens.
std::unique_ptr<Prompts> MakePrompts();
