#pragma once

#include "book/book_duplicates.h"
#include "book/open_book.h"
#include "ui/dialog/panel_controls.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

struct BookState;
class ContactTable;
class Prompts;
class QButtonGroup;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;

// The groups of contacts that are one person, one at a time, each merged into the contact chosen,
// skipped, or remembered as distinct people.
class DuplicatePanel : public QWidget {
    Q_OBJECT
public:
    DuplicatePanel(const PanelWindow& window, BookState& state, ContactTable& table, Prompts& prompts,
        std::function<TrashView()> trashOption, QWidget* parent = nullptr);

    // "Trova doppioni...": the groups of the contacts the table shows, the first of them in view.
    void Open();
    // "Unisci": the others into the contact chosen, which the table then shows selected.
    void Merge();
    // "Salta": the next group.
    void Skip();
    // "Non sono doppioni": the group's contacts are not offered together again.
    void KeepApart();
    // "Chiudi".
    void Close();

    QLabel* counter = nullptr; // "Gruppo 3 di 12"
    QLabel* reasons = nullptr;
    QWidget* fieldCaptions = nullptr; // the group's captions, beside its scrolling contacts
    QScrollArea* contactColumns = nullptr;
    std::vector<QRadioButton*> keepChoices;
    QPushButton* mergeButton = nullptr;
    QPushButton* skipButton = nullptr;
    QPushButton* keepApartButton = nullptr;
    QPushButton* closeButton = nullptr;

private:
    QPushButton* Button(const QString& text, void (DuplicatePanel::*command)());
    void ShowGroup();
    // The next group, or the end of the groups.
    void Next();
    // False, after finding the groups again, when the book was read anew since they were found.
    bool GroupsStillThere();
    void OrderTabs();

    PanelWindow window_;
    BookState& state_;
    ContactTable& table_;
    Prompts& prompts_;
    std::function<TrashView()> trashOption_; // the chooser's option now, as the trash command takes it
    std::vector<BookRecord> shown_; // the group in view, as read when it was shown
    std::vector<DuplicateGroup> groups_;
    std::size_t current_ = 0;
    std::size_t skipped_ = 0; // groups passed over with "Salta", still duplicates
    std::uint32_t generation_ = 0;
    QButtonGroup* keepChoice_ = nullptr;
    QHBoxLayout* middle_ = nullptr;
};
