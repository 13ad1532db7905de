#pragma once

#include <QStringList>
#include <QTest>

// Rows for a test that opens a web address: the desktop opens it, or fails and the user is told.
inline void AddOpenOutcomeRows()
{
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("opened") << true << QStringList();
    QTest::newRow("the desktop fails") << false << QStringList { "Errore nella connessione" };
}
