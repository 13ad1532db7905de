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
#include "ui/widgets/command_tags.h"
#include "ui/widgets/default_button.h"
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

void EmptyIfPlaceholder(QLineEdit* box, const char* placeholder)
{
    if (box->text() == QLatin1String(placeholder))
        box->clear();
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
    setFont(FormFont());
    resize(595, 433);
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());

    Panels = new QStackedWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panels);

    BuildChooser();
    Panels->addWidget(P_create);
    RunCommand(prompts_, [this] { RefreshChooser(); });
}

void DialogWindow::BuildPanels(DesktopServices& desktop)
{
    const CommandHandler vari = [this](QObject* sender) { this->vari(sender); };
    BuildPasswordPanel();
    OrderChooserTabs();
    WB1 = new HelpPage(desktop, prompts_);
    WB1->setObjectName(QStringLiteral("WB1"));
    P_gruppi = new GroupPanel(AsPanelWindow(), state_, prompts_, vari);
    P_gruppi->setObjectName(QStringLiteral("P_gruppi"));
    P_new_rec = new RecordEditor(AsPanelWindow(), state_, table_, prompts_, vari);
    P_new_rec->setObjectName(QStringLiteral("P_new_rec"));
    for (QWidget* panel :
        { static_cast<QWidget*>(WB1), static_cast<QWidget*>(P_gruppi), static_cast<QWidget*>(P_new_rec) })
        Panels->addWidget(panel);
    BuildGroupSelector();
    NameForScreenReaders();
    SetKeys();
    // The password boxes' font is fitted (a font looked up at each stretch tried): the longest
    // placeholder fits in its box, less the box's frame and margins.
    const QFont font = NarrowedToFit(BoldFont(16), QString::fromLatin1(RepeatPlaceholder), 177 - 8);
    for (QLineEdit* e : { E_nome, E_pass, E_pass2 })
        e->setFont(font);
}

void DialogWindow::PrepareFonts()
{
    for (const QFont& font : { FormFont(), BoldFont(ChooserBoldPixels) })
        QFontMetrics(font).horizontalAdvance(QStringLiteral("Rubrica"));
}

PanelWindow DialogWindow::AsPanelWindow()
{
    return { [this] { return CB_gruppi; }, [this](QWidget* panel) { ShowPanel(panel); }, [this] { hide(); } };
}

DialogWindow::~DialogWindow()
{
    state_.GroupNamesApplied = nullptr;
}

void DialogWindow::BuildChooser()
{
    const CommandHandler vari = [this](QObject* sender) { this->vari(sender); };
    P_create = new QWidget;
    P_create->setObjectName(QStringLiteral("P_create"));
    auto* chooser = new QWidget;

    const QFont bold = BoldFont(ChooserBoldPixels);
    const auto button = [&](const char* name, const QString& text, const QString& picture, int left,
                            DialogCommand number) {
        auto* b = Placed(new QPushButton(ButtonPicture(picture), text, chooser), name, left, 16, 153, 41);
        b->setFont(bold);
        b->setIconSize(QSize(24, 24));
        // Return presses the focused button, as Space does.
        b->setAutoDefault(true);
        RouteClick(b, number, vari);
        return b;
    };
    B_crea = button(
        "B_crea", QStringLiteral("Crea rubrica"), QStringLiteral("create"), 44, DialogCommand::PrepareCreate);
    B_apri = button(
        "B_apri", QStringLiteral("Apri rubrica"), QStringLiteral("open"), 196, DialogCommand::OpenChosenBook);
    B_elimina = button("B_elimina", QStringLiteral("Elimina rubrica"), QStringLiteral("delete"), 348,
        DialogCommand::DeleteChosenBook);

    RG_file
        = Placed(new QGroupBox(QStringLiteral("Rubriche presenti"), chooser), "RG_file", 17, 69, 544, 191);
    RG_file->setAutoFillBackground(true);
    QPalette info = RG_file->palette();
    info.setColor(QPalette::Window, clInfoBk);
    RG_file->setPalette(info);
    // Any number of books: the list scrolls.
    bookScroll_ = new QScrollArea;
    bookScroll_->setFrameShape(QFrame::NoFrame);
    bookScroll_->setWidgetResizable(true);
    bookScroll_->viewport()->setAutoFillBackground(false);
    auto* listLayout = new QVBoxLayout(RG_file);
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
    RB_cest_ok = radio("RB_cest_ok", QStringLiteral("Visualizzo utenti cestinati"), 16, 288);
    RB_svuota = radio("RB_svuota", QStringLiteral("Svuoto  cestino"), 288, 264);
    hideTrashButton->setChecked(true);

    auto* layout = new QVBoxLayout(P_create);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(chooser, 1);
}

void DialogWindow::BuildPasswordPanel()
{
    const CommandHandler vari = [this](QObject* sender) { this->vari(sender); };
    P_pass = new QFrame;
    P_pass->setObjectName(QStringLiteral("P_pass"));
    P_pass->setFixedHeight(79);
    P_pass->setAutoFillBackground(true);
    QPalette sky = P_pass->palette();
    sky.setColor(QPalette::Window, clSkyBlue);
    P_pass->setPalette(sky);
    P_pass->hide();

    const auto box = [&](const char* name, int limit, int left, int top, int width, DialogCommand number) {
        auto* e = Placed(new LimitedEdit(limit, P_pass), name, left, top, width, 28);
        // The mask character of the password boxes is "#".
        e->setStyleSheet(QStringLiteral("QLineEdit { background: blue; color: white; "
                                        "lineedit-password-character: 35; }"));
        RouteFocus(e, number, vari);
        return e;
    };
    E_nome = box("E_nome", static_cast<int>(BookNameLength), 8, 13, 193, DialogCommand::NameBoxFocused);
    E_pass = box("E_pass", static_cast<int>(PasswordLength), 208, 14, 177, DialogCommand::PasswordBoxFocused);
    E_pass->setFocusPolicy(Qt::ClickFocus);
    CB_mask = Placed(new QCheckBox(QStringLiteral("Mask password"), P_pass), "CB_mask", 422, 10);
    CB_mask->adjustSize();
    connect(CB_mask, &QCheckBox::toggled, this, [this] { CB_maskClick(); });
    okButton = Placed(new QPushButton(ButtonPicture(QStringLiteral("ok")), QStringLiteral("OK"), P_pass),
        "B_new", 488, 43, 65, 28);
    RouteClick(okButton, DialogCommand::ConfirmPassword, vari);
    MakeDefaultButton(okButton);
    B_abort = Placed(new QPushButton(ButtonPicture(QStringLiteral("abort")), QStringLiteral("Abort"), P_pass),
        "B_abort", 424, 43, 65, 28);
    RouteClick(B_abort, DialogCommand::AbortPassword, vari);
    E_pass2 = box("E_pass2", static_cast<int>(PasswordLength), 208, 46, 177, DialogCommand::RepeatBoxFocused);
    static_cast<QVBoxLayout*>(P_create->layout())->addWidget(P_pass);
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
    B_apri->setEnabled(any);
    B_elimina->setEnabled(any);
    if (any)
        bookChoice_->button(0)->setChecked(true);
    Panels->setCurrentWidget(P_create);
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
    if (RB_cest_ok->isChecked())
        return TrashView::Show;
    return RB_svuota->isChecked() ? TrashView::Empty : TrashView::Hide;
}

void DialogWindow::ShowPanel(QWidget* panel)
{
    Panels->setCurrentWidget(panel);
    show();
    raise();
    activateWindow();
}

void DialogWindow::vari(QObject* Sender)
{
    const int number = Tag(Sender);
    const int firstExtra = static_cast<int>(DialogCommand::FirstExtraFocused);
    RunCommand(
        prompts_,
        [&] {
            if (number >= firstExtra && number <= static_cast<int>(DialogCommand::LastExtraFocused)) {
                P_new_rec->ExtraFieldFocused(number - firstExtra);
                return;
            }
            switch (static_cast<DialogCommand>(number)) {
            case DialogCommand::PrepareCreate:
                PrepareCreate();
                break;
            case DialogCommand::OpenChosenBook:
                OpenChosenBook();
                break;
            case DialogCommand::DeleteChosenBook:
                DeleteChosenBook();
                break;
            case DialogCommand::AbortPassword:
                AbortPassword();
                break;
            case DialogCommand::ConfirmPassword:
                ConfirmPassword();
                break;
            case DialogCommand::NameBoxFocused:
                EmptyIfPlaceholder(E_nome, NamePlaceholder);
                break;
            case DialogCommand::PasswordBoxFocused:
                EmptyIfPlaceholder(E_pass, PasswordPlaceholder);
                break;
            case DialogCommand::RepeatBoxFocused:
                EmptyIfPlaceholder(E_pass2, RepeatPlaceholder);
                break;
            case DialogCommand::SaveContact:
                P_new_rec->Save();
                break;
            case DialogCommand::CancelContact:
                P_new_rec->Cancel();
                break;
            case DialogCommand::ApplyCaption:
                P_new_rec->ApplyCaption();
                break;
            case DialogCommand::ApplyGroupName:
                P_gruppi->Apply();
                break;
            case DialogCommand::GroupSelectorChanged:
                P_gruppi->SelectorChanged();
                break;
            case DialogCommand::CloseGroupNames:
                P_gruppi->Close();
                break;
            default:
                break;
            }
        },
        [this] { ReopenBook(); });
}

void DialogWindow::CB_maskClick()
{
    const auto echo = CB_mask->isChecked() ? QLineEdit::Password : QLineEdit::Normal;
    E_pass->setEchoMode(echo);
    E_pass2->setEchoMode(echo);
}

void DialogWindow::ShowPasswordPanel(bool allBoxes)
{
    E_nome->setVisible(allBoxes);
    E_pass2->setVisible(allBoxes);
    P_pass->show();
}

void DialogWindow::PrepareCreate()
{
    ShowPasswordPanel(true);
    E_nome->setEnabled(true);
    E_nome->setText(QString::fromLatin1(NamePlaceholder));
    E_pass->setText(QString::fromLatin1(PasswordPlaceholder));
    E_pass2->setText(QString::fromLatin1(RepeatPlaceholder));
    PasswordPanelMode = PasswordPurpose::CreateBook;
}

void DialogWindow::ChangePassword()
{
    if (state_.BookFileName.empty()) {
        prompts_.Message(QString::fromLatin1(NoBookOpenMessage));
        return;
    }
    ShowPanel(P_create);
    ShowPasswordPanel(true);
    E_nome->setText(FileNameText(state_.BookFileName));
    E_nome->setEnabled(false);
    E_pass->setText(QString::fromLatin1(PasswordPlaceholder));
    E_pass2->setText(QString::fromLatin1(RepeatPlaceholder));
    PasswordPanelMode = PasswordPurpose::ChangePassword;
    prompts_.Message(QStringLiteral("Inserire nuova password e confermare."));
}

void DialogWindow::OpenChosenBook()
{
    const int chosen = ChosenBook();
    if (chosen < 0)
        return;
    const std::string& name = books_[static_cast<std::size_t>(chosen)];
    mainWindow_.setWindowTitle(QStringLiteral("Quibro rubrica - ") + FileNameText(name));
    const TrashView view = TrashOption();
    switch (OpenBook(state_, table_, name, BookPasswordFrom(E_pass->text().toStdString()), view)) {
    case OpenResult::Opened:
        openedView_ = view;
        P_pass->hide();
        E_nome->show();
        E_pass2->show();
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
    if (E_pass->text().isEmpty())
        E_pass->setText(QString::fromLatin1(PasswordPlaceholder));
    else
        E_pass->setFocus();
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
    P_new_rec->BookReopened();
    emit bookReopened();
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
    P_pass->hide();
    if (PasswordPanelMode == PasswordPurpose::OpenBook)
        E_pass->clear();
    else
        hide();
    PasswordPanelMode = PasswordPurpose::CreateBook;
}

void DialogWindow::ConfirmPassword()
{
    if (PasswordPanelMode == PasswordPurpose::OpenBook) {
        OpenChosenBook();
        return;
    }
    const std::string password = BookPasswordFrom(E_pass->text().toStdString());
    if (!password.empty() && password != BookText(E_pass2->text())) {
        prompts_.Message(QStringLiteral("Password diverse"));
        return;
    }
    if (!password.empty())
        prompts_.Message(QStringLiteral("Password accettata"));
    if (PasswordPanelMode == PasswordPurpose::ChangePassword) {
        PasswordPanelMode = PasswordPurpose::CreateBook;
        ChangeBookPassword(state_, password);
        P_pass->hide();
        hide();
        return;
    }
    CreateBook(password);
}

void DialogWindow::CreateBook(const std::string& password)
{
    const QString typed = E_nome->text();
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
    P_pass->hide();
    hide();
    emit bookShown();
}
