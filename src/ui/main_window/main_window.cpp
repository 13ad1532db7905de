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

template <typename Sender, typename Signal>
void MainWindow::OnSignal(Sender* sender, Signal signal, void (MainWindow::*command)())
{
    connect(sender, signal, this, [this, command] { RunReopening([this, command] { (this->*command)(); }); });
}

void MainWindow::RunReopening(const std::function<void()>& command)
{
    RunCommand(prompts_, command, [this] { Form2->ReopenBook(); });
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

    Pop_tool = new QMenu(this);
    Pop_tool->setObjectName(QStringLiteral("Pop_tool"));
    command(Pop_tool, "Importarecord1", QStringLiteral("Importa record"), &MainWindow::ImportExchangeFile);
    command(Pop_tool, "Esportarecord1", QStringLiteral("Esporta record"), &MainWindow::ExportExchangeFile);
    command(Pop_tool, "EsportavCard1", QStringLiteral("Esporta vCard..."), &MainWindow::ExportCards);
    command(Pop_tool, "ImportavCard1", QStringLiteral("Importa vCard / CSV..."), &MainWindow::ImportCards);
    // The sync reads the book again itself, also after an error.
    connect(entry(Pop_tool, "Sincronizza1", QStringLiteral("Sincronizza...")), &QAction::triggered, this,
        [this] { RunCommand(prompts_, [this] { SyncWithFolder(); }); });
    Pop_tool->addSeparator();
    command(Pop_tool, "Cambiopassword2", QStringLiteral("Cambio password"), &MainWindow::ChangePassword);
    connect(entry(Pop_tool, "Nomigruppi1", QStringLiteral("Nomi gruppi")), &QAction::triggered, this,
        &MainWindow::EditGroupNames);

    AdrBookPopupMenu = new QMenu(this);
    AdrBookPopupMenu->setObjectName(QStringLiteral("AdrBookPopupMenu"));
    QAction* newUser = entry(AdrBookPopupMenu, "Newuser3", QStringLiteral("Nuovo record"));
    connect(newUser, &QAction::triggered, this, &MainWindow::NewContact);
    newUser->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    newUser->setStatusTip(QStringLiteral("Crea un nuovo record"));
    QAction* trash
        = command(AdrBookPopupMenu, "cancella", QStringLiteral("Cancella"), &MainWindow::MoveToTrash);
    trash->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    trash->setStatusTip(QStringLiteral("Elimina record"));
    QAction* details = entry(AdrBookPopupMenu, "Properties3", QStringLiteral("Dettagli"));
    connect(details, &QAction::triggered, this, &MainWindow::EditSelectedContact);
    details->setShortcuts(
        { QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter) });
    details->setStatusTip(QStringLiteral("Dettagli del record "));
    AdrBookPopupMenu->addSeparator();
    QAction* mail
        = command(AdrBookPopupMenu, "Inviamail1", QStringLiteral("Marca mail"), &MainWindow::MarkMailTo);
    AdrBookPopupMenu->setDefaultAction(mail);
    command(AdrBookPopupMenu, "Inviamailcc1", QStringLiteral("Marca mail cc"), &MainWindow::MarkMailCc);
    command(AdrBookPopupMenu, "Inviamailccn1", QStringLiteral("Marca mail ccn"), &MainWindow::MarkMailBcc);
}

void MainWindow::BuildTopBar()
{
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
    OnSignal(helpButton, &QToolButton::clicked, &MainWindow::ShowHelp);

    l_Find = new QLineEdit(QString::fromLatin1(FindPlaceholder));
    l_Find->setObjectName(QStringLiteral("l_Find"));
    l_Find->setFixedWidth(152);
    new OnEvent(l_Find, QEvent::FocusIn, [this](QEvent*) {
        RunReopening([this] { ClearFindPlaceholder(); });
        return false;
    });
    OnSignal(l_Find, &QLineEdit::returnPressed, &MainWindow::FindContacts);

    B_find = new QToolButton;
    B_find->setObjectName(QStringLiteral("B_find"));
    B_find->setFixedSize(23, 21);
    B_find->setIcon(GroupPicture(FoundImage));
    B_find->setIconSize(QSize(16, 16));
    B_find->setToolButtonStyle(Qt::ToolButtonIconOnly);
    B_find->setAutoRaise(true);
    OnSignal(B_find, &QToolButton::clicked, &MainWindow::FindContacts);

    PaintBox1 = new Marquee(desktop_, prompts_);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    OnSignal(PaintBox1, &Marquee::clicked, &MainWindow::OpenNewsLink);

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
    connect(TB_new_rec, &QToolButton::clicked, this, &MainWindow::NewContact);
    OnSignal(TB_mail, &QToolButton::clicked, &MainWindow::SendMail);
    OnSignal(dialButton, &QToolButton::clicked, &MainWindow::DialPhone);
    OnSignal(dialMobileButton, &QToolButton::clicked, &MainWindow::DialMobile);
    OnSignal(TB_apre, &QToolButton::clicked, &MainWindow::OpenChooser);
    connect(TB_esce, &QToolButton::clicked, this, &QWidget::close);
}

void MainWindow::BuildTable()
{
    lv = new QTableView(this);
    lv->setObjectName(QStringLiteral("lv"));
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
    connect(header, &QHeaderView::sectionClicked, this, [this](int logical) { SortByColumn(logical); });
    // The second click of a double click comes as a double click alone; it turns the direction
    // all the same.
    connect(header, &QHeaderView::sectionDoubleClicked, this, [this](int logical) {
        if (logical >= 0) // not on the header's empty end
            SortByColumn(logical);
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

void MainWindow::ClearFindPlaceholder()
{
    if (l_Find->text() == QLatin1String(FindPlaceholder))
        l_Find->clear();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (lv && watched == lv->viewport() && event->type() == QEvent::MouseButtonDblClick)
        EditSelectedContact();
    return QWidget::eventFilter(watched, event);
}
