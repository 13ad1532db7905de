/*
 * Builds the dialog window and runs its book commands: create, open, delete, change password,
 * close and reopen. The constructor makes just the chooser; BuildPanels must follow before a
 * command touches the password boxes or another panel. A button click passes through OnClick and
 * RunReopening to the command. The password strip serves three commands, and passwordPurpose_
 * tells ConfirmPassword and AbortPassword which one is waiting. The open book lives in state_ and
 * table_, which are references shared with the rest of the program; an empty BookFileName means
 * that no book is open.
 */
#include "ui/dialog/dialog_window.h"

#include "book/change_password.h"
#include "book/new_book.h"
#include "store/book_files.h"
#include "store/header.h"
#include "table/contact_table.h"
#include "ui/dialog/duplicate_panel.h"
#include "ui/dialog/group_panel.h"
#include "ui/dialog/help_page.h"
#include "ui/dialog/panel_controls.h"
#include "ui/dialog/record_editor.h"
#include "ui/platform/prompts.h"
#include "ui/widgets/accessible_interfaces.h"
#include "ui/widgets/default_button.h"
#include "ui/widgets/keyboard.h"
#include "ui/widgets/limited_edit.h"
#include "ui/widgets/look.h"
#include "ui/widgets/marquee_lines.h"
#include "ui/widgets/object_names.h"
#include "ui/widgets/pictures.h"
#include "ui/widgets/run_command.h"
#include "ui/widgets/screen_text.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>

namespace {

constexpr char NamePlaceholder[] = "Nome rubrica";
constexpr char PasswordPlaceholder[] = "Password";
constexpr char RepeatPlaceholder[] = "Reinserire password";
constexpr char InvalidName[] = "Nome rubrica non valido !!";
constexpr std::size_t BookNameLength = 15;
constexpr int ChooserBoldPixels = 13; // the chooser's buttons and trash options

// The placeholder goes when the box takes the focus.
void EmptyOnFocusIf(QLineEdit* box, const char* placeholder)
{
    // Returning false lets the box handle the focus event as usual. The whole text is compared, so
    // anything else typed earlier stays when the focus comes back.
    new OnEvent(box, QEvent::FocusIn, [box, placeholder](QEvent*) {
        if (box->text() == QLatin1String(placeholder))
            box->clear();
        return false;
    });
}

// Without a width the control is just moved and keeps its own size, which callers then settle with
// adjustSize; a height given alone would be ignored.
template <typename T>
T* Placed(T* control, const char* name, int left, int top, int width = -1, int height = -1)
{
    control->setObjectName(QString::fromLatin1(name));
    if (width < 0)
        control->move(left, top);
    else
        control->setGeometry(left, top, width, height);
    return control;
}

} // namespace

// RefreshChooser uses the list, buttons and button group, so BuildChooser comes first. The
// password panel does not exist yet, so the OrderChooserTabs call inside that first refresh
// returns at once; BuildPanels repeats it.
DialogWindow::DialogWindow(QWidget& mainWindow, BookState& state, ContactTable& table, Prompts& prompts)
    : QWidget(&mainWindow, Qt::Dialog)
    , mainWindow_(mainWindow)
    , state_(state)
    , table_(table)
    , prompts_(prompts)
{
    setObjectName(QString::fromLatin1(ObjectName::DialogWindow));
    SetWindowRole(this, QAccessible::Dialog);
    setWindowTitle(QStringLiteral("Form2"));
    setFont(WindowFont());
    resize(595, 433);
    // Centre minus centre gives the top left corner: on a free area of 1920 by 1040 at the origin,
    // (959, 519) less (297, 216) puts the window at (662, 303).
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());

    panels_ = new QStackedWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panels_);

    BuildChooser();
    panels_->addWidget(chooserPanel_);
    RunCommand(prompts_, [this] { RefreshChooser(); });
}

// To be called once, after the constructor. The password panel comes first because
// OrderChooserTabs does nothing without it. The group selector is built after the panels that use
// it, and the names and keys come after both, since they reach into every panel and the selector.
void DialogWindow::BuildPanels(DesktopServices& desktop)
{
    BuildPasswordPanel();
    OrderChooserTabs();
    helpPage_ = new HelpPage(desktop, prompts_);
    helpPage_->setObjectName(QString::fromLatin1(ObjectName::HelpPage));
    groupPanel_ = new GroupPanel(AsPanelWindow(), state_, prompts_);
    groupPanel_->setObjectName(QString::fromLatin1(ObjectName::GroupPanel));
    recordEditor_ = new RecordEditor(AsPanelWindow(), state_, table_, prompts_);
    recordEditor_->setObjectName(QString::fromLatin1(ObjectName::RecordEditor));
    for (QWidget* panel : { static_cast<QWidget*>(helpPage_), static_cast<QWidget*>(groupPanel_),
             static_cast<QWidget*>(recordEditor_) })
        panels_->addWidget(panel);
    // The trash option is passed as a function, so the panel gets the radio button chosen when it
    // asks, not the one chosen now.
    duplicatePanel_
        = new DuplicatePanel(AsPanelWindow(), state_, table_, prompts_, [this] { return TrashOption(); });
    duplicatePanel_->setObjectName(QString::fromLatin1(ObjectName::DuplicatePanel));
    panels_->addWidget(duplicatePanel_);
    BuildGroupSelector();
    NameForScreenReaders();
    SetKeys();
    // The password boxes' font is fitted (a font looked up at each stretch tried): the longest
    // placeholder fits in its box, less the box's frame and margins.
    const QFont font = NarrowedToFit(BoldFont(16), QString::fromLatin1(RepeatPlaceholder), 177 - 8);
    for (QLineEdit* e : { bookNameBox_, passwordBox_, repeatPasswordBox_ })
        e->setFont(font);
}

// Measuring a word makes Qt look up and load each font; the width itself is dropped. These are the
// fonts of the window and of the chooser's bold controls, so a change of either there belongs here
// too.
void DialogWindow::PrepareFonts()
{
    for (const QFont& font : { WindowFont(), BoldFont(ChooserBoldPixels) })
        QFontMetrics(font).horizontalAdvance(QStringLiteral("Rubrica"));
}

// What a panel may ask of its window, as four functions. The selector is handed over by a function
// because groupSelector_ is still to be built when the panels receive this. All four capture this,
// so they must not be called once the window is gone.
PanelWindow DialogWindow::AsPanelWindow()
{
    return { [this] { return groupSelector_; }, [this](QWidget* panel) { ShowPanel(panel); },
        [this] { hide(); }, [this](const std::function<void()>& command) { RunReopening(command); } };
}

// The window holds state_ by reference, so the state can outlive it; the callback is dropped lest
// it be called after the panels are destroyed.
DialogWindow::~DialogWindow()
{
    state_.GroupNamesApplied = nullptr;
}

// The controls sit at fixed places on an inner widget, not on chooserPanel_ itself, whose layout
// leaves room for the password panel below. Needs nothing from the other panels.
void DialogWindow::BuildChooser()
{
    chooserPanel_ = new QWidget;
    chooserPanel_->setObjectName(QString::fromLatin1(ObjectName::ChooserPanel));
    auto* chooser = new QWidget;

    const QFont bold = BoldFont(ChooserBoldPixels);
    // The left edges 44, 196 and 348 are 152 apart and the buttons 153 wide, so neighbours share
    // one pixel column.
    const auto button = [&](const char* name, const QString& text, const QString& picture, int left,
                            void (DialogWindow::*command)()) {
        auto* b = Placed(new QPushButton(ButtonPicture(picture), text, chooser), name, left, 16, 153, 41);
        b->setFont(bold);
        b->setIconSize(QSize(24, 24));
        // Return presses the focused button, as Space does.
        b->setAutoDefault(true);
        OnClick(b, command);
        return b;
    };
    createButton_ = button(ObjectName::CreateButton, QStringLiteral("Crea rubrica"), QStringLiteral("create"),
        44, &DialogWindow::PrepareCreate);
    openButton_ = button(ObjectName::OpenButton, QStringLiteral("Apri rubrica"), QStringLiteral("open"), 196,
        &DialogWindow::OpenChosenBook);
    deleteButton_ = button(ObjectName::DeleteButton, QStringLiteral("Elimina rubrica"),
        QStringLiteral("delete"), 348, &DialogWindow::DeleteChosenBook);

    bookList_ = Placed(
        new QGroupBox(QStringLiteral("Rubriche presenti"), chooser), ObjectName::BookList, 17, 69, 544, 191);
    // A plain child widget does not paint its palette's window colour unless told to fill its
    // background.
    bookList_->setAutoFillBackground(true);
    QPalette info = bookList_->palette();
    info.setColor(QPalette::Window, InfoYellow);
    bookList_->setPalette(info);
    // Any number of books: the list scrolls.
    bookScroll_ = new QScrollArea;
    bookScroll_->setFrameShape(QFrame::NoFrame);
    // The list widget is stretched to the width of the view, which gives its two columns room to
    // share.
    bookScroll_->setWidgetResizable(true);
    bookScroll_->viewport()->setAutoFillBackground(false);
    auto* listLayout = new QVBoxLayout(bookList_);
    listLayout->setContentsMargins(4, 2, 4, 4);
    listLayout->addWidget(bookScroll_);
    // The group makes the book entries exclusive and carries their ids, which are indices into
    // books_.
    bookChoice_ = new QButtonGroup(this);

    const auto radio = [&](const char* name, const QString& text, int left, int top) {
        auto* r = Placed(new QRadioButton(text, chooser), name, left, top);
        r->setFont(bold);
        r->adjustSize();
        return r;
    };
    // The three trash options exclude one another because they are radio buttons with the same
    // parent; no button group is needed.
    hideTrashButton_
        = radio(ObjectName::HideTrashButton, QStringLiteral("Non visualizzo utenti cestinati"), 16, 264);
    showTrashButton_
        = radio(ObjectName::ShowTrashButton, QStringLiteral("Visualizzo utenti cestinati"), 16, 288);
    emptyTrashButton_ = radio(ObjectName::EmptyTrashButton, QStringLiteral("Svuoto  cestino"), 288, 264);
    hideTrashButton_->setChecked(true);

    auto* layout = new QVBoxLayout(chooserPanel_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretch gives the chooser all height the password panel does not take. With that panel
    // shown, 433 - 79 leaves 354 pixels, still enough for the lowest option at 288.
    layout->addWidget(chooser, 1);
}

void DialogWindow::BuildPasswordPanel()
{
    passwordPanel_ = new QFrame;
    passwordPanel_->setObjectName(QString::fromLatin1(ObjectName::PasswordPanel));
    passwordPanel_->setFixedHeight(79);
    passwordPanel_->setAutoFillBackground(true);
    QPalette sky = passwordPanel_->palette();
    sky.setColor(QPalette::Window, SkyBlue);
    passwordPanel_->setPalette(sky);
    // Hidden explicitly, so that showing the chooser does not show it too; a hidden widget takes
    // no room in the layout. ShowPasswordPanel brings it up.
    passwordPanel_->hide();

    const auto box = [&](const char* name, int limit, int left, int top, int width, const char* placeholder) {
        auto* e = Placed(new LimitedEdit(limit, passwordPanel_), name, left, top, width, 28);
        // The mask character of the password boxes is "#".
        e->setStyleSheet(QStringLiteral("QLineEdit { background: blue; color: white; "
                                        "lineedit-password-character: 35; }"));
        EmptyOnFocusIf(e, placeholder);
        return e;
    };
    bookNameBox_
        = box(ObjectName::BookNameBox, static_cast<int>(BookNameLength), 8, 13, 193, NamePlaceholder);
    passwordBox_
        = box(ObjectName::PasswordBox, static_cast<int>(PasswordLength), 208, 14, 177, PasswordPlaceholder);
    // Tab passes the box by, but a click or a setFocus call, as in OpenChosenBook, still reaches
    // it.
    passwordBox_->setFocusPolicy(Qt::ClickFocus);
    maskPasswordBox_ = Placed(
        new QCheckBox(QStringLiteral("Mask password"), passwordPanel_), ObjectName::MaskPasswordBox, 422, 10);
    maskPasswordBox_->adjustSize();
    connect(maskPasswordBox_, &QCheckBox::toggled, this, &DialogWindow::MaskPasswords);
    okButton_
        = Placed(new QPushButton(ButtonPicture(QStringLiteral("ok")), QStringLiteral("OK"), passwordPanel_),
            ObjectName::OkButton, 488, 43, 65, 28);
    OnClick(okButton_, &DialogWindow::ConfirmPassword);
    MakeDefaultButton(okButton_);
    abortButton_ = Placed(
        new QPushButton(ButtonPicture(QStringLiteral("abort")), QStringLiteral("Abort"), passwordPanel_),
        ObjectName::AbortButton, 424, 43, 65, 28);
    OnClick(abortButton_, &DialogWindow::AbortPassword);
    repeatPasswordBox_ = box(
        ObjectName::RepeatPasswordBox, static_cast<int>(PasswordLength), 208, 46, 177, RepeatPlaceholder);
    // The cast relies on BuildChooser having given chooserPanel_ a QVBoxLayout.
    static_cast<QVBoxLayout*>(chooserPanel_->layout())->addWidget(passwordPanel_);
}

// Lists the books anew and replaces the radio buttons, keeping each button's id equal to its index
// in books_. If the listing throws, the old names and the old buttons are both still there and
// still match. The user's choice is not kept: the first book is checked afterwards.
void DialogWindow::RefreshChooser()
{
    // Ahead of the listing, so that a failing one cannot leave the marquee scrambled.
    UnscrambleMarqueeLines();
    books_ = ListBooks();
    auto* list = new QWidget;
    list->setAutoFillBackground(false);
    auto* grid = new QGridLayout(list);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(2);
    // The old entries leave the group before the new ones take the same ids, or button(0) could
    // find an old one. buttons() returns a copy, so removing inside the loop is fine.
    for (QAbstractButton* old : bookChoice_->buttons())
        bookChoice_->removeButton(old);
    // Two columns, filled top to bottom and then left to right.
    const int rows = static_cast<int>((books_.size() + 1) / 2);
    for (int i = 0; i < static_cast<int>(books_.size()); ++i) {
        auto* entry = new QRadioButton(FileNameText(books_[static_cast<std::size_t>(i)]));
        bookChoice_->addButton(entry, i);
        // Five books make three rows: index 4 goes to row 4 % 3 = 1, column 4 / 3 = 1.
        grid->addWidget(entry, i % std::max(rows, 1), i / std::max(rows, 1));
    }
    // The empty row after the last takes the spare height, which keeps the entries together at the
    // top. Without books that is row 1.
    grid->setRowStretch(std::max(rows, 1), 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // takeWidget gives up ownership, so the old list is deleted here along with its buttons. The
    // first time it returns null, which delete accepts.
    delete bookScroll_->takeWidget();
    bookScroll_->setWidget(list);

    const bool any = !books_.empty();
    openButton_->setEnabled(any);
    deleteButton_->setEnabled(any);
    // Without books there is no button 0 to check; ChosenBook then gives -1.
    if (any)
        bookChoice_->button(0)->setChecked(true);
    panels_->setCurrentWidget(chooserPanel_);
    OrderChooserTabs();
}

// An index into books_, or -1 when no entry is checked; callers test for that before they index.
int DialogWindow::ChosenBook() const
{
    return bookChoice_->checkedId();
}

// The index must belong to the present list, since button() returns null for an unknown id.
void DialogWindow::ChooseBook(int index)
{
    bookChoice_->button(index)->setChecked(true);
}

// Hide is the answer whenever neither of the other two options is checked.
TrashView DialogWindow::TrashOption() const
{
    if (showTrashButton_->isChecked())
        return TrashView::Show;
    return emptyTrashButton_->isChecked() ? TrashView::Empty : TrashView::Hide;
}

// Hands RunCommand the command together with ReopenBook as its recovery step. The panels get this
// same route through AsPanelWindow.
void DialogWindow::RunReopening(const std::function<void()>& command)
{
    RunCommand(prompts_, command, [this] { ReopenBook(); });
}

// Connects a button to a member function by way of RunReopening, so that a new button needs no
// error handling of its own.
void DialogWindow::OnClick(QAbstractButton* button, void (DialogWindow::*command)())
{
    connect(button, &QAbstractButton::clicked, this,
        [this, command] { RunReopening([this, command] { (this->*command)(); }); });
}

// The echo mode covers whatever text the boxes hold, placeholders included: "Password" shows as
// eight "#" signs. The book name stays readable.
void DialogWindow::MaskPasswords()
{
    const auto echo = maskPasswordBox_->isChecked() ? QLineEdit::Password : QLineEdit::Normal;
    passwordBox_->setEchoMode(echo);
    repeatPasswordBox_->setEchoMode(echo);
}

// Opening a book needs the password box alone, so it passes false; creating and changing a
// password pass true. OpenChosenBook shows the other two boxes again after a success.
void DialogWindow::ShowPasswordPanel(bool allBoxes)
{
    bookNameBox_->setVisible(allBoxes);
    repeatPasswordBox_->setVisible(allBoxes);
    passwordPanel_->show();
}

// Only prepares the boxes; the book is made when OK leads to ConfirmPassword. The name box is
// enabled again because ChangePassword may have left it disabled.
void DialogWindow::PrepareCreate()
{
    ShowPasswordPanel(true);
    bookNameBox_->setEnabled(true);
    bookNameBox_->setText(QString::fromLatin1(NamePlaceholder));
    passwordBox_->setText(QString::fromLatin1(PasswordPlaceholder));
    repeatPasswordBox_->setText(QString::fromLatin1(RepeatPlaceholder));
    passwordPurpose_ = PasswordPurpose::CreateBook;
}

// Like PrepareCreate, this just sets the stage for ConfirmPassword. The chooser is brought up
// first because the password panel is part of it and another panel may be showing. The name box is
// disabled, as it merely tells whose password changes.
void DialogWindow::ChangePassword()
{
    if (state_.BookFileName.empty()) {
        prompts_.Message(QString::fromLatin1(NoBookOpenMessage));
        return;
    }
    ShowPanel(chooserPanel_);
    ShowPasswordPanel(true);
    bookNameBox_->setText(FileNameText(state_.BookFileName));
    bookNameBox_->setEnabled(false);
    passwordBox_->setText(QString::fromLatin1(PasswordPlaceholder));
    repeatPasswordBox_->setText(QString::fromLatin1(RepeatPlaceholder));
    passwordPurpose_ = PasswordPurpose::ChangePassword;
    prompts_.Message(QStringLiteral("Inserire nuova password e confermare."));
}

// Often runs twice for one book. The first click finds an empty password box; if OpenBook answers
// PasswordNeeded, the password panel appears and the purpose becomes OpenBook. OK then comes back
// here through ConfirmPassword with the typed text. The book is looked up afresh each time, so a
// choice changed in between counts.
void DialogWindow::OpenChosenBook()
{
    const int chosen = ChosenBook();
    if (chosen < 0)
        return;
    const std::string& name = books_[static_cast<std::size_t>(chosen)];
    mainWindow_.setWindowTitle(QStringLiteral("Quibro rubrica - ") + FileNameText(name));
    const TrashView view = TrashOption();
    // Used once: the box left holding it would open any book of that password unasked.
    const QString typed = passwordBox_->text();
    passwordBox_->setText(QString()); // also forgets the box's undo steps
    switch (OpenBook(state_, table_, name, BookPasswordFrom(typed.toStdString()), view)) {
    case OpenResult::Opened:
        // Kept for ReopenBook, since the radio buttons may be changed while the book is open.
        openedView_ = view;
        passwordPanel_->hide();
        bookNameBox_->show();
        repeatPasswordBox_->show();
        passwordPurpose_ = PasswordPurpose::CreateBook;
        hide();
        emit bookShown();
        return;
    case OpenResult::PasswordWrong:
        prompts_.Message(QStringLiteral("Password errata"));
        break;
    case OpenResult::PasswordNeeded:
        break;
    }
    // With nothing typed the placeholder returns as a prompt. After a refused password the box
    // stays empty and takes the focus, ready for another try.
    if (typed.isEmpty())
        passwordBox_->setText(QString::fromLatin1(PasswordPlaceholder));
    else
        passwordBox_->setFocus();
    ShowPasswordPanel(false);
    passwordPurpose_ = PasswordPurpose::OpenBook;
}

void DialogWindow::DeleteChosenBook()
{
    const int chosen = ChosenBook();
    if (chosen < 0)
        return;
    // The book chosen now is the one deleted, whenever the answer comes.
    prompts_.Confirm(QStringLiteral("confermi?"), [this, name = books_[static_cast<std::size_t>(chosen)]] {
        // The answer may come after the click's own command has ended, so the deletion gets a
        // RunCommand to itself. DeleteBook goes first: if it throws, an open book stays open and
        // the list unchanged.
        RunCommand(prompts_, [&] {
            DeleteBook(name);
            // A deleted book can no longer be open: nothing may be written to a file that is gone.
            if (name == state_.BookFileName)
                CloseBook();
            RefreshChooser();
        });
    });
}

// Reads the open book again from its file, with the name and password kept in state_. Does nothing
// when no book is open. On failure the book is closed and the error passed on.
void DialogWindow::ReopenBook()
{
    // Copies, because OpenBook is given state_ as well and must not find its own arguments
    // changing.
    const std::string name = state_.BookFileName;
    const std::string password = state_.BookPassword;
    if (name.empty())
        return;
    // Emptying again would write on the user's behalf; hiding shows the same rows.
    const TrashView view = openedView_ == TrashView::Empty ? TrashView::Hide : openedView_;
    try {
        if (OpenBook(state_, table_, name, password, view) != OpenResult::Opened)
            throw RunError("Password errata");
    } catch (...) {
        // Closing leaves no partly read rows on show and no file name that a later command could
        // write to. The rethrow still lets the caller report the error.
        CloseBook();
        throw;
    }
    // Reached only after a successful reopening, so the editor and the signal's receivers find the
    // new rows in place.
    recordEditor_->BookReopened();
    emit bookReopened();
}

// Forgets the book in memory and touches no file. The cleared file name is what ChangePassword and
// ReopenBook test; record numbers start from 1 again.
void DialogWindow::CloseBook()
{
    state_.BookFileName.clear();
    state_.BookPassword.clear();
    state_.NextRecordNo = 1;
    table_.Clear();
    mainWindow_.setWindowTitle(QStringLiteral("Quibro - rubrica"));
}

// Giving up on opening returns to the book list, so the window stays; giving up on a new book or a
// new password hides it. The purpose is read before it is reset.
void DialogWindow::AbortPassword()
{
    passwordPanel_->hide();
    if (passwordPurpose_ == PasswordPurpose::OpenBook)
        passwordBox_->clear();
    else
        hide();
    passwordPurpose_ = PasswordPurpose::CreateBook;
}

void DialogWindow::ConfirmPassword()
{
    // Handled ahead of the comparison below, because the repeat box is hidden while a book is
    // being opened.
    if (passwordPurpose_ == PasswordPurpose::OpenBook) {
        OpenChosenBook();
        return;
    }
    const std::string password = BookPasswordFrom(passwordBox_->text().toStdString());
    // An empty password is not compared, so the repeat box does not matter then. A mismatch leaves
    // the panel and the purpose as they are, and OK can be pressed again.
    if (!password.empty() && password != BookText(repeatPasswordBox_->text())) {
        prompts_.Message(QStringLiteral("Password diverse"));
        return;
    }
    if (!password.empty())
        prompts_.Message(QStringLiteral("Password accettata"));
    if (passwordPurpose_ == PasswordPurpose::ChangePassword) {
        passwordPurpose_ = PasswordPurpose::CreateBook;
        ChangeBookPassword(state_, password);
        // Both boxes are emptied so that the new password does not linger in them.
        passwordBox_->setText(QString());
        repeatPasswordBox_->setText(QString());
        passwordPanel_->hide();
        hide();
        return;
    }
    CreateBook(password);
}

// Checks the name before anything is created; each problem returns with the panel open and the
// typed text intact. The global CreateBook needs its "::", since this method hides it inside the
// class.
void DialogWindow::CreateBook(const std::string& password)
{
    const QString typed = bookNameBox_->text();
    const NewBookName name = CheckNewBookName(FileNameBytes(typed));
    switch (name.Problem) {
    case NewBookProblem::None:
        break;
    case NewBookProblem::Exists:
        prompts_.Message(QString::fromUtf8(ExistsMessage));
        return;
    case NewBookProblem::Outside:
        prompts_.Message(QString::fromUtf8(OutsideNameMessage) + QString::fromStdString(name.Outside));
        return;
    case NewBookProblem::InvalidName:
        prompts_.Message(QString::fromLatin1(InvalidName));
        return;
    }
    ::CreateBook(state_, table_, name.FileName, password);
    passwordBox_->setText(QString());
    repeatPasswordBox_->setText(QString());
    mainWindow_.setWindowTitle(QStringLiteral("Quibro - rubrica ") + typed);
    // Puts the new book in the list, though the entry checked afterwards is the first one, not
    // necessarily the new one.
    RefreshChooser();
    passwordPanel_->hide();
    hide();
    // Sent last, when table, title and list are up to date and the dialog is hidden.
    emit bookShown();
}
