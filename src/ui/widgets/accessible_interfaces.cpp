/*
 * Extends Qt's accessibility layer with interfaces for a popup menu button, a scrolling text link
 * and widgets given a role of their own. Qt calls the installed factory, MakeInterface, with an
 * object and a class name; it picks an interface or returns null, which leaves the object to Qt.
 * SetWindowRole only stores a property that the factory reads while making the interface, so the
 * role must be set before the window is first queried. Actions asked of the button or the link are
 * queued to the widget and run from the event loop.
 */
#include "ui/widgets/accessible_interfaces.h"

#include "ui/widgets/marquee.h"

#include <QAccessibleWidget>
#include <QMenu>
#include <QToolButton>

namespace {

constexpr char WindowRole[] = "quibroWindowRole";

// Qt's interface for a tool button whose menu opens at once offers only a "show menu" action,
// which does nothing in that mode.
class MenuButtonInterface : public QAccessibleWidget {
public:
    explicit MenuButtonInterface(QToolButton* button)
        : QAccessibleWidget(button, QAccessible::ButtonMenu)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        const QString text = QAccessibleWidget::text(t);
        // The button's caption stands in only when Qt finds no name, so an accessible name set on
        // the widget wins.
        return t == QAccessible::Name && text.isEmpty() ? Button()->text() : text;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.hasPopup = true;
        return s;
    }

    // The menu, while it is open, is the button's child: a screen reader finds it there, since
    // Qt lists no popup among the application's windows.
    int childCount() const override { return OpenMenu() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override
    {
        // Must agree with childCount() and indexOfChild(): index 0 is the open menu, and any other
        // index, or a closed menu, gives null.
        return index == 0 && OpenMenu() ? QAccessible::queryAccessibleInterface(OpenMenu()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && OpenMenu() && child->object() == OpenMenu() ? 0 : -1;
    }

    // Both names lead to the same branch of doAction(), so a reader that knows only one of them
    // can still open the menu.
    QStringList actionNames() const override { return { showMenuAction(), pressAction() }; }

    void doAction(const QString& action) override
    {
        // A disabled button refuses every action, including those the base class would carry out.
        if (!Button()->isEnabled())
            return;
        // Queued: the menu runs its own event loop, and the press must return first.
        if (action == showMenuAction() || action == pressAction())
            QMetaObject::invokeMethod(Button(), &QToolButton::showMenu, Qt::QueuedConnection);
        else
            QAccessibleWidget::doAction(action);
    }

private:
    // The cast holds because the constructor accepts nothing but a QToolButton.
    QToolButton* Button() const { return static_cast<QToolButton*>(widget()); }
    QMenu* OpenMenu() const
    {
        // A menu that is attached but hidden counts as none, so the button has a child only while
        // the menu is on screen.
        return Button()->menu() && Button()->menu()->isVisible() ? Button()->menu() : nullptr;
    }
};

// The marquee's lines as text, and its link opened by a press.
class MarqueeInterface : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit MarqueeInterface(Marquee* marquee)
        : QAccessibleWidget(marquee, QAccessible::Link)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // With two base classes the text part lies at its own address inside the object. The cast
        // moves the pointer there before it becomes void*, which could not be adjusted afterwards.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QStringList actionNames() const override { return { pressAction(), setFocusAction() }; }

    void doAction(const QString& action) override
    {
        // Queued, so that doAction() returns before the receivers of clicked run, however long
        // they take.
        if (action == pressAction())
            QMetaObject::invokeMethod(Box(), &Marquee::clicked, Qt::QueuedConnection);
        else
            QAccessibleWidget::doAction(action);
    }

    using QAccessibleWidget::text;
    // end is exclusive: text(6, 10) takes the four characters from index 6.
    QString text(int start, int end) const override { return Lines().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(Lines().size()); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    int selectionCount() const override { return 0; }
    // There is never a selection, so both ends are set to 0 rather than left unwritten for the
    // caller.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override { }
    // The whole text is reported as one run without attributes, whatever offset is asked about.
    QString attributes(int, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    Marquee* Box() const { return static_cast<Marquee*>(widget()); }
    QString Lines() const { return Box()->Lines(); }
};

// Qt asks again with each base class's name until a factory answers, so one object can pass
// through here several times.
QAccessibleInterface* MakeInterface(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (auto* marquee = qobject_cast<Marquee*>(widget); marquee && className == QLatin1String("Marquee"))
        return new MarqueeInterface(marquee);
    // By the class name, since Qt's own interfaces come first for Qt's classes.
    if (auto* button = qobject_cast<InstantMenuButton*>(widget);
        button && className == QLatin1String("InstantMenuButton"))
        return new MenuButtonInterface(button);
    // Tested without a class name, so any widget carrying the property is answered here; the two
    // classes above come first and keep their own roles.
    const QVariant role = widget->property(WindowRole);
    if (role.isValid())
        return new QAccessibleWidget(widget, static_cast<QAccessible::Role>(role.toInt()));
    return nullptr;
}

} // namespace

void InstallAccessibleInterfaces()
{
    // The static's initialiser runs once, so repeated calls do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(MakeInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

void SetWindowRole(QWidget* window, QAccessible::Role role)
{
    window->setProperty(WindowRole, static_cast<int>(role));
}

InstantMenuButton::InstantMenuButton(QWidget* parent)
    : QToolButton(parent)
{
    setPopupMode(QToolButton::InstantPopup);
}
