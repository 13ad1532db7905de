#include "ui/main_window/main_window.h"

#include "book/commit.h"
#include "table/mail.h"
#include "ui/dialog/dialog_window.h"
#include "ui/dialog/record_editor.h"
#include "ui/main_window/contact_model.h"
#include "ui/main_window/main_commands.h"
#include "ui/platform/prompts.h"
#include "ui/widgets/accessible_interfaces.h"
#include "ui/widgets/command_tags.h"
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
    setFont(FormFont());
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
    body->addWidget(ToolBar1);
    body->addWidget(lv, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar2);
    layout->addLayout(body, 1);
    NameForScreenReaders();
    SetKeys();
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildMenus()
{
    const CommandHandler vari2 = [this](QObject* sender) { this->vari2(sender); };
    const auto action = [this](QMenu* menu, const char* name, const QString& text) {
        auto* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };

    Pop_tool = new QMenu(this);
    Pop_tool->setObjectName(QStringLiteral("Pop_tool"));
    RouteTrigger(
        action(Pop_tool, "Importarecord1", QStringLiteral("Importa record")), MainCommand::Import, vari2);
    RouteTrigger(
        action(Pop_tool, "Esportarecord1", QStringLiteral("Esporta record")), MainCommand::Export, vari2);
    // As the exchange commands: a book another program changed is read again.
    const auto runReopening = [this](void (MainWindow::*command)()) {
        RunCommand(
            prompts_, [this, command] { (this->*command)(); }, [this] { Form2->ReopenBook(); });
    };
    connect(action(Pop_tool, "EsportavCard1", QStringLiteral("Esporta vCard...")), &QAction::triggered, this,
        [runReopening] { runReopening(&MainWindow::ExportCardsCommand); });
    connect(action(Pop_tool, "ImportavCard1", QStringLiteral("Importa vCard / CSV...")), &QAction::triggered,
        this, [runReopening] { runReopening(&MainWindow::ImportCardsCommand); });
    connect(action(Pop_tool, "Sincronizza1", QStringLiteral("Sincronizza...")), &QAction::triggered, this,
        [this] { RunCommand(prompts_, [this] { SyncCommand(); }); });
    connect(action(Pop_tool, "findDuplicatesAction", QStringLiteral("Trova doppioni...")),
        &QAction::triggered, this, [this] { FindDuplicatesCommand(); });
    Pop_tool->addSeparator();
    RouteTrigger(action(Pop_tool, "Cambiopassword2", QStringLiteral("Cambio password")),
        MainCommand::ChangePassword, vari2);
    connect(action(Pop_tool, "Nomigruppi1", QStringLiteral("Nomi gruppi")), &QAction::triggered, this,
        [this] { Gruppi1Click(); });

    AdrBookPopupMenu = new QMenu(this);
    AdrBookPopupMenu->setObjectName(QStringLiteral("AdrBookPopupMenu"));
    const auto editorEntry = [&](const char* name, const QString& text, EditorOpening number) {
        QAction* a = action(AdrBookPopupMenu, name, text);
        SetTag(a, number);
        connect(a, &QAction::triggered, this, [this, a] { TB_new_recClick(a); });
        return a;
    };
    QAction* newUser = editorEntry("Newuser3", QStringLiteral("Nuovo record"), EditorOpening::NewContact);
    newUser->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    newUser->setStatusTip(QStringLiteral("Crea un nuovo record"));
    QAction* trash = action(AdrBookPopupMenu, "cancella", QStringLiteral("Cancella"));
    RouteTrigger(trash, MainCommand::Trash, vari2);
    trash->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    trash->setStatusTip(QStringLiteral("Elimina record"));
    QAction* details = editorEntry("Properties3", QStringLiteral("Dettagli"), EditorOpening::SelectedContact);
    details->setShortcuts(
        { QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter) });
    details->setStatusTip(QStringLiteral("Dettagli del record "));
    AdrBookPopupMenu->addSeparator();
    QAction* mail = action(AdrBookPopupMenu, "Inviamail1", QStringLiteral("Marca mail"));
    RouteTrigger(mail, MainCommand::MarkMailTo, vari2);
    AdrBookPopupMenu->setDefaultAction(mail);
    RouteTrigger(action(AdrBookPopupMenu, "Inviamailcc1", QStringLiteral("Marca mail cc")),
        MainCommand::MarkMailCc, vari2);
    RouteTrigger(action(AdrBookPopupMenu, "Inviamailccn1", QStringLiteral("Marca mail ccn")),
        MainCommand::MarkMailBcc, vari2);
}

void MainWindow::BuildTopBar()
{
    const CommandHandler vari2 = [this](QObject* sender) { this->vari2(sender); };
    ToolBar2 = new QToolBar(this);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolBar2->setMovable(false);
    ToolBar2->setFloatable(false);
    ToolBar2->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolBar2->setStyleSheet(
        QStringLiteral("QToolBar { background: %1; border: none; spacing: 0px; padding: 0px; }"
                       "QToolButton { font-weight: bold; }")
            .arg(clGradientActiveCaption.underBlack.name()));

    auto* tools = toolsButton = new InstantMenuButton;
    tools->setObjectName(QStringLiteral("ToolButton3"));
    tools->setText(QStringLiteral("Tools"));
    tools->setMenu(Pop_tool);
    tools->setAutoRaise(true);

    helpButton = new QToolButton;
    helpButton->setObjectName(QStringLiteral("ToolButton2"));
    helpButton->setText(QStringLiteral("Help"));
    helpButton->setAutoRaise(true);
    RouteClick(helpButton, MainCommand::Help, vari2);

    l_Find = new QLineEdit(QString::fromLatin1(FindPlaceholder));
    l_Find->setObjectName(QStringLiteral("l_Find"));
    l_Find->setFixedWidth(152);
    RouteFocus(l_Find, MainCommand::FindBoxFocused, vari2);
    l_Find->installEventFilter(this);

    B_find = new QToolButton;
    B_find->setObjectName(QStringLiteral("B_find"));
    B_find->setFixedSize(23, 21);
    B_find->setIcon(GroupPicture(FoundImage));
    B_find->setIconSize(QSize(16, 16));
    B_find->setToolButtonStyle(Qt::ToolButtonIconOnly);
    B_find->setAutoRaise(true);
    RouteClick(B_find, MainCommand::Find, vari2);

    PaintBox1 = new Marquee(desktop_, prompts_);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    SetTag(PaintBox1, MainCommand::OpenNewsLink);
    connect(PaintBox1, &Marquee::clicked, this, [this] { this->vari2(PaintBox1); });

    ToolBar2->addWidget(Gap(44));
    ToolBar2->addWidget(tools);
    ToolBar2->addWidget(helpButton);
    ToolBar2->addWidget(Gap(14));
    ToolBar2->addWidget(l_Find);
    ToolBar2->addWidget(B_find);
    ToolBar2->addWidget(Gap(94));
    ToolBar2->addWidget(PaintBox1);
    // Last: the bar's layout sets its minimum size as widgets are added.
    ToolBar2->setFixedHeight(25);
}

void MainWindow::BuildLeftBar()
{
    const CommandHandler vari2 = [this](QObject* sender) { this->vari2(sender); };
    ToolBar1 = new QFrame(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedWidth(41);
    ToolBar1->setFrameStyle(QFrame::Box | QFrame::Plain);
    ToolBar1->setLineWidth(1);
    ToolBar1->setAutoFillBackground(true);
    QPalette palette = ToolBar1->palette();
    palette.setColor(QPalette::Window, clGradientInactiveCaption.underBlack);
    palette.setColor(QPalette::Button, clGradientInactiveCaption.underBlack);
    ToolBar1->setPalette(palette);
    // The buttons are wider than the bar and start left of its inner edge, so the bar cuts them
    // and only their picture shows; the inner area clips them without hiding the border.
    auto* inner = new QWidget(ToolBar1);
    auto* frameLayout = new QVBoxLayout(ToolBar1);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(inner);

    struct Button {
        QToolButton** field;
        const char* name;
        const char* hint;
    };
    const Button buttons[ToolPictureCount] = {
        { &TB_new_rec, "TB_new_rec", "Nuovo record" },
        { &TB_mail, "TB_mail", "Invia una mail ai destinatati marcati (M,C,B)" },
        { &dialButton, "TB_kill", "Compone il numero" },
        { &dialMobileButton, "ToolButton1", "Compone il numero del cellulare" },
        { &TB_apre, "TB_apre", "Apre un file agenda" },
        { &TB_esce, "TB_esce", "Esce dal programma" },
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
    SetTag(TB_new_rec, EditorOpening::NewContact);
    connect(TB_new_rec, &QToolButton::clicked, this, [this] { TB_new_recClick(TB_new_rec); });
    RouteClick(TB_mail, MainCommand::Mail, vari2);
    RouteClick(dialButton, MainCommand::DialPhone, vari2);
    RouteClick(dialMobileButton, MainCommand::DialMobile, vari2);
    RouteClick(TB_apre, MainCommand::OpenChooser, vari2);
    RouteClick(TB_esce, MainCommand::Exit, vari2);
}

void MainWindow::BuildTable()
{
    lv = new QTableView(this);
    lv->setObjectName(QStringLiteral("lv"));
    SetTag(lv, EditorOpening::SelectedContact);
    model_ = new ContactModel(table_, state_, this);
    lv->setModel(model_);
    model_->FollowSelection(lv->selectionModel());
    connect(
        model_, &ContactModel::makeVisibleRequested, lv, [this](const QModelIndex& i) { lv->scrollTo(i); });

    lv->setSelectionBehavior(QAbstractItemView::SelectRows);
    lv->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv->setShowGrid(true);
    lv->setWordWrap(false);
    lv->setCornerButtonEnabled(false);
    lv->setIconSize(QSize(24, 24));
    lv->setFont(BoldFont(16));
    lv->verticalHeader()->hide();
    lv->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lv->verticalHeader()->setDefaultSectionSize(RowHeight);
    QHeaderView* header = lv->horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int c = 0; c < ContactModel::ColumnCount; ++c)
        lv->setColumnWidth(c, ContactModel::ColumnWidth(c));
    connect(header, &QHeaderView::sectionClicked, this, [this](int logical) { lvColumnClick(logical); });
    // The second click of a double click comes as a double click alone; it turns the direction
    // all the same.
    connect(header, &QHeaderView::sectionDoubleClicked, this, [this](int logical) {
        if (logical >= 0) // not on the header's empty end
            lvColumnClick(logical);
    });

    QPalette palette = lv->palette();
    palette.setColor(QPalette::Base, clGradientInactiveCaption.underWhite);
    palette.setColor(QPalette::Text, Qt::white);
    // The selection stays visible when the table loses the focus.
    palette.setColor(QPalette::Highlight, SelectionBlue);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    lv->setPalette(palette);

    for (QAction* a : AdrBookPopupMenu->actions()) {
        if (!a->shortcut().isEmpty()) {
            a->setShortcutContext(Qt::WidgetShortcut);
            lv->addAction(a);
        }
    }
    lv->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lv, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { AdrBookPopupMenu->popup(lv->viewport()->mapToGlobal(at)); });
    lv->viewport()->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == l_Find && event->type() == QEvent::KeyPress)
        l_FindKeyPress(static_cast<QKeyEvent*>(event)->key());
    else if (lv && watched == lv->viewport() && event->type() == QEvent::MouseButtonDblClick)
        TB_new_recClick(lv);
    return QWidget::eventFilter(watched, event);
}

void MainWindow::l_FindKeyPress(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        vari2(B_find);
}

void MainWindow::vari2(QObject* Sender)
{
    const auto command = static_cast<MainCommand>(Tag(Sender));
    RunCommand(
        prompts_,
        [&] {
            switch (command) {
            case MainCommand::OpenChooser:
                Form2->ShowPanel(Form2->P_create);
                break;
            case MainCommand::Import:
                ImportCommand();
                break;
            case MainCommand::MarkMailTo:
                MailMarkCommand(MailMarkLetters[0]);
                break;
            case MainCommand::MarkMailCc:
                MailMarkCommand(MailMarkLetters[1]);
                break;
            case MainCommand::MarkMailBcc:
                MailMarkCommand(MailMarkLetters[2]);
                break;
            case MainCommand::Mail:
                MailCommand();
                break;
            case MainCommand::DialPhone:
                DialCommand(DialNumber::Phone);
                break;
            case MainCommand::DialMobile:
                DialCommand(DialNumber::Mobile);
                break;
            case MainCommand::Exit:
                close();
                break;
            case MainCommand::Export:
                ExportCommand();
                break;
            case MainCommand::Trash:
                TrashSelected(state_, table_, Form2->TrashOption());
                break;
            case MainCommand::ChangePassword:
                Form2->ChangePassword();
                break;
            case MainCommand::OpenNewsLink:
                PaintBox1->OpenLink();
                break;
            case MainCommand::Find:
                FindCommand();
                break;
            case MainCommand::Help:
                HelpCommand();
                break;
            case MainCommand::FindBoxFocused:
                if (l_Find->text() == QLatin1String(FindPlaceholder))
                    l_Find->clear();
                break;
            default:
                break;
            }
        },
        [this] { Form2->ReopenBook(); });
}
