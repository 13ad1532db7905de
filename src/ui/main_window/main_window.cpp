/*
 * Builds the main window out of a menu pair, a top bar, a left button bar and the contact table,
 * and ties their signals to the window's commands. The constructor sets up the bare window;
 * BuildContents fills it later, in an order that matters because the later parts use the menus.
 * Commands tied by OnSignal, and the double click caught by eventFilter, run through the dialog
 * window's RunReopening, so dialog_ must be set before one of them fires. Sync, quit and sorting
 * by a column are connected without it. The table itself is shown through a ContactModel, whose
 * selection flags the commands read.
 */
#include "ui/main_window/main_window.h"

#include "ui/dialog/dialog_window.h"
#include "ui/dialog/record_editor.h"
#include "ui/main_window/contact_model.h"
#include "ui/platform/prompts.h"
#include "ui/widgets/accessible_interfaces.h"
#include "ui/widgets/keyboard.h"
#include "ui/widgets/look.h"
#include "ui/widgets/marquee.h"
#include "ui/widgets/object_names.h"
#include "ui/widgets/pictures.h"
#include "ui/widgets/run_command.h"

#include <QAction>
#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

namespace {

// Put into the find box at the start and compared in ClearFindPlaceholder; both must use the same
// word.
constexpr char FindPlaceholder[] = "Find";
constexpr int RowHeight = 26;

// An empty widget of fixed width, made without a parent; the tool bar it is added to takes
// ownership.
QWidget* Gap(int width)
{
    auto* gap = new QWidget;
    gap->setFixedWidth(width);
    return gap;
}

} // namespace

MainWindow::MainWindow(BookState& state, ContactTable& table, Prompts& prompts, DesktopServices& desktop)
    : state_(state)
    , table_(table)
    , prompts_(prompts)
    , desktop_(desktop)
{
    setObjectName(QString::fromLatin1(ObjectName::MainWindow));
    SetWindowRole(this, QAccessible::Window);
    setWindowTitle(QStringLiteral("Quibro - rubrica"));
    setFont(WindowFont());
    resize(967, 410);
    setMinimumSize(300, 200);
    // Moves the top left corner so that the centres meet. On a free area of 1920 by 1080 at the
    // origin, the centre (959, 539) less the window's own (483, 204) gives (476, 335).
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void MainWindow::BuildContents()
{
    // The menus come first: BuildTopBar hangs toolsMenu_ on the Tools button, and BuildTable takes
    // the shortcuts from contactMenu_.
    BuildMenus();
    BuildTopBar();
    BuildLeftBar();
    BuildTable();

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(leftBar_);
    // The stretch of 1 gives the table the width left over; the left bar keeps its fixed one.
    body->addWidget(contactView_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(topBar_);
    layout->addLayout(body, 1);
    // These two come last, when the menus, both bars and the table exist.
    NameForScreenReaders();
    SetKeys();
}

MainWindow::~MainWindow() = default;

template <typename Sender, typename Signal>
void MainWindow::OnSignal(Sender* sender, Signal signal, void (MainWindow::*command)())
{
    // The lambda takes no arguments, so signals with a parameter, such as triggered(bool), fit as
    // well. dialog_ is read when the signal comes, not when it is connected, so it may be set
    // after the contents are built.
    connect(sender, signal, this,
        [this, command] { dialog_->RunReopening([this, command] { (this->*command)(); }); });
}

void MainWindow::BuildMenus()
{
    // Only makes and names the action. An entry that must not run through RunReopening, such as
    // the sync, uses this and connects itself.
    const auto entry = [this](QMenu* menu, const char* name, const QString& text) {
        auto* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    // Makes the entry and ties it to a member command through OnSignal. The action is returned for
    // those entries that also get a shortcut or a status tip.
    const auto command = [&](QMenu* menu, const char* name, const QString& text, void (MainWindow::*run)()) {
        QAction* a = entry(menu, name, text);
        OnSignal(a, &QAction::triggered, run);
        return a;
    };

    toolsMenu_ = new QMenu(this);
    toolsMenu_->setObjectName(QString::fromLatin1(ObjectName::ToolsMenu));
    command(toolsMenu_, ObjectName::ImportExchangeAction, QStringLiteral("Importa record"),
        &MainWindow::ImportExchangeFile);
    command(toolsMenu_, ObjectName::ExportExchangeAction, QStringLiteral("Esporta record"),
        &MainWindow::ExportExchangeFile);
    command(toolsMenu_, ObjectName::ExportCardsAction, QStringLiteral("Esporta vCard..."),
        &MainWindow::ExportCards);
    command(toolsMenu_, ObjectName::ImportCardsAction, QStringLiteral("Importa vCard / CSV..."),
        &MainWindow::ImportCards);
    // The sync reads the book again itself, also after an error.
    connect(entry(toolsMenu_, ObjectName::SyncAction, QStringLiteral("Sincronizza...")), &QAction::triggered,
        this, [this] { RunCommand(prompts_, [this] { Sync(); }); });
    command(toolsMenu_, ObjectName::FindDuplicatesAction, QStringLiteral("Trova doppioni..."),
        &MainWindow::FindDuplicates);
    toolsMenu_->addSeparator();
    command(toolsMenu_, ObjectName::ChangePasswordAction, QStringLiteral("Cambio password"),
        &MainWindow::ChangePassword);
    command(
        toolsMenu_, ObjectName::GroupNamesAction, QStringLiteral("Nomi gruppi"), &MainWindow::EditGroupNames);

    contactMenu_ = new QMenu(this);
    contactMenu_->setObjectName(QString::fromLatin1(ObjectName::ContactMenu));
    QAction* newContact = command(
        contactMenu_, ObjectName::NewContactAction, QStringLiteral("Nuovo record"), &MainWindow::NewContact);
    // The shortcuts set in this menu get their reach in BuildTable, which limits them to the
    // table.
    newContact->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    newContact->setStatusTip(QStringLiteral("Crea un nuovo record"));
    QAction* trash = command(
        contactMenu_, ObjectName::TrashAction, QStringLiteral("Cancella"), &MainWindow::MoveToTrash);
    trash->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    trash->setStatusTip(QStringLiteral("Elimina record"));
    QAction* details = command(contactMenu_, ObjectName::DetailsAction, QStringLiteral("Dettagli"),
        &MainWindow::EditSelectedContact);
    // Qt tells the main Enter key (Key_Return) from the one on the number pad (Key_Enter), so both
    // are listed.
    details->setShortcuts(
        { QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter) });
    details->setStatusTip(QStringLiteral("Dettagli del record "));
    contactMenu_->addSeparator();
    QAction* mail = command(
        contactMenu_, ObjectName::MarkMailToAction, QStringLiteral("Marca mail"), &MainWindow::MarkMailTo);
    // Only makes the entry stand out in the menu. A double click on the table does not run it but
    // opens the details, through eventFilter.
    contactMenu_->setDefaultAction(mail);
    command(
        contactMenu_, ObjectName::MarkMailCcAction, QStringLiteral("Marca mail cc"), &MainWindow::MarkMailCc);
    command(contactMenu_, ObjectName::MarkMailBccAction, QStringLiteral("Marca mail ccn"),
        &MainWindow::MarkMailBcc);
}

void MainWindow::BuildTopBar()
{
    topBar_ = new QToolBar(this);
    topBar_->setObjectName(QString::fromLatin1(ObjectName::TopBar));
    topBar_->setMovable(false);
    topBar_->setFloatable(false);
    topBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    topBar_->setStyleSheet(
        QStringLiteral("QToolBar { background: %1; border: none; spacing: 0px; padding: 0px; }"
                       "QToolButton { font-weight: bold; }")
            .arg(ActiveCaptionBlue.underBlack.name()));

    auto* tools = toolsButton_ = new InstantMenuButton;
    tools->setObjectName(QString::fromLatin1(ObjectName::ToolsButton));
    tools->setText(QStringLiteral("Tools"));
    // The button does not take ownership of the menu, which stays a child of the window.
    tools->setMenu(toolsMenu_);
    tools->setAutoRaise(true);

    helpButton_ = new QToolButton;
    helpButton_->setObjectName(QString::fromLatin1(ObjectName::HelpButton));
    helpButton_->setText(QStringLiteral("Help"));
    helpButton_->setAutoRaise(true);
    OnSignal(helpButton_, &QToolButton::clicked, &MainWindow::ShowHelp);

    // The word is real text in the box, not a Qt placeholder, so text() returns it until the box
    // first gets the focus.
    findBox_ = new QLineEdit(QString::fromLatin1(FindPlaceholder));
    findBox_->setObjectName(QString::fromLatin1(ObjectName::FindBox));
    findBox_->setFixedWidth(152);
    new OnEvent(findBox_, QEvent::FocusIn, [this](QEvent*) {
        ClearFindPlaceholder();
        return false;
    });
    OnSignal(findBox_, &QLineEdit::returnPressed, &MainWindow::FindContacts);

    findButton_ = new QToolButton;
    findButton_->setObjectName(QString::fromLatin1(ObjectName::FindButton));
    findButton_->setFixedSize(23, 21);
    findButton_->setIcon(GroupPicture(FoundImage));
    findButton_->setIconSize(QSize(16, 16));
    findButton_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    findButton_->setAutoRaise(true);
    OnSignal(findButton_, &QToolButton::clicked, &MainWindow::FindContacts);

    marquee_ = new Marquee(desktop_, prompts_);
    marquee_->setObjectName(QString::fromLatin1(ObjectName::Marquee));
    OnSignal(marquee_, &Marquee::clicked, &MainWindow::OpenNewsLink);

    // The bar shows its widgets in the order they are added and takes ownership of them; the ones
    // above were made without a parent.
    topBar_->addWidget(Gap(44));
    topBar_->addWidget(tools);
    topBar_->addWidget(helpButton_);
    topBar_->addWidget(Gap(14));
    topBar_->addWidget(findBox_);
    topBar_->addWidget(findButton_);
    topBar_->addWidget(Gap(94));
    topBar_->addWidget(marquee_);
    // Last: the bar's layout sets its minimum size as widgets are added.
    topBar_->setFixedHeight(25);
}

void MainWindow::BuildLeftBar()
{
    leftBar_ = new QFrame(this);
    leftBar_->setObjectName(QString::fromLatin1(ObjectName::LeftBar));
    leftBar_->setFixedWidth(41);
    leftBar_->setFrameStyle(QFrame::Box | QFrame::Plain);
    leftBar_->setLineWidth(1);
    leftBar_->setAutoFillBackground(true);
    // Changes a copy of the palette, which has no effect until setPalette hands it back.
    QPalette palette = leftBar_->palette();
    palette.setColor(QPalette::Window, InactiveCaptionBlue.underBlack);
    palette.setColor(QPalette::Button, InactiveCaptionBlue.underBlack);
    leftBar_->setPalette(palette);
    // The buttons are wider than the bar and start left of its inner edge, so the bar cuts them
    // and only their picture shows; the inner area clips them without hiding the border.
    auto* inner = new QWidget(leftBar_);
    auto* frameLayout = new QVBoxLayout(leftBar_);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(inner);

    struct Button {
        // Address of the window's member that receives the finished button.
        QToolButton** field;
        const char* name;
        const char* hint;
    };
    // The position in this list also picks the picture and the place in the bar, so the order must
    // follow that of the tool pictures. A new picture needs an entry here: a missing one would
    // leave field null, and the loop below writes through it.
    const Button buttons[ToolPictureCount] = {
        { &newContactButton_, ObjectName::NewContactButton, "Nuovo record" },
        { &mailButton_, ObjectName::MailButton, "Invia una mail ai destinatati marcati (M,C,B)" },
        { &dialPhoneButton_, ObjectName::DialPhoneButton, "Compone il numero" },
        { &dialMobileButton_, ObjectName::DialMobileButton, "Compone il numero del cellulare" },
        { &chooserButton_, ObjectName::ChooserButton, "Apre un file agenda" },
        { &quitButton_, ObjectName::QuitButton, "Esce dal programma" },
    };
    for (int i = 0; i < ToolPictureCount; ++i) {
        auto* b = new QToolButton(inner);
        b->setObjectName(QString::fromLatin1(buttons[i].name));
        b->setToolTip(QString::fromUtf8(buttons[i].hint));
        b->setIcon(ToolPicture(i));
        b->setIconSize(QSize(32, 32));
        b->setAutoRaise(true);
        // No layout places the buttons: each sits 38 below the one before, so the third (i = 2)
        // starts at 76. From -10 with a width of 59 its middle lies at 19.5, which is also the
        // middle of the inner area, 41 less a border of 1 on each side. That keeps the 32 wide
        // picture whole.
        b->setGeometry(-10, i * 38, 59, 38);
        *buttons[i].field = b;
    }
    OnSignal(newContactButton_, &QToolButton::clicked, &MainWindow::NewContact);
    OnSignal(mailButton_, &QToolButton::clicked, &MainWindow::SendMail);
    OnSignal(dialPhoneButton_, &QToolButton::clicked, &MainWindow::DialPhone);
    OnSignal(dialMobileButton_, &QToolButton::clicked, &MainWindow::DialMobile);
    OnSignal(chooserButton_, &QToolButton::clicked, &MainWindow::OpenChooser);
    // Goes straight to close(), so quitting here takes the same path as closing the window by its
    // frame.
    connect(quitButton_, &QToolButton::clicked, this, &QWidget::close);
}

void MainWindow::BuildTable()
{
    contactView_ = new QTableView(this);
    contactView_->setObjectName(QString::fromLatin1(ObjectName::ContactView));
    model_ = new ContactModel(table_, state_, this);
    contactView_->setModel(model_);
    // Must follow setModel, which gives the view a new selection model. Connected earlier, the
    // flags of the rows would not follow the selection the user sees.
    model_->FollowSelection(contactView_->selectionModel());
    connect(model_, &ContactModel::makeVisibleRequested, contactView_,
        [this](const QModelIndex& i) { contactView_->scrollTo(i); });

    // Selected is one flag for a whole row, and MarkRows looks only at the rows of a range.
    // Selecting single cells would let the flags and the screen disagree.
    contactView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    contactView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    contactView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    contactView_->setShowGrid(true);
    contactView_->setWordWrap(false);
    contactView_->setCornerButtonEnabled(false);
    contactView_->setIconSize(QSize(24, 24));
    contactView_->setFont(BoldFont(16));
    contactView_->verticalHeader()->hide();
    contactView_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // With the sections fixed, each row is 26 high, which leaves 2 to spare around the 24 high
    // group picture.
    contactView_->verticalHeader()->setDefaultSectionSize(RowHeight);
    QHeaderView* header = contactView_->horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The header has no columns before setModel, so the widths can be set only after it.
    for (int c = 0; c < ContactModel::ColumnCount; ++c)
        contactView_->setColumnWidth(c, ContactModel::ColumnWidth(c));
    // The header reports the logical column, which stays the same when the user drags columns
    // about. Sorting is left to SortByColumn, since the view's own sorting is not switched on.
    connect(header, &QHeaderView::sectionClicked, this, [this](int logical) { SortByColumn(logical); });
    // The second click of a double click comes as a double click alone; it turns the direction
    // all the same.
    connect(header, &QHeaderView::sectionDoubleClicked, this, [this](int logical) {
        if (logical >= 0) // not on the header's empty end
            SortByColumn(logical);
    });

    QPalette palette = contactView_->palette();
    palette.setColor(QPalette::Base, InactiveCaptionBlue.underWhite);
    palette.setColor(QPalette::Text, Qt::white);
    // The selection stays visible when the table loses the focus.
    palette.setColor(QPalette::Highlight, SelectionBlue);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    contactView_->setPalette(palette);

    // The window has no menu bar that would hold these actions, so the table gets them itself.
    // WidgetShortcut makes the keys work only while the table has the focus; Shift+Delete in the
    // find box therefore does not trash a contact. Entries without a shortcut, and the separator,
    // are passed over.
    for (QAction* a : contactMenu_->actions()) {
        if (!a->shortcut().isEmpty()) {
            a->setShortcutContext(Qt::WidgetShortcut);
            contactView_->addAction(a);
        }
    }
    contactView_->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the position is given in the viewport's coordinates, below the header, so
    // the viewport has to map it. popup() returns at once, and the chosen action runs by its own
    // signal.
    connect(contactView_, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { contactMenu_->popup(contactView_->viewport()->mapToGlobal(at)); });
    // Mouse events of a scroll area arrive at its viewport, so a filter on the view itself would
    // miss the double click that eventFilter waits for.
    contactView_->viewport()->installEventFilter(this);
}

void MainWindow::ClearFindPlaceholder()
{
    // Text that differs from the starting word is kept, so returning to the box does not lose an
    // earlier search.
    if (findBox_->text() == QLatin1String(FindPlaceholder))
        findBox_->clear();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The null check covers events that come before BuildTable has made the view. The first press
    // of the double click has already selected the row by now, so the command finds it selected.
    if (contactView_ && watched == contactView_->viewport() && event->type() == QEvent::MouseButtonDblClick)
        dialog_->RunReopening([this] { EditSelectedContact(); });
    // The double click is not swallowed: after the command has run, the event still goes on to the
    // view.
    return QWidget::eventFilter(watched, event);
}
