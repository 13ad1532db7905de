#include "ui/dialog/dialog_window.h"

#include "book/change_password.h"
#include "book/new_book.h"
#include "store/book_files.h"
#include "store/header.h"
#include "table/contact_table.h"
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
    new OnEvent(box, QEvent::FocusIn, [box, placeholder](QEvent*) {
        if (box->text() == QLatin1String(placeholder))
            box->clear();
        return false;
    });
}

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

DialogWindow::DialogWindow(QWidget& mainWindow, BookState& state, ContactTable& table, Prompts& prompts)
    : QWidget(&mainWindow, Qt::Dialog)
    , mainWindow_(mainWindow)
    , state_(state)
    , table_(table)
    , prompts_(prompts)
{
    setObjectName(QStringLiteral("Form2"));
    SetWindowRole(this, QAccessible::Dialog);
    setWindowTitle(QStringLiteral("Form2"));
    setFont(WindowFont());
    resize(595, 433);
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());

    panels = new QStackedWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panels);

    BuildChooser();
    panels->addWidget(chooserPanel);
    RunCommand(prompts_, [this] { RefreshChooser(); });
}

void DialogWindow::BuildPanels(DesktopServices& desktop)
{
    BuildPasswordPanel();
    OrderChooserTabs();
    helpPage = new HelpPage(desktop, prompts_);
    helpPage->setObjectName(QStringLiteral("WB1"));
    groupPanel = new GroupPanel(AsPanelWindow(), state_, prompts_);
    groupPanel->setObjectName(QStringLiteral("P_gruppi"));
    recordEditor = new RecordEditor(AsPanelWindow(), state_, table_, prompts_);
    recordEditor->setObjectName(QStringLiteral("P_new_rec"));
    for (QWidget* panel : { static_cast<QWidget*>(helpPage), static_cast<QWidget*>(groupPanel),
             static_cast<QWidget*>(recordEditor) })
        panels->addWidget(panel);
    BuildGroupSelector();
    NameForScreenReaders();
    SetKeys();
    // The password boxes' font is fitted (a font looked up at each stretch tried): the longest
    // placeholder fits in its box, less the box's frame and margins.
    const QFont font = NarrowedToFit(BoldFont(16), QString::fromLatin1(RepeatPlaceholder), 177 - 8);
    for (QLineEdit* e : { bookNameBox, passwordBox, repeatPasswordBox })
        e->setFont(font);
}

void DialogWindow::PrepareFonts()
{
    for (const QFont& font : { WindowFont(), BoldFont(ChooserBoldPixels) })
        QFontMetrics(font).horizontalAdvance(QStringLiteral("Rubrica"));
}

PanelWindow DialogWindow::AsPanelWindow()
{
    return { [this] { return groupSelector; }, [this](QWidget* panel) { ShowPanel(panel); },
        [this] { hide(); }, [this](const std::function<void()>& command) { RunReopening(command); } };
}

DialogWindow::~DialogWindow()
{
    state_.GroupNamesApplied = nullptr;
}

void DialogWindow::BuildChooser()
{
    chooserPanel = new QWidget;
    chooserPanel->setObjectName(QStringLiteral("P_create"));
    auto* chooser = new QWidget;

    const QFont bold = BoldFont(ChooserBoldPixels);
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
    createButton = button(
        "B_crea", QStringLiteral("Crea rubrica"), QStringLiteral("create"), 44, &DialogWindow::PrepareCreate);
    openButton = button("B_apri", QStringLiteral("Apri rubrica"), QStringLiteral("open"), 196,
        &DialogWindow::OpenBookOrAskPassword);
    deleteButton = button("B_elimina", QStringLiteral("Elimina rubrica"), QStringLiteral("delete"), 348,
        &DialogWindow::DeleteChosenBook);

    bookList
        = Placed(new QGroupBox(QStringLiteral("Rubriche presenti"), chooser), "RG_file", 17, 69, 544, 191);
    bookList->setAutoFillBackground(true);
    QPalette info = bookList->palette();
    info.setColor(QPalette::Window, InfoYellow);
    bookList->setPalette(info);
    // Any number of books: the list scrolls.
    bookScroll_ = new QScrollArea;
    bookScroll_->setFrameShape(QFrame::NoFrame);
    bookScroll_->setWidgetResizable(true);
    bookScroll_->viewport()->setAutoFillBackground(false);
    auto* listLayout = new QVBoxLayout(bookList);
    listLayout->setContentsMargins(4, 2, 4, 4);
    listLayout->addWidget(bookScroll_);
    bookChoice_ = new QButtonGroup(this);

    const auto radio = [&](const char* name, const QString& text, int left, int top) {
        auto* r = Placed(new QRadioButton(text, chooser), name, left, top);
        r->setFont(bold);
        r->adjustSize();
        return r;
    };
    hideTrashButton = radio("RadioButton2", QStringLiteral("Non visualizzo utenti cestinati"), 16, 264);
    showTrashButton = radio("RB_cest_ok", QStringLiteral("Visualizzo utenti cestinati"), 16, 288);
    emptyTrashButton = radio("RB_svuota", QStringLiteral("Svuoto  cestino"), 288, 264);
    hideTrashButton->setChecked(true);

    auto* layout = new QVBoxLayout(chooserPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(chooser, 1);
}

void DialogWindow::BuildPasswordPanel()
{
    passwordPanel = new QFrame;
    passwordPanel->setObjectName(QStringLiteral("P_pass"));
    passwordPanel->setFixedHeight(79);
    passwordPanel->setAutoFillBackground(true);
    QPalette sky = passwordPanel->palette();
    sky.setColor(QPalette::Window, SkyBlue);
    passwordPanel->setPalette(sky);
    passwordPanel->hide();

    const auto box = [&](const char* name, int limit, int left, int top, int width, const char* placeholder) {
        auto* e = Placed(new LimitedEdit(limit, passwordPanel), name, left, top, width, 28);
        // The mask character of the password boxes is "#".
        e->setStyleSheet(QStringLiteral("QLineEdit { background: blue; color: white; "
                                        "lineedit-password-character: 35; }"));
        EmptyOnFocusIf(e, placeholder);
        return e;
    };
    bookNameBox = box("E_nome", static_cast<int>(BookNameLength), 8, 13, 193, NamePlaceholder);
    passwordBox = box("E_pass", static_cast<int>(PasswordLength), 208, 14, 177, PasswordPlaceholder);
    passwordBox->setFocusPolicy(Qt::ClickFocus);
    maskPasswordBox
        = Placed(new QCheckBox(QStringLiteral("Mask password"), passwordPanel), "CB_mask", 422, 10);
    maskPasswordBox->adjustSize();
    connect(maskPasswordBox, &QCheckBox::toggled, this, &DialogWindow::MaskPasswords);
    okButton
        = Placed(new QPushButton(ButtonPicture(QStringLiteral("ok")), QStringLiteral("OK"), passwordPanel),
            "B_new", 488, 43, 65, 28);
    OnClick(okButton, &DialogWindow::ConfirmPassword);
    MakeDefaultButton(okButton);
    abortButton = Placed(
        new QPushButton(ButtonPicture(QStringLiteral("abort")), QStringLiteral("Abort"), passwordPanel),
        "B_abort", 424, 43, 65, 28);
    OnClick(abortButton, &DialogWindow::AbortPassword);
    repeatPasswordBox = box("E_pass2", static_cast<int>(PasswordLength), 208, 46, 177, RepeatPlaceholder);
    static_cast<QVBoxLayout*>(chooserPanel->layout())->addWidget(passwordPanel);
}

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
    for (QAbstractButton* old : bookChoice_->buttons())
        bookChoice_->removeButton(old);
    // Two columns, filled top to bottom and then left to right.
    const int rows = static_cast<int>((books_.size() + 1) / 2);
    for (int i = 0; i < static_cast<int>(books_.size()); ++i) {
        auto* entry = new QRadioButton(FileNameText(books_[static_cast<std::size_t>(i)]));
        bookChoice_->addButton(entry, i);
        grid->addWidget(entry, i % std::max(rows, 1), i / std::max(rows, 1));
    }
    grid->setRowStretch(std::max(rows, 1), 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    delete bookScroll_->takeWidget();
    bookScroll_->setWidget(list);

    const bool any = !books_.empty();
    openButton->setEnabled(any);
    deleteButton->setEnabled(any);
    if (any)
        bookChoice_->button(0)->setChecked(true);
    panels->setCurrentWidget(chooserPanel);
    OrderChooserTabs();
}

int DialogWindow::ChosenBook() const
{
    return bookChoice_->checkedId();
}

void DialogWindow::ChooseBook(int index)
{
    bookChoice_->button(index)->setChecked(true);
}

TrashView DialogWindow::TrashOption() const
{
    if (showTrashButton->isChecked())
        return TrashView::Show;
    return emptyTrashButton->isChecked() ? TrashView::Empty : TrashView::Hide;
}

void DialogWindow::ShowPanel(QWidget* panel)
{
    panels->setCurrentWidget(panel);
    show();
    raise();
    activateWindow();
}

void DialogWindow::RunReopening(const std::function<void()>& command)
{
    RunCommand(prompts_, command, [this] { ReopenBook(); });
}

void DialogWindow::OnClick(QAbstractButton* button, void (DialogWindow::*command)())
{
    connect(button, &QAbstractButton::clicked, this,
        [this, command] { RunReopening([this, command] { (this->*command)(); }); });
}

void DialogWindow::MaskPasswords()
{
    const auto echo = maskPasswordBox->isChecked() ? QLineEdit::Password : QLineEdit::Normal;
    passwordBox->setEchoMode(echo);
    repeatPasswordBox->setEchoMode(echo);
}

void DialogWindow::ShowPasswordPanel(bool allBoxes)
{
    bookNameBox->setVisible(allBoxes);
    repeatPasswordBox->setVisible(allBoxes);
    passwordPanel->show();
}

void DialogWindow::PrepareCreate()
{
    ShowPasswordPanel(true);
    bookNameBox->setEnabled(true);
    bookNameBox->setText(QString::fromLatin1(NamePlaceholder));
    passwordBox->setText(QString::fromLatin1(PasswordPlaceholder));
    repeatPasswordBox->setText(QString::fromLatin1(RepeatPlaceholder));
    PasswordPanelMode = PasswordPurpose::CreateBook;
}

void DialogWindow::ChangePassword()
{
    if (state_.BookFileName.empty()) {
        prompts_.Message(QString::fromLatin1(NoBookOpenMessage));
        return;
    }
    ShowPanel(chooserPanel);
    ShowPasswordPanel(true);
    bookNameBox->setText(FileNameText(state_.BookFileName));
    bookNameBox->setEnabled(false);
    passwordBox->setText(QString::fromLatin1(PasswordPlaceholder));
    repeatPasswordBox->setText(QString::fromLatin1(RepeatPlaceholder));
    PasswordPanelMode = PasswordPurpose::ChangePassword;
    prompts_.Message(QStringLiteral("Inserire nuova password e confermare."));
}

void DialogWindow::OpenChosenBook()
{
    RunReopening([this] { OpenBookOrAskPassword(); });
}

void DialogWindow::OpenBookOrAskPassword()
{
    const int chosen = ChosenBook();
    if (chosen < 0)
        return;
    const std::string& name = books_[static_cast<std::size_t>(chosen)];
    mainWindow_.setWindowTitle(QStringLiteral("Quibro rubrica - ") + FileNameText(name));
    const TrashView view = TrashOption();
    switch (OpenBook(state_, table_, name, BookPasswordFrom(passwordBox->text().toStdString()), view)) {
    case OpenResult::Opened:
        openedView_ = view;
        passwordPanel->hide();
        bookNameBox->show();
        repeatPasswordBox->show();
        PasswordPanelMode = PasswordPurpose::CreateBook;
        hide();
        emit bookShown();
        return;
    case OpenResult::PasswordWrong:
        prompts_.Message(QStringLiteral("Password errata"));
        break;
    case OpenResult::PasswordNeeded:
        break;
    }
    if (passwordBox->text().isEmpty())
        passwordBox->setText(QString::fromLatin1(PasswordPlaceholder));
    else
        passwordBox->setFocus();
    ShowPasswordPanel(false);
    PasswordPanelMode = PasswordPurpose::OpenBook;
}

void DialogWindow::DeleteChosenBook()
{
    const int chosen = ChosenBook();
    if (chosen < 0)
        return;
    // The book chosen now is the one deleted, whenever the answer comes.
    prompts_.Confirm(QStringLiteral("confermi?"), [this, name = books_[static_cast<std::size_t>(chosen)]] {
        RunCommand(prompts_, [&] {
            DeleteBook(name);
            // A deleted book can no longer be open: nothing may be written to a file that is gone.
            if (name == state_.BookFileName)
                CloseBook();
            RefreshChooser();
        });
    });
}

void DialogWindow::ReopenBook()
{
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
        CloseBook();
        throw;
    }
    recordEditor->BookReopened();
}

void DialogWindow::CloseBook()
{
    state_.BookFileName.clear();
    state_.BookPassword.clear();
    state_.NextRecordNo = 1;
    table_.Clear();
    mainWindow_.setWindowTitle(QStringLiteral("Quibro - rubrica"));
}

void DialogWindow::AbortPassword()
{
    passwordPanel->hide();
    if (PasswordPanelMode == PasswordPurpose::OpenBook)
        passwordBox->clear();
    else
        hide();
    PasswordPanelMode = PasswordPurpose::CreateBook;
}

void DialogWindow::ConfirmPassword()
{
    if (PasswordPanelMode == PasswordPurpose::OpenBook) {
        OpenBookOrAskPassword();
        return;
    }
    const std::string password = BookPasswordFrom(passwordBox->text().toStdString());
    if (!password.empty() && password != BookText(repeatPasswordBox->text())) {
        prompts_.Message(QStringLiteral("Password diverse"));
        return;
    }
    if (!password.empty())
        prompts_.Message(QStringLiteral("Password accettata"));
    if (PasswordPanelMode == PasswordPurpose::ChangePassword) {
        PasswordPanelMode = PasswordPurpose::CreateBook;
        ChangeBookPassword(state_, password);
        passwordPanel->hide();
        hide();
        return;
    }
    CreateBook(password);
}

void DialogWindow::CreateBook(const std::string& password)
{
    const QString typed = bookNameBox->text();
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
    mainWindow_.setWindowTitle(QStringLiteral("Quibro - rubrica ") + typed);
    RefreshChooser();
    passwordPanel->hide();
    hide();
    emit bookShown();
}
