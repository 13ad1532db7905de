/*
 * Gives widgets accessible names and descriptions, from an explicit list or, where a control is
 * still unnamed, from its tooltip.
 */
#include "ui/widgets/accessibility.h"

#include <QAccessible>
#include <QWidget>

void GiveAccessibleNames(std::initializer_list<AccessibleName> names)
{
    for (const AccessibleName& n : names) {
        if (!n.control)
            continue;
        if (n.name)
            n.control->setAccessibleName(QString::fromUtf8(n.name));
        if (n.description)
            n.control->setAccessibleDescription(QString::fromUtf8(n.description));
    }
}

void NameControls(QWidget* window)
{
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!control->accessibleName().isEmpty() || control->toolTip().isEmpty())
            continue;
        // Asks the interface as well as the property, because a name that Qt derives from a text
        // or label shows only there.
        QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(control);
        if (shown && shown->text(QAccessible::Name).isEmpty())
            control->setAccessibleName(control->toolTip());
    }
}
