#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// What an import or a sync did: its summary line, the reasons of its report lines grouped and
// counted, then every line, scrollable. Resizable; "Salva elenco..." writes the lines to a file.
class ReportDialog : public QDialog {
    Q_OBJECT
public:
    // The dialogs it asks for, as Prompts gives them: the name of a text file to save (empty for
    // Cancel), and a message.
    struct Asking {
        std::function<QString()> FileToSave;
        std::function<void(const QString&)> Message;
    };

    ReportDialog(const QString& text, const QStringList& lines, Asking asking, QWidget* parent);

    // Asks for a file and writes every line to it, one a line, UTF-8.
    void SaveList();

    QLabel* summaryLabel = nullptr;
    QPlainTextEdit* reasonsText = nullptr;
    QPlainTextEdit* linesText = nullptr;
    QPushButton* saveButton = nullptr;

private:
    QStringList lines_;
    Asking asking_;
};
