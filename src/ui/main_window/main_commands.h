#pragma once

// The main window's command numbers, carried by its controls as their Tag and run by vari2.
enum class MainCommand {
    OpenChooser = 1, // TB_apre
    Import = 2, // Importarecord1
    MarkMailTo = 3, // Inviamail1
    MarkMailCc = 4, // Inviamailcc1
    MarkMailBcc = 5, // Inviamailccn1
    Mail = 6, // TB_mail
    DialPhone = 7, // TB_kill
    DialMobile = 8, // ToolButton1
    Exit = 10, // TB_esce
    Export = 12, // Esportarecord1
    Trash = 13, // cancella
    ChangePassword = 14, // Cambiopassword2
    OpenNewsLink = 55, // PaintBox1
    Find = 60, // B_find, Enter in l_Find
    Help = 65, // ToolButton2
    FindBoxFocused = 70, // l_Find
};
