#include "ui/main_window/main_window.h"

#include "ui/dialog/dialog_window.h"
#include "ui/dialog/record_editor.h"
#include "ui/main_window/contact_model.h"
#include "ui/platform/prompts.h"
#include "ui/widgets/accessible_interfaces.h"
#include "ui/widgets/keyboard.h"
#include "ui/widgets/look.h"
#include "ui/widgets/marquee.h"
#include "ui/widgets/pictures.h"
#include "ui/widgets/run_command.h"

#include <QAction>
#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

namespace {

constexpr char FindPlaceholder[] = "Find";
constexpr int RowHeight = 26;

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
    setObjectName(QStringLiteral("Form1"));
    SetWindowRole(this, QAccessible::Window);
    setWindowTitle(QStringLiteral("Quibro - rubrica"));
    setFont(WindowFont());
    resize(967, 410);
    setMinimumSize(300, 200);
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void MainWindow::BuildContents()
{
    BuildMenus();
    BuildTopBar();
    BuildLeftBar();
    BuildTable();

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(leftBar);
    body->addWidget(contactView, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(topBar);
    layout->addLayout(body, 1);
    NameForScreenReaders();
    SetKeys();
}

MainWindow::~MainWindow() = default;

template <typename Sender, typename Signal>
void MainWindow::OnSignal(Sender* sender, Signal signal, void (MainWindow::*command)())
{
    connect(sender, signal, this, [this, command] { RunReopening([this, command] { (this->*command)(); }); });
}

void MainWindow::RunReopening(const std::function<void()>& command)
{
    RunCommand(prompts_, command, [this] { dialog_->ReopenBook(); });
}

void MainWindow::BuildMenus()
{
    const auto entry = [this](QMenu* menu, const char* name, const QString& text) {
        auto* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    const auto command = [&](QMenu* menu, const char* name, const QString& text, void (MainWindow::*run)()) {
        QAction* a = entry(menu, name, text);
        OnSignal(a, &QAction::triggered, run);
        return a;
    };

    toolsMenu = new QMenu(this);
    toolsMenu->setObjectName(QStringLiteral("Pop_tool"));
    command(toolsMenu, "Importarecord1", QStringLiteral("Importa record"), &MainWindow::ImportExchangeFile);
    command(toolsMenu, "Esportarecord1", QStringLiteral("Esporta record"), &MainWindow::ExportExchangeFile);
    command(toolsMenu, "EsportavCard1", QStringLiteral("Esporta vCard..."), &MainWindow::ExportCards);
    command(toolsMenu, "ImportavCard1", QStringLiteral("Importa vCard / CSV..."), &MainWindow::ImportCards);
    // The sync reads the book again itself, also after an error.
    connect(entry(toolsMenu, "Sincronizza1", QStringLiteral("Sincronizza...")), &QAction::triggered, this,
        [this] { RunCommand(prompts_, [this] { SyncWithFolder(); }); });
    toolsMenu->addSeparator();
    command(toolsMenu, "Cambiopassword2", QStringLiteral("Cambio password"), &MainWindow::ChangePassword);
    connect(entry(toolsMenu, "Nomigruppi1", QStringLiteral("Nomi gruppi")), &QAction::triggered, this,
        &MainWindow::EditGroupNames);

    contactMenu = new QMenu(this);
    contactMenu->setObjectName(QStringLiteral("AdrBookPopupMenu"));
    QAction* newUser = entry(contactMenu, "Newuser3", QStringLiteral("Nuovo record"));
    connect(newUser, &QAction::triggered, this, &MainWindow::NewContact);
    newUser->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    newUser->setStatusTip(QStringLiteral("Crea un nuovo record"));
    QAction* trash = command(contactMenu, "cancella", QStringLiteral("Cancella"), &MainWindow::MoveToTrash);
    trash->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    trash->setStatusTip(QStringLiteral("Elimina record"));
    QAction* details = entry(contactMenu, "Properties3", QStringLiteral("Dettagli"));
    connect(details, &QAction::triggered, this, &MainWindow::EditSelectedContact);
    details->setShortcuts(
        { QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter) });
    details->setStatusTip(QStringLiteral("Dettagli del record "));
    contactMenu->addSeparator();
    QAction* mail = command(contactMenu, "Inviamail1", QStringLiteral("Marca mail"), &MainWindow::MarkMailTo);
    contactMenu->setDefaultAction(mail);
    command(contactMenu, "Inviamailcc1", QStringLiteral("Marca mail cc"), &MainWindow::MarkMailCc);
    command(contactMenu, "Inviamailccn1", QStringLiteral("Marca mail ccn"), &MainWindow::MarkMailBcc);
}

void MainWindow::BuildTopBar()
{
    topBar = new QToolBar(this);
    topBar->setObjectName(QStringLiteral("ToolBar2"));
    topBar->setMovable(false);
    topBar->setFloatable(false);
    topBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    topBar->setStyleSheet(
        QStringLiteral("QToolBar { background: %1; border: none; spacing: 0px; padding: 0px; }"
                       "QToolButton { font-weight: bold; }")
            .arg(ActiveCaptionBlue.underBlack.name()));

    auto* tools = toolsButton = new InstantMenuButton;
    tools->setObjectName(QStringLiteral("ToolButton3"));
    tools->setText(QStringLiteral("Tools"));
    tools->setMenu(toolsMenu);
    tools->setAutoRaise(true);

    helpButton = new QToolButton;
    helpButton->setObjectName(QStringLiteral("ToolButton2"));
    helpButton->setText(QStringLiteral("Help"));
    helpButton->setAutoRaise(true);
    OnSignal(helpButton, &QToolButton::clicked, &MainWindow::ShowHelp);

    findBox = new QLineEdit(QString::fromLatin1(FindPlaceholder));
    findBox->setObjectName(QStringLiteral("l_Find"));
    findBox->setFixedWidth(152);
    new OnEvent(findBox, QEvent::FocusIn, [this](QEvent*) {
        RunReopening([this] { ClearFindPlaceholder(); });
        return false;
    });
    OnSignal(findBox, &QLineEdit::returnPressed, &MainWindow::FindContacts);

    findButton = new QToolButton;
    findButton->setObjectName(QStringLiteral("B_find"));
    findButton->setFixedSize(23, 21);
    findButton->setIcon(GroupPicture(FoundImage));
    findButton->setIconSize(QSize(16, 16));
    findButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    findButton->setAutoRaise(true);
    OnSignal(findButton, &QToolButton::clicked, &MainWindow::FindContacts);

    marquee = new Marquee(desktop_, prompts_);
    marquee->setObjectName(QStringLiteral("PaintBox1"));
    OnSignal(marquee, &Marquee::clicked, &MainWindow::OpenNewsLink);

    topBar->addWidget(Gap(44));
    topBar->addWidget(tools);
    topBar->addWidget(helpButton);
    topBar->addWidget(Gap(14));
    topBar->addWidget(findBox);
    topBar->addWidget(findButton);
    topBar->addWidget(Gap(94));
    topBar->addWidget(marquee);
    // Last: the bar's layout sets its minimum size as widgets are added.
    topBar->setFixedHeight(25);
}

void MainWindow::BuildLeftBar()
{
    leftBar = new QFrame(this);
    leftBar->setObjectName(QStringLiteral("ToolBar1"));
    leftBar->setFixedWidth(41);
    leftBar->setFrameStyle(QFrame::Box | QFrame::Plain);
    leftBar->setLineWidth(1);
    leftBar->setAutoFillBackground(true);
    QPalette palette = leftBar->palette();
    palette.setColor(QPalette::Window, InactiveCaptionBlue.underBlack);
    palette.setColor(QPalette::Button, InactiveCaptionBlue.underBlack);
    leftBar->setPalette(palette);
    // The buttons are wider than the bar and start left of its inner edge, so the bar cuts them
    // and only their picture shows; the inner area clips them without hiding the border.
    auto* inner = new QWidget(leftBar);
    auto* frameLayout = new QVBoxLayout(leftBar);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(inner);

    struct Button {
        QToolButton** field;
        const char* name;
        const char* hint;
    };
    const Button buttons[ToolPictureCount] = {
        { &newContactButton, "TB_new_rec", "Nuovo record" },
        { &mailButton, "TB_mail", "Invia una mail ai destinatati marcati (M,C,B)" },
        { &dialPhoneButton, "TB_kill", "Compone il numero" },
        { &dialMobileButton, "ToolButton1", "Compone il numero del cellulare" },
        { &chooserButton, "TB_apre", "Apre un file agenda" },
        { &quitButton, "TB_esce", "Esce dal programma" },
    };
    for (int i = 0; i < ToolPictureCount; ++i) {
        auto* b = new QToolButton(inner);
        b->setObjectName(QString::fromLatin1(buttons[i].name));
        b->setToolTip(QString::fromUtf8(buttons[i].hint));
        b->setIcon(ToolPicture(i));
        b->setIconSize(QSize(32, 32));
        b->setAutoRaise(true);
        b->setGeometry(-10, i * 38, 59, 38);
        *buttons[i].field = b;
    }
    connect(newContactButton, &QToolButton::clicked, this, &MainWindow::NewContact);
    OnSignal(mailButton, &QToolButton::clicked, &MainWindow::SendMail);
    OnSignal(dialPhoneButton, &QToolButton::clicked, &MainWindow::DialPhone);
    OnSignal(dialMobileButton, &QToolButton::clicked, &MainWindow::DialMobile);
    OnSignal(chooserButton, &QToolButton::clicked, &MainWindow::OpenChooser);
    connect(quitButton, &QToolButton::clicked, this, &QWidget::close);
}

void MainWindow::BuildTable()
{
    contactView = new QTableView(this);
    contactView->setObjectName(QStringLiteral("lv"));
    model_ = new ContactModel(table_, state_, this);
    contactView->setModel(model_);
    model_->FollowSelection(contactView->selectionModel());
    connect(model_, &ContactModel::makeVisibleRequested, contactView,
        [this](const QModelIndex& i) { contactView->scrollTo(i); });

    contactView->setSelectionBehavior(QAbstractItemView::SelectRows);
    contactView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    contactView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    contactView->setShowGrid(true);
    contactView->setWordWrap(false);
    contactView->setCornerButtonEnabled(false);
    contactView->setIconSize(QSize(24, 24));
    contactView->setFont(BoldFont(16));
    contactView->verticalHeader()->hide();
    contactView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    contactView->verticalHeader()->setDefaultSectionSize(RowHeight);
    QHeaderView* header = contactView->horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int c = 0; c < ContactModel::ColumnCount; ++c)
        contactView->setColumnWidth(c, ContactModel::ColumnWidth(c));
    connect(header, &QHeaderView::sectionClicked, this, [this](int logical) { SortByColumn(logical); });
    // The second click of a double click comes as a double click alone; it turns the direction
    // all the same.
    connect(header, &QHeaderView::sectionDoubleClicked, this, [this](int logical) {
        if (logical >= 0) // not on the header's empty end
            SortByColumn(logical);
    });

    QPalette palette = contactView->palette();
    palette.setColor(QPalette::Base, InactiveCaptionBlue.underWhite);
    palette.setColor(QPalette::Text, Qt::white);
    // The selection stays visible when the table loses the focus.
    palette.setColor(QPalette::Highlight, SelectionBlue);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    contactView->setPalette(palette);

    for (QAction* a : contactMenu->actions()) {
        if (!a->shortcut().isEmpty()) {
            a->setShortcutContext(Qt::WidgetShortcut);
            contactView->addAction(a);
        }
    }
    contactView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(contactView, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { contactMenu->popup(contactView->viewport()->mapToGlobal(at)); });
    contactView->viewport()->installEventFilter(this);
}

void MainWindow::ClearFindPlaceholder()
{
    if (findBox->text() == QLatin1String(FindPlaceholder))
        findBox->clear();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (contactView && watched == contactView->viewport() && event->type() == QEvent::MouseButtonDblClick)
        EditSelectedContact();
    return QWidget::eventFilter(watched, event);
}
