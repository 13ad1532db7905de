#pragma once

#include "ui/widgets/object_names.h"

#include <QObject>
#include <QString>

// The control of window named name (a name of ObjectName); a test that asks for one that is
// not there stops at once.
template <typename Control = QWidget> Control* Find(const QObject& window, const char* name)
{
    auto* found = window.findChild<Control*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control named %s", name);
    return found;
}

template <typename Control = QWidget> Control* Find(const QObject* window, const char* name)
{
    return Find<Control>(*window, name);
}
