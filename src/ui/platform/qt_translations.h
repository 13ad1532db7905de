#pragma once

class QCoreApplication;

// Qt's own texts in Italian, as the rest of the program: standard buttons, the text boxes' menu,
// file dialogs, key names. False when the translation file is missing; Qt's texts stay English.
bool LoadQtTranslations(QCoreApplication& app);
